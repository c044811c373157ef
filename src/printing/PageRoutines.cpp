#include "printing/PageRoutines.h"

#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"
#include "store/SVmodule.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace printing {

QPageSize::PageSizeId pageSizeOf(Paper paper)
{
    return paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter;
}

Paper paperOf(const platform::Graphics& g)
{
    return g.layoutPaper() == QPageSize::Letter ? Paper::Letter : Paper::A4;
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

double ruleEnd(platform::Graphics& g)
{
    return std::min(585.0, g.width());
}

void PrintHeading(platform::Graphics& g, const QString& s)
{
    g.setTextFont(QStringLiteral("Times"));
    drawCentred(g, s, 18, 20);
    g.drawLine(20, 30, ruleEnd(g), 30);
}

void PrintFooter(platform::Graphics& g, printing::Paper paper)
{
    g.setBold(false);
    const int ruleY = footerRuleY(paper);
    const int textY = paper == printing::Paper::A4 ? 780 : 730;
    g.drawLine(10, ruleY, ruleEnd(g), ruleY);
    drawCentred(g, kFooterText, 10, textY);
}

int fontsize(int song, bool b)
{
    const int n = int(lyrics(fWords, song).count(platform::textcodec::kCr));
    if (n == 0) {
        // Words on one line: the largest size any sheet is printed at.
        pointsize = 22;
        return pointsize;
    }
    double q = 0;
    if (b)
        q = n < 30 ? 300.0 / n : 500.0 / n;
    else
        q = 685.0 / n;
    // The rules give 0 for very long songs: still a size that prints.
    pointsize = std::max(1, std::min(22, int(std::floor(q))));
    return pointsize;
}

// ---- Every text in its box

void drawRow(platform::Graphics& g, double y, const std::vector<Cell>& cells)
{
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        if (cell.style)
            cell.style(g); // the state goes on to the texts after it
        const double right =
            k + 1 < cells.size() ? std::min(g.width(), cells[k + 1].x - kColumnGap) : g.width();
        g.drawInBox(cell.text, cell.x, y, right);
    }
}

void drawFitted(platform::Graphics& g, const QString& text, double x, double y, int size, double right)
{
    g.setTextSize(size);
    g.drawInBox(text, x, y, std::min(right, g.width()));
}

void drawCentred(platform::Graphics& g, const QString& text, int size, double y)
{
    g.setTextSize(size);
    // Centred on 295, the text has as much room on either side as the nearer edge leaves.
    const double half = std::min(295.0, g.width() - 295.0);
    const platform::Graphics::FittedText fitted = g.fitText(text, 2 * half);
    g.setTextSize(fitted.size);
    g.drawString(fitted.text, centredLeft(g, fitted.text), y);
    g.setTextSize(size);
}

// ---- Blocks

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

LineDepth lineSpacing()
{
    return [](platform::Graphics& g, int, int n) { return double(std::max(0, n - 1)) * g.lineHeight(); };
}

FittedBlock fitBlock(platform::Graphics& g, const QStringList& lines, int size, const Room& room,
                     const LineDepth& depth, int together)
{
    const double was = g.textSize();
    // A size rule or a setting below the smallest readable size prints at it: the block goes on
    // over further pages instead.
    const int smallest = int(platform::Graphics::kSmallestSize);
    const int given = std::max(smallest, size);
    together = std::max(1, together);
    // Blank lines at the end print nothing and take no room.
    int inked = int(lines.size());
    while (inked > 0 && lines[inked - 1].trimmed().isEmpty())
        --inked;
    auto endsAbove = [&](int s, int n) {
        return n == 0 || room.top + depth(g, s, n) + g.descent() <= room.bottom;
    };
    // The first line's tallest letters stay on the paper, and every line within the width.
    auto fits = [&](int s) {
        g.setTextSize(s);
        if (g.ascent() > room.top)
            return false;
        for (const QString& line : lines)
            if (g.stringWidth(line) > room.width)
                return false;
        return endsAbove(s, inked);
    };
    FittedBlock out;
    out.size = smallest;
    for (int s = given; s > smallest; --s) {
        if (fits(s)) {
            out.size = s;
            break;
        }
    }
    g.setTextSize(out.size);
    QStringList fitted;
    for (const QString& line : lines)
        fitted.append(g.fitText(line, room.width).text); // unchanged where it fits
    // As many lines a page as end above the room's bottom, a whole group of `together` at least.
    int perPage = std::max(inked, 1);
    if (!endsAbove(out.size, inked)) {
        perPage = together;
        while (perPage + together <= inked && endsAbove(out.size, perPage + together))
            perPage += together;
    }
    for (int from = 0; from < inked; from += perPage)
        out.pages.push_back(fitted.mid(from, std::min(perPage, inked - from)));
    if (out.pages.empty())
        out.pages.emplace_back();
    out.pages.back().append(fitted.mid(inked)); // the blank lines at the end, as they were
    g.setTextSize(was);
    return out;
}

int aboveFooter(platform::Graphics& g, printing::Paper paper, int y)
{
    const double was = g.textSize();
    g.setTextSize(12);
    const int highest = int(std::floor(footerRuleY(paper) - kRuleClearance - g.descent()));
    g.setTextSize(was);
    return std::min(y, highest);
}

// ---- Chord sheets

ChordSheet chordSheet(int song)
{
    return {lyrics(fTitle, song), lyrics(fKey, song), lyrics(fChords, song), lyrics(fCopyright, song),
            fontsize(song, true)};
}

void printSongSheets(platform::Graphics& g, const std::function<void()>& top, const QStringList& lines,
                     int size, int together, const QString& copyright, printing::Paper paper)
{
    top();
    // The copyright line stands above the footer on either paper, raised only as far as its letters
    // need, never below the footer and off a printer's printable area.
    const int copyrightY = aboveFooter(g, paper, paper == printing::Paper::A4 ? 765 : 720);
    const Room room = roomFrom(g, 10, 80, bodyBottom(g, paper, true, copyrightY));
    const FittedBlock block = fitBlock(g, lines, size, room, lineSpacing(), together);
    for (size_t p = 0; p < block.pages.size(); ++p) {
        if (p > 0) {
            // Lines too long for one sheet go on over the next, under the same top.
            g.nextPage();
            top();
        }
        g.setTextSize(block.size);
        g.drawString(block.pages[p].join(platform::textcodec::kCr), 10, 80);
        drawFitted(g, copyright, 10, copyrightY, 12);
        PrintFooter(g, paper);
    }
}

void PrintChordSheet(platform::Graphics& g, const ChordSheet& sheet, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("Chord Sheet...") + options.church;
    auto top = [&] {
        PrintHeading(g, heading);
        g.setTextFont(QStringLiteral("courier"));
        g.setTextSize(14);
        g.setBold(true);
        drawRow(g, 50, {{sheet.title, 10}, {sheet.key, 530}});
        g.setBold(false);
    };
    // A chord line goes on to the next sheet with its lyric line.
    printSongSheets(g, top, sheet.chords.split(platform::textcodec::kCr), sheet.size, 2, sheet.copyright,
                    options.paper);
}

// ---- OHP sheets

QStringList sectionohp(const QString& words)
{
    QStringList parts{QString()};
    for (const QChar c : words) {
        if (c == platform::textcodec::kCr) {
            parts.append(QString(platform::textcodec::kCr));
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

OhpSheet ohpSheet(int song)
{
    return {lyrics(fTitle, song), lyrics(fWords, song), lyrics(fCopyright, song),
            platform::numbers::leadingInt(lyrics(fOhpSplit, song))};
}

namespace {

constexpr int kOhpTop = 20;
constexpr int kOhpStep = 15; // a line of words, or a line break, moves this far down
constexpr int kOhpSize = 28;

struct OhpLine
{
    QString text;
    int y = 0;
};
using OhpPages = std::vector<std::vector<OhpLine>>;

// The lines of each page: a page ends at the first line break after more steps than the split,
// and before a line whose letters would reach below `bottom`. A line wider than the wrap width
// goes on over the lines below it, each a step of its own after a line break's.
OhpPages layOutOhp(platform::Graphics& g, const QStringList& parts, int split, double wrap, double bottom)
{
    // The first line of a page stands at 20, or as far lower as its tallest letters need to stay on
    // the paper.
    const int top = std::max(kOhpTop, int(std::ceil(g.ascent())));
    OhpPages pages(1);
    int y = top;
    int steps = 0;
    bool lineOnPage = false;
    auto newPage = [&] {
        pages.emplace_back();
        y = top;
        steps = 0;
        lineOnPage = false;
    };
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k % 2 == 1) {
            if (steps > split) {
                newPage(); // the line break that ended the page is not drawn
                continue;
            }
            y += kOhpStep;
            ++steps;
            continue;
        }
        const QStringList pieces = parts[k].isEmpty() ? QStringList{QString()} : g.linesOf(parts[k], wrap);
        for (qsizetype j = 0; j < pieces.size(); ++j) {
            if (j > 0) {
                y += kOhpStep;
                ++steps;
            }
            if (lineOnPage && y + g.descent() > bottom)
                newPage();
            if (!pieces[j].isEmpty())
                pages.back().push_back({pieces[j], y});
            lineOnPage = true;
            y += kOhpStep;
            ++steps;
        }
    }
    return pages;
}

} // namespace

void PrintOhp(platform::Graphics& g, const OhpSheet& sheet, printing::Paper paper)
{
    const bool a4 = paper == printing::Paper::A4;
    g.setTextFont(QStringLiteral("Times"));

    // The copyright line's letters stay above the footer's rule, and the page label's above the
    // copyright line's: each is raised from its place only as far as that needs.
    g.setBold(false);
    const int copyrightY = aboveFooter(g, paper, a4 ? 765 : 720);
    g.setTextSize(12);
    const double copyrightTop = copyrightY - g.ascent();
    g.setBold(true);
    g.setTextSize(18);
    const int labelY = std::min(a4 ? 750 : 710, int(std::floor(copyrightTop - g.descent())));
    const double labelTop = labelY - g.ascent();

    // The words wrap at 550 points, or short of the paper's edge when that is nearer. A song of
    // one page has the copyright line under its words; on more pages every page has its label.
    g.setTextSize(kOhpSize);
    const double wrap = std::min(550.0, g.width() - 10);
    const QStringList parts = sectionohp(sheet.words);
    OhpPages pages = layOutOhp(g, parts, sheet.split, wrap, copyrightTop);
    if (pages.size() > 1)
        pages = layOutOhp(g, parts, sheet.split, wrap, labelTop);

    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0)
            g.nextPage();
        g.setBold(true);
        g.setTextSize(kOhpSize);
        for (const OhpLine& line : pages[size_t(p)])
            g.drawInBox(line.text, 10, line.y, 10 + wrap);
        if (count > 1)
            drawFitted(g, sheet.title + QStringLiteral(" - ") + QString::number(p + 1), 20, labelY, 18);
        if (p == count - 1) {
            g.setBold(false);
            drawFitted(g, sheet.copyright, 20, copyrightY, 12);
        }
        PrintFooter(g, paper);
    }
}

} // namespace SVmodule
