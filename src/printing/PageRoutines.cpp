#include "printing/PageRoutines.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/SVmodule.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace printing {

QPageSize::PageSizeId pageSizeOf(Paper paper)
{
    return paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter;
}
} // namespace printing

namespace SVmodule {

const QString kFooterText = QStringLiteral("Selvane - songs for worship - example.org/selvane");

namespace {
// How far the lowest letters above the footer's rule stay from it: a descender that reaches the
// rule looks struck through.
constexpr double kRuleClearance = 1;

int footerRuleY(printing::Paper paper)
{
    return paper == printing::Paper::A4 ? 770 : 722;
}
} // namespace

int centredLeft(platform::Graphics& g, const QString& text)
{
    const int w = int(g.stringWidth(text));
    return int(295 - w / 2.0);
}

void PrintHeading(platform::Graphics& g, const QString& s)
{
    g.setTextFont(QStringLiteral("Times"));
    drawCentred(g, s, 18, 20);
    g.setTextSize(18);
    g.drawLine(20, 30, 585, 30);
}

void PrintFooter(platform::Graphics& g, printing::Paper paper)
{
    g.setBold(false);
    const int ruleY = footerRuleY(paper);
    const int textY = paper == printing::Paper::A4 ? 780 : 730;
    g.drawLine(10, ruleY, 585, ruleY);
    drawCentred(g, kFooterText, 10, textY);
    g.setTextSize(10);
}

namespace {

int lineBreaks(const QString& text)
{
    return cr.isEmpty() ? 0 : int(text.count(cr));
}

// A size the page context can print: the size rules give 0 for very long songs.
int printableSize(int size)
{
    return std::max(1, size);
}

} // namespace

void fontsize(int song, bool b)
{
    const int n = lineBreaks(lyrics(fWords, song));
    if (n == 0) {
        // Words on one line: the largest size any sheet is printed at.
        pointsize = 22;
        return;
    }
    double q = 0;
    if (b)
        q = n < 30 ? 300.0 / n : 500.0 / n;
    else
        q = 685.0 / n;
    pointsize = printableSize(std::min(22, int(std::floor(q))));
}

int fittedSize(platform::Graphics& g, int size, const Room& room, const BlockMeasure& measure)
{
    const double was = g.textSize();
    int s = std::max(1, size);
    for (; s > 1; --s) {
        g.setTextSize(s);
        const BlockExtent block = measure(g, s);
        if (room.top + block.depth + g.descent() <= room.bottom && block.width <= room.width)
            break;
    }
    g.setTextSize(was);
    return s;
}

BlockMeasure textBlock(const QString& text, double wrapWidth)
{
    return [text, wrapWidth](platform::Graphics& g, int) {
        QStringList lines = g.linesOf(text, wrapWidth);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        BlockExtent block;
        block.depth = double(std::max<qsizetype>(0, lines.size() - 1)) * g.lineHeight();
        for (const QString& line : lines)
            block.width = std::max(block.width, g.stringWidth(line));
        return block;
    };
}

Room roomFrom(platform::Graphics& g, double x, double top, double bottom)
{
    return {top, bottom, g.width() - x};
}

double bodyBottom(platform::Graphics& g, printing::Paper paper, bool footer, std::optional<double> copyrightY)
{
    double bottom = g.height();
    if (footer)
        bottom = std::min(bottom, footerRuleY(paper) - kRuleClearance);
    if (copyrightY) {
        const double was = g.textSize();
        g.setTextSize(12);
        bottom = std::min(bottom, *copyrightY - g.ascent());
        g.setTextSize(was);
    }
    return bottom;
}

void drawFitted(platform::Graphics& g, const QString& text, double x, double y, int size, double right)
{
    Room room = roomFrom(g, x, y);
    room.width = std::min(room.width, right - x);
    g.setTextSize(fittedSize(g, size, room, textBlock(text)));
    g.drawString(text, x, y);
}

void drawCentred(platform::Graphics& g, const QString& text, int size, double y)
{
    // Centred on 295, the text has as much room on either side as the nearer edge leaves.
    const double half = std::min(295.0, g.width() - 295.0);
    g.setTextSize(
        fittedSize(g, size, {y, std::numeric_limits<double>::infinity(), 2 * half}, textBlock(text)));
    g.drawString(text, centredLeft(g, text), y);
}

int aboveFooter(platform::Graphics& g, printing::Paper paper, int y)
{
    const double was = g.textSize();
    g.setTextSize(12);
    const int highest = int(std::floor(footerRuleY(paper) - kRuleClearance - g.descent()));
    g.setTextSize(was);
    return std::min(y, highest);
}

void PrintChordSheet(const ChordSheet& sheet, platform::Graphics* g, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("Chord Sheet...") + options.church;
    if (!g) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Sorry can't find the printer!"));
        return;
    }
    PrintHeading(*g, heading);
    g->setTextFont(QStringLiteral("courier"));
    g->setBold(true);
    g->setTextSize(14);
    g->drawString(sheet.title, 10, 50);
    g->drawString(sheet.key, 530, 50);
    g->setBold(false);
    const int copyrightY = aboveFooter(*g, options.paper, options.paper == printing::Paper::A4 ? 765 : 720);
    const Room room = roomFrom(*g, 10, 80, bodyBottom(*g, options.paper, true, copyrightY));
    g->setTextSize(fittedSize(*g, printableSize(pointsize), room, textBlock(sheet.chords)));
    g->drawString(sheet.chords, 10, 80);
    drawFitted(*g, sheet.copyright, 10, copyrightY, 12);
    PrintFooter(*g, options.paper);
}

void PrintChordSheet(int song, platform::Graphics* g, const printing::PrintOptions& options)
{
    PrintChordSheet(
        {lyrics(fTitle, song), lyrics(fKey, song), lyrics(fChords, song), lyrics(fCopyright, song)}, g,
        options);
}

void sectionohp(int song)
{
    const QString words = lyrics(fWords, song);
    temp = platform::ScratchTable(100);
    int k = 0;
    for (const QChar c : words) {
        if (!cr.isEmpty() && c == cr.front()) {
            temp(k + 1) = cr;
            k += 2;
        } else {
            temp(k) += c;
        }
    }
    temp(k); // the slot after the last line break exists, even when empty
    count = k;
}

void PrintOhp(int song, platform::Graphics* g, printing::Paper paper)
{
    splitit = platform::numbers::leadingInt(lyrics(fOhpSplit, song));
    if (!g) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Sorry, can't find the printer"));
        return;
    }
    const QString title = lyrics(fTitle, song);
    const bool a4 = paper == printing::Paper::A4;
    g->setTextFont(QStringLiteral("Times"));

    // The copyright line's letters stay above the footer's rule, and the page label's above the
    // copyright line's: each is raised from its place only as far as that needs.
    g->setBold(false);
    const int copyrightY = aboveFooter(*g, paper, a4 ? 765 : 720);
    g->setTextSize(12);
    const double copyrightTop = copyrightY - g->ascent();
    g->setBold(true);
    g->setTextSize(18);
    const int labelY = std::min(a4 ? 750 : 710, int(std::floor(copyrightTop - g->descent())));
    auto drawLabel = [&](int page) {
        g->setBold(true);
        drawFitted(*g, title + QStringLiteral(" - ") + QString::number(page), 20, labelY, 18);
    };

    // Lines wrap at 550 points, or short of the paper's edge when that is nearer; a word too long
    // even for that sets the song smaller.
    const double wrap = std::min(550.0, g->width() - 10);
    const int size = fittedSize(*g, 28, roomFrom(*g, 10, 20), textBlock(lyrics(fWords, song), wrap));
    g->setTextSize(size);
    int y = 20;
    int page = 1;
    int steps = 0;
    int k = 0;
    while (k <= count) {
        const bool lineBreakSlot = k % 2 == 1;
        if (steps > splitit && lineBreakSlot) {
            drawLabel(page);
            PrintFooter(*g, paper);
            ++page;
            g->nextPage();
            y = 20;
            steps = 0;
            ++k; // the line break that ended the page is not drawn
            drawLabel(page);
            g->setTextSize(size);
            g->setBold(true);
        }
        // A line-break slot or a blank line shows nothing; it only takes its step.
        if (k % 2 == 0 && !temp(k).isEmpty())
            g->drawString(temp(k), 10, y, wrap);
        y += 15;
        ++steps;
        ++k;
    }
    g->setBold(false);
    drawFitted(*g, lyrics(fCopyright, song), 20, copyrightY, 12);
    PrintFooter(*g, paper);
}

} // namespace SVmodule
