#include "printing/PreviewPage.h"

#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace printing {

using namespace SVmodule;

namespace preview {

const QStringList& fontList(bool chords)
{
    // Chords stand over their syllables by character position: only fixed-width fonts for them.
    static const QStringList chordFonts{QStringLiteral("Courier"), QStringLiteral("Andale Mono")};
    static const QStringList textFonts{QStringLiteral("Courier"), QStringLiteral("Andale Mono"),
                                       QStringLiteral("Times"), QStringLiteral("Geneva"),
                                       QStringLiteral("Helvetica")};
    return chords ? chordFonts : textFonts;
}

int Range::clamp(double value) const
{
    if (std::isnan(value))
        return min;
    return int(std::clamp(value, double(min), double(max)));
}

namespace {

// Where entry k of the alternating lines stands below the first: a chord line is followed by
// `step`, a lyric line by `step` + 2.
double walkDepth(int k, int step)
{
    return double(k) * step + 2.0 * (k / 2);
}

// The lines from the first, a chord line, alternating with lyric lines by position alone. A chord
// line takes the chord colour (the colour in force when there is none), a lyric line black.
void drawAlternating(platform::Graphics& g, const QStringList& lines, double x, double y, int step,
                     const std::optional<QColor>& chordColour)
{
    bool chordLine = true;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (chordLine) {
            if (chordColour)
                g.setForeColor(*chordColour);
        } else {
            g.setForeColor(Qt::black);
        }
        chordLine = !chordLine;
        g.drawString(lines[k], x, y + walkDepth(int(k), step));
    }
}

// A printed chord version: only the lines that reach their line end are drawn.
QStringList endedLines(const QString& text)
{
    QStringList lines = text.split(platform::textcodec::kCr);
    lines.removeLast();
    return lines;
}

int copyrightY(Paper paper)
{
    return paper == Paper::A4 ? 768 : 720;
}

QString titleLine(int song)
{
    return lyrics(fTitle, song) + QStringLiteral(" - ") + lyrics(fKey, song);
}

// One printed sheet. `size` is the body size the settings give; the body is set smaller where it
// would not end above the copyright line and the footer, or would run past the paper's edge, and
// what does not fit even at the smallest size goes on to a further sheet of the song.
void printSheet(platform::Graphics& g, int song, const PageOptions& o, double titleX,
                const std::optional<QString>& font, int size, int x0, int y0, const QString& text,
                const std::optional<QColor>& chordColour)
{
    auto title = [&] {
        if (!o.title)
            return;
        g.setBold(false);
        g.setUnderline(true);
        drawFitted(g, titleLine(song), titleX, 15, 16);
        g.setUnderline(false);
    };
    title();
    if (font)
        g.setTextFont(*font);
    g.setBold(false);
    // The copyright and CCLI line keeps its letters above the footer's rule.
    const int y = o.footer ? aboveFooter(g, o.paper, copyrightY(o.paper)) : copyrightY(o.paper);
    const bool foot = o.copyright || o.ccli;
    const Room room =
        roomFrom(g, x0, y0, bodyBottom(g, o.paper, o.footer, foot ? std::optional<double>(y) : std::nullopt));
    const QStringList lines = o.chords ? endedLines(text) : text.split(platform::textcodec::kCr);
    const LineDepth depth = o.chords ? LineDepth([](platform::Graphics&, int step, int n) {
        return walkDepth(std::max(0, n - 1), step);
    })
                                     : lineSpacing();
    const FittedBlock block = fitBlock(g, lines, size, room, depth, o.chords ? 2 : 1);
    for (size_t p = 0; p < block.pages.size(); ++p) {
        if (p > 0) {
            g.nextPage();
            title();
            if (font)
                g.setTextFont(*font);
        }
        g.setTextSize(block.size);
        if (o.chords) {
            g.setBold(false);
            drawAlternating(g, block.pages[p], x0, y0, block.size, chordColour);
        } else {
            g.setBold(o.boldOrColour);
            g.setForeColor(Qt::black);
            g.drawString(block.pages[p].join(platform::textcodec::kCr), x0, y0);
        }
        g.setForeColor(Qt::black);
        // The copyright line ends short of the CCLI number beside it.
        g.setBold(false);
        g.setTextSize(12);
        std::vector<Cell> foot;
        if (o.copyright)
            foot.push_back({lyrics(fCopyright, song), 10});
        if (o.ccli)
            foot.push_back({lyrics(fCcli, song), 450});
        drawRow(g, y, foot);
        if (o.footer)
            PrintFooter(g, o.paper);
    }
}

// The font a song's stored choice names, compared as text; none for any other text.
std::optional<QString> storedFont(const QString& choice, bool chords)
{
    const QStringList& fonts = fontList(chords);
    for (qsizetype i = 0; i < fonts.size(); ++i)
        if (choice == QString::number(i))
            return fonts[i];
    return std::nullopt;
}

int stored(int song, int field, const Range& range)
{
    return range.clamp(platform::numbers::leadingNumber(lyrics(field, song)));
}

} // namespace

void drawPage(platform::Graphics& g, int song, const PageOptions& o, const Body& body, bool plain)
{
    if (body.font)
        g.setTextFont(*body.font);
    if (o.title) {
        g.setTextSize(12);
        g.drawString(titleLine(song), 10, 10);
    }
    g.setTextSize(std::floor(body.size));
    const int step = int(std::floor(body.size));
    if (o.chords && !plain) {
        QStringList lines;
        for (int k = 0; k <= songlines.ubound(); ++k)
            lines.append(songlines(k));
        drawAlternating(g, lines, body.left, body.top, step,
                        o.boldOrColour ? o.chordColour : QColor(Qt::black));
    } else {
        g.setBold(o.boldOrColour);
        g.setForeColor(Qt::black);
        g.drawString(body.text, body.left, body.top);
    }
    g.setForeColor(Qt::black);
    g.setBold(false);
    g.setTextSize(6);
    const int y = o.paper == Paper::A4 ? 385 : 375;
    if (o.copyright)
        g.drawString(lyrics(fCopyright, song), 10, y);
    if (o.ccli)
        g.drawString(lyrics(fCcli, song), 200, y);
}

void printPage(platform::Graphics& g, int song, const PageOptions& o, const Body& body)
{
    printSheet(g, song, o, 20, body.font, int(std::floor(2 * body.size)), 2 * body.left, 2 * body.top,
               body.text, o.boldOrColour ? o.chordColour : std::nullopt);
}

void printAll(platform::Graphics& g, const PageOptions& o)
{
    const int last = lastSong();
    for (int i = 0; i <= last; ++i) {
        if (o.chords) {
            printSheet(g, i, o, 10, storedFont(lyrics(fChordFont, i), true),
                       2 * stored(i, fChordSize, kSizeRange), 2 * stored(i, fChordLeft, kLeftRange),
                       2 * stored(i, fChordTop, kTopRange), lyrics(fChords, i) + platform::textcodec::kCr,
                       o.boldOrColour ? std::optional<QColor>(kRed) : std::nullopt);
        } else {
            printSheet(g, i, o, 10, storedFont(lyrics(fTextFont, i), false),
                       2 * stored(i, fTextSize, kSizeRange), 2 * stored(i, fTextLeft, kLeftRange),
                       2 * stored(i, fTextTop, kTopRange), lyrics(fWords, i), std::nullopt);
        }
        g.nextPage();
    }
}

} // namespace preview

} // namespace printing
