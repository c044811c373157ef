#include "printing/PageRoutines.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/SVmodule.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

QPageSize::PageSizeId pageSizeOf(Paper paper)
{
    return paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter;
}

namespace SVmodule {

const QString kFooterText = QStringLiteral("Selvane - songs for worship - example.org/selvane");

int centredLeft(Graphics& g, const QString& text)
{
    const int w = int(g.stringWidth(text));
    return int(295 - w / 2.0);
}

void PrintHeading(Graphics& g, const QString& s)
{
    g.setTextFont(QStringLiteral("Times"));
    g.setTextSize(18);
    g.drawString(s, centredLeft(g, s), 20);
    g.drawLine(20, 30, 585, 30);
}

namespace {
int footerRuleY(Paper paper)
{
    return paper == Paper::A4 ? 770 : 722;
}
} // namespace

void PrintFooter(Graphics& g, Paper paper)
{
    g.setTextSize(10);
    g.setBold(false);
    const int ruleY = footerRuleY(paper);
    const int textY = paper == Paper::A4 ? 780 : 730;
    g.drawLine(10, ruleY, 585, ruleY);
    g.drawString(kFooterText, centredLeft(g, kFooterText), textY);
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

int fittedSize(Graphics& g, int size, double top, double bottom, const BodyDepth& depth)
{
    const double was = g.textSize();
    int s = std::max(1, size);
    for (; s > 1; --s) {
        g.setTextSize(s);
        if (top + depth(g, s) + g.descent() <= bottom)
            break;
    }
    g.setTextSize(was);
    return s;
}

BodyDepth textDepth(const QString& text)
{
    QStringList lines = text.split(textcodec::kCr);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const auto breaks = std::max<qsizetype>(0, lines.size() - 1);
    return [breaks](Graphics& g, int) { return double(breaks) * g.lineHeight(); };
}

double bodyBottom(Graphics& g, Paper paper, bool footer, std::optional<double> copyrightY)
{
    double bottom = g.height();
    if (footer)
        bottom = std::min(bottom, double(footerRuleY(paper)));
    if (copyrightY) {
        const double was = g.textSize();
        g.setTextSize(12);
        bottom = std::min(bottom, *copyrightY - g.ascent());
        g.setTextSize(was);
    }
    return bottom;
}

void PrintChordSheet(const ChordSheet& sheet, Graphics* g, const PrintOptions& options)
{
    const QString heading = QStringLiteral("Chord Sheet...") + options.church;
    if (!g) {
        messages().beep();
        messages().show(QStringLiteral("Sorry can't find the printer!"));
        return;
    }
    PrintHeading(*g, heading);
    g->setTextFont(QStringLiteral("courier"));
    g->setBold(true);
    g->setTextSize(14);
    g->drawString(sheet.title, 10, 50);
    g->drawString(sheet.key, 530, 50);
    g->setBold(false);
    const int copyrightY = options.paper == Paper::A4 ? 765 : 720;
    g->setTextSize(fittedSize(*g, printableSize(pointsize), 80,
                              bodyBottom(*g, options.paper, true, copyrightY), textDepth(sheet.chords)));
    g->drawString(sheet.chords, 10, 80);
    g->setTextSize(12);
    g->drawString(sheet.copyright, 10, copyrightY);
    PrintFooter(*g, options.paper);
}

void PrintChordSheet(int song, Graphics* g, const PrintOptions& options)
{
    PrintChordSheet(
        {lyrics(fTitle, song), lyrics(fKey, song), lyrics(fChords, song), lyrics(fCopyright, song)}, g,
        options);
}

void sectionohp(int song)
{
    const QString words = lyrics(fWords, song);
    temp = ScratchTable(100);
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

void PrintOhp(int song, Graphics* g, Paper paper)
{
    splitit = numbers::leadingInt(lyrics(fOhpSplit, song));
    if (!g) {
        messages().beep();
        messages().show(QStringLiteral("Sorry, can't find the printer"));
        return;
    }
    const QString title = lyrics(fTitle, song);
    const bool a4 = paper == Paper::A4;
    const int labelY = a4 ? 750 : 710;
    auto drawLabel = [&](int page) {
        g->setTextSize(18);
        g->setBold(true);
        g->drawString(title + QStringLiteral(" - ") + QString::number(page), 20, labelY);
    };

    g->setTextFont(QStringLiteral("Times"));
    g->setTextSize(28);
    g->setBold(true);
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
            g->setTextSize(28);
            g->setBold(true);
        }
        // A line-break slot or a blank line shows nothing; it only takes its step.
        if (k % 2 == 0 && !temp(k).isEmpty())
            g->drawString(temp(k), 10, y, 550);
        y += 15;
        ++steps;
        ++k;
    }
    g->setBold(false);
    g->setTextSize(12);
    g->drawString(lyrics(fCopyright, song), 20, a4 ? 765 : 720);
    PrintFooter(*g, paper);
}

} // namespace SVmodule
