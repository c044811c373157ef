#include "team/RotaPrinting.h"

#include "platformgui/Graphics.h"
#include "store/SVmodule.h"
#include "team/TeamPrinting.h"

#include <algorithm>

namespace team {

using namespace SVmodule;

namespace rotaprint {

namespace {
constexpr int kRowsOnA4 = 38;
constexpr int kRowsOnLetter = 35;
constexpr int kNameChars = 20;
constexpr int kFirstDate = 2;
constexpr int kLastDate = 5;
constexpr int kDotsBelow = 5;

// Where column c of a row begins: the name at 10, the role at 100 and every further column 75
// points on, so that the note (column 6) begins at 475 and has room on either paper.
double columnX(int c)
{
    return c == 0 ? 10 : 100 + 75 * (c - 1);
}

// The dotted line under a row: 108 pairs of a full stop and a blank, as many as the paper's width
// holds from x = 50. It stands 5 points under the row's baseline, clear of its letters' tails.
QString dots(platform::Graphics& g)
{
    const QString pair = QStringLiteral(". ");
    const int fit = int((g.width() - 50) / g.stringWidth(pair));
    return pair.repeated(std::clamp(fit, 0, 108));
}

// The first characters of a text, a character outside the basic plane counted as one.
QString firstCharacters(const QString& text, int n)
{
    int end = 0;
    for (int k = 0; k < n && end < text.size(); ++k)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

bool hasDateEntry(const QStringList& row)
{
    for (int c = kFirstDate; c <= kLastDate; ++c)
        if (!row.value(c).isEmpty())
            return true;
    return false;
}

// The heading, the info and date line and the column headings over their rule; returns the y of
// the first row.
int headingBlock(platform::Graphics& g, const rotafile::Rota& rota, const QString& heading, int headingsSize)
{
    PrintHeading(g, heading);
    int y = 50;
    g.setTextSize(14);
    drawRow(g, y, {{rota.info, 30}, {rota.date, 500}});
    y += 20;
    g.setTextSize(headingsSize);
    // The note's column has no heading, but a heading beside it ends short of it all the same.
    std::vector<Cell> headings;
    for (int c = 1; c <= 5; ++c)
        headings.push_back({rota.headings[size_t(c - 1)], columnX(c)});
    headings.push_back({QString(), columnX(6)});
    drawRow(g, y, headings);
    y += 5;
    g.drawLine(20, y, ruleEnd(g), y);
    return y + 15;
}
} // namespace

int rowsPerPage(printing::Paper paper)
{
    return paper == printing::Paper::Letter ? kRowsOnLetter : kRowsOnA4;
}

void printRota(platform::Graphics& g, const rotafile::Rota& rota, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("Rota...") + options.church;
    const int perPage = rowsPerPage(options.paper);
    int page = 1;
    int printed = 0;
    int y = headingBlock(g, rota, heading, 14);
    for (const QStringList& row : rota.rows) {
        // A full page is closed before the next row is looked at, printed or not.
        if (printed >= perPage) {
            PrintFooter(g, options.paper);
            ++page;
            g.nextPage();
            printed = 0;
            y = headingBlock(g, rota, heading + QStringLiteral(" - Page") + QString::number(page), 12);
        }
        if (!hasDateEntry(row))
            continue;
        g.setTextSize(10);
        // Each cell ends short of the next column.
        std::vector<Cell> cells{{firstCharacters(row.value(0), kNameChars), columnX(0)}};
        for (int c = 1; c < row.size(); ++c)
            cells.push_back({row.at(c), columnX(c)});
        drawRow(g, y, cells);
        g.drawString(dots(g), 50, y + kDotsBelow);
        y += 18;
        ++printed;
    }
    PrintFooter(g, options.paper);
}

} // namespace rotaprint

} // namespace team
