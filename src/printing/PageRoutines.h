#pragma once

#include <QPageSize>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

namespace platform {
class Graphics;
}

namespace printing {

// The page routines every printout shares: the heading and footer that frame a page, the text
// size of a song's chord sheet or song sheet, the chord sheet itself and a song's OHP pages.
// Positions are whole points from the top left of the printable area; a text's y is its baseline.
// None of them begins a page before or after what it draws. What they print is given to them:
// the song by its index in the library, and the paper and the church by the window that prints.

// The paper the positions of the footer and the copyright line follow.
enum class Paper { A4, Letter };

// The page size of the paper, for the print dialog and the printer to start on.
QPageSize::PageSizeId pageSizeOf(Paper paper);

// What a printout is given by the window that prints it.
struct PrintOptions
{
    Paper paper = Paper::A4;
    QString church; // ends the printed headings
};
} // namespace printing

namespace SVmodule {

// The footer line at the bottom of every printed page.
extern const QString kFooterText;

// The left end of a text centred on x = 295 in the page context's current font and size; its
// width is taken as a whole number first, and so is the result.
int centredLeft(platform::Graphics& g, const QString& text);

// "Times" 18, the text centred on x = 295 at y = 20, and a rule under it at y = 30. A text too
// wide for the printable width is set smaller. Bold, italic and underline stay as the caller left
// them; the font stays Times 18.
void PrintHeading(platform::Graphics& g, const QString& s);

// Size 10, bold off, in the caller's font: a rule and the footer line, at y = 770 / 780 on A4
// and 722 / 730 on US Letter.
void PrintFooter(platform::Graphics& g, printing::Paper paper);

// Sets `pointsize` from the number of line breaks in the song's words: for a chord sheet (b true)
// 300 / n below 30 breaks and 500 / n from 30 on, for a song sheet 685 / n; at most 22, at least 1.
void fontsize(int song, bool b);

// Printouts stay on the paper, downwards and sideways. The sheets' size rules take a line to be as
// tall as its text size, but a font's lines lie about 1.15 times that apart, and nothing in them
// looks at how wide a line is.
// What a block of text takes at a size, in the page context's current font: how far its last
// baseline lies below its first, and how wide its widest line is.
struct BlockExtent
{
    double depth = 0;
    double width = 0;
};
using BlockMeasure = std::function<BlockExtent(platform::Graphics& g, int size)>;
// The room a block has: its first baseline, what its lowest letters must stay above, and how wide
// its lines may be.
struct Room
{
    double top = 0;
    double bottom = std::numeric_limits<double>::infinity();
    double width = std::numeric_limits<double>::infinity();
};
// Given the size a layout chose, the largest whole size not above it at which the block fits its
// room. Never below 1. The page context's size is left as it was.
int fittedSize(platform::Graphics& g, int size, const Room& room, const BlockMeasure& measure);
// A text drawn with one call (with a wrap width above 0, wrapped): its lines at the font's own
// spacing. Blank lines at its end print nothing and do not count.
BlockMeasure textBlock(const QString& text, double wrapWidth = 0);
// The room right of x on the printable area, the first baseline at `top`.
Room roomFrom(platform::Graphics& g, double x, double top,
              double bottom = std::numeric_limits<double>::infinity());
// Where a body must end on a sheet: above the foot of the printable area, a point above the
// footer's rule when the sheet has a footer, and above the tallest letters of a size-12 copyright
// line (in the context's current font) when the sheet has one, its baseline at `copyrightY`.
double bodyBottom(platform::Graphics& g, printing::Paper paper, bool footer,
                  std::optional<double> copyrightY);

// A text at (x, y) at `size`, or at the largest whole size below it at which it ends within the
// printable width, and before `right` when given. The page context is left at the size drawn.
void drawFitted(platform::Graphics& g, const QString& text, double x, double y, int size,
                double right = std::numeric_limits<double>::infinity());
// A text centred on x = 295 at baseline y, at `size` or at the largest whole size below it at
// which it lies within the printable width. The page context is left at the size drawn.
void drawCentred(platform::Graphics& g, const QString& text, int size, double y);

// The baseline of a size-12 line in the context's current font that a layout puts at `y` just
// above the footer: raised, to a whole point, only as far as its lowest letters need to stay a
// point above the footer's rule.
int aboveFooter(platform::Graphics& g, printing::Paper paper, int y);

// What a chord sheet shows: a song's chord version as the library holds it, or as a window shows
// it before it is kept.
struct ChordSheet
{
    QString title;
    QString key; // beside the title
    QString chords;
    QString copyright;
};

// One chord sheet on the current page, at the size `pointsize` holds, or smaller where the chord
// version would not end above the copyright line. Without a page context it beeps and says so.
void PrintChordSheet(const ChordSheet& sheet, platform::Graphics* g, const printing::PrintOptions& options);
// The chord sheet of the song in the library.
void PrintChordSheet(int song, platform::Graphics* g, const printing::PrintOptions& options);

// Splits the song's words into `temp`: line i in slot 2i, the line break after it in slot 2i + 1;
// `count` is the last slot. The table grows with the words.
void sectionohp(int song);

// Prints the slots `sectionohp` left as OHP pages of the song, paged by the song's own OHP split
// (field 9). Without a page context it beeps and says so.
void PrintOhp(int song, platform::Graphics* g, printing::Paper paper);

} // namespace SVmodule
