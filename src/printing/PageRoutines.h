#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace platform {
class Graphics;
}

namespace printing {

// The page routines every printout shares: the heading and footer that frame a page, the text
// size of a song's chord sheet or song sheet, the chord sheet itself and a song's OHP pages, and
// the rules that keep every text in its box and on the paper.
// Positions are whole points from the top left of the printable area; a text's y is its baseline.
// None of them begins a page before what it draws. What they print is given to them as values,
// gathered by the window that prints, and the paper is that of the job they draw on.

// The paper the positions of the footer and the copyright line follow.
enum class Paper { A4, Letter };

// The page size of the paper, for the print dialog and the printer to start on.
QPageSize::PageSizeId pageSizeOf(Paper paper);
// The paper a job is laid out for: that of the sheet it prints on, whatever the print dialog
// started on (another size than the two: the nearer of them).
Paper paperOf(const platform::Graphics& g);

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
// wide for the printable width is fitted to it (set smaller, then cut). Bold, italic and underline
// stay as the caller left them; the font stays Times 18.
void PrintHeading(platform::Graphics& g, const QString& s);

// Size 10, bold off, in the caller's font: a rule and the footer line, at y = 770 / 780 on A4
// and 722 / 730 on US Letter.
void PrintFooter(platform::Graphics& g, printing::Paper paper);

// The text size of the song's chord sheet (b true) or song sheet from the number of line breaks
// in its words: for a chord sheet 300 / n below 30 breaks and 500 / n from 30 on, for a song
// sheet 685 / n; at most 22, at least 1. It is also left in `pointsize`.
int fontsize(int song, bool b);

// ---- Every text in its box, every block on the paper

// Between a text's box and the next column of its line.
inline constexpr double kColumnGap = 6;

// Where a rule across the page ends: at x = 585, or at the printable edge when that is nearer.
double ruleEnd(platform::Graphics& g);

// One of the texts side by side on a line: its x, and the text state it is drawn in (none: as
// the context holds it).
struct Cell
{
    QString text;
    double x = 0;
    std::function<void(platform::Graphics& g)> style{};
};
// Texts side by side on one baseline, left to right, each in its box: from its x to the next
// column's x, short of it by kColumnGap (an empty text still holds its column), the last to the
// printable edge. The size is left as it was.
void drawRow(platform::Graphics& g, double y, const std::vector<Cell>& cells);

// A text alone on its line from x (to `right` when given, else to the printable edge), at `size`
// or fitted to its box. The page context is left at `size`.
void drawFitted(platform::Graphics& g, const QString& text, double x, double y, int size,
                double right = std::numeric_limits<double>::infinity());
// A text centred on x = 295 at baseline y, at `size` or fitted to the printable width around
// that centre. The page context is left at `size`.
void drawCentred(platform::Graphics& g, const QString& text, int size, double y);

// The room a block has: its first baseline, what its lowest letters must stay above, and how wide
// its lines may be.
struct Room
{
    double top = 0;
    double bottom = std::numeric_limits<double>::infinity();
    double width = std::numeric_limits<double>::infinity();
};
// The room right of x on the printable area, the first baseline at `top`.
Room roomFrom(platform::Graphics& g, double x, double top,
              double bottom = std::numeric_limits<double>::infinity());
// Where a body must end on a sheet: above the foot of the printable area, a point above the
// footer's rule when the sheet has a footer, and above the tallest letters of a size-12 copyright
// line (in the context's current font) when the sheet has one, its baseline at `copyrightY`.
double bodyBottom(platform::Graphics& g, printing::Paper paper, bool footer,
                  std::optional<double> copyrightY);

// How far below the first baseline of a block its n-th lies, at a size: the lines of one drawn
// text stand a line height apart.
using LineDepth = std::function<double(platform::Graphics& g, int size, int n)>;
LineDepth lineSpacing();
// A block of lines fitted to its room: at the size given, or at the largest whole size below it
// at which it fits, down to the smallest readable size (Graphics::kSmallestSize; a size given
// below it is raised to it). What still does not fit there is not lost: a line too wide is cut with
// the ellipsis, and the lines below the room go on to the pages after, `together` lines at a time
// (a chord line stays with its lyric line). Blank lines at the end print nothing and take no room.
// At the size chosen the first line's tallest letters also stay below the top of the paper.
struct FittedBlock
{
    int size = 1;
    std::vector<QStringList> pages; // the lines each page holds, at least one page
};
FittedBlock fitBlock(platform::Graphics& g, const QStringList& lines, int size, const Room& room,
                     const LineDepth& depth, int together = 1);

// The baseline of a size-12 line in the context's current font that a layout puts at `y` just
// above the footer: raised, to a whole point, only as far as its lowest letters need to stay a
// point above the footer's rule.
int aboveFooter(platform::Graphics& g, printing::Paper paper, int y);

// The sheets of a song's lines from the current page, under a top the caller draws on each (the
// heading, and the title and key): the lines from (10, 80), at `size` (never below the smallest
// readable size) or smaller where they would not end above the copyright line, at 765 on A4 and
// 720 on US Letter; lines too long even at the smallest size go on over as many sheets as they
// need, `together` at a time, each with the top, the copyright line and the footer. The room is
// measured in the font the top leaves, which the lines are drawn in.
void printSongSheets(platform::Graphics& g, const std::function<void()>& top, const QStringList& lines,
                     int size, int together, const QString& copyright, printing::Paper paper);

// What a chord sheet shows: a song's chord version as the library holds it, or as a window shows
// it before it is kept, at the size the size rule gave.
struct ChordSheet
{
    QString title;
    QString key; // beside the title
    QString chords;
    QString copyright;
    int size = 22;
};
// The chord sheet of the song in the library, at the size `fontsize(song, true)` gives.
ChordSheet chordSheet(int song);

// One chord sheet from the current page: at its size (never below the smallest readable size), or
// smaller where the chord version would not end above the copyright line; a chord version too long
// even at the smallest size goes on over as many sheets as it needs, each with the heading, title,
// copyright line and footer.
void PrintChordSheet(platform::Graphics& g, const ChordSheet& sheet, const printing::PrintOptions& options);

// The words of a song split for OHP pages: line i in slot 2i, the line break after it in slot
// 2i + 1, the text after the last line break in the last slot. As many slots as the words need.
QStringList sectionohp(const QString& words);

// What a song's OHP pages show, and its OHP split: how many steps of 15 points a page takes
// before the first line break after them ends it.
struct OhpSheet
{
    QString title;
    QString words;
    QString copyright;
    int split = 40;
};
OhpSheet ohpSheet(int song); // the song in the library, with its own split (field 9)

// The song's words as OHP pages from the current page, Times 28 bold, paged by the split and by
// the room above the page label (or, on a song of one page, the copyright line): a page never
// holds more than fits, and what does not goes on to the next page. Every page of a song of more
// than one page carries its label; the last has the copyright line; every page has the footer.
void PrintOhp(platform::Graphics& g, const OhpSheet& sheet, printing::Paper paper);

} // namespace SVmodule
