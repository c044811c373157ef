#pragma once

#include "printing/PageRoutines.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Graphics;
}

namespace printing {

// The print preview's pages: a song drawn on the screen at half the printed scale, and the same
// song printed from the preview at full scale. What the preview's controls say is given as values.
// In Chords mode the body's lines alternate: a chord line, then the lyric line under it.
namespace preview {

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(29, 15, 255);
inline const QColor kGreen(0, 255, 0);

// The fonts each mode offers, in order: a song's stored font choice is an index into them.
const QStringList& fontList(bool chords);

// A setting's range, in preview points: what its slider can hold.
struct Range
{
    int min;
    int max;
    int clamp(double value) const;
};
inline constexpr Range kSizeRange{1, 100};
inline constexpr Range kLeftRange{1, 150};
inline constexpr Range kTopRange{15, 150};

// The parts of the sheet, the chord colour and the paper, as the preview's controls set them.
struct PageOptions
{
    bool chords = false;      // Chords mode: the chord version; Text mode: the words
    bool title = true;        // title and key line
    bool boldOrColour = true; // coloured chord lines in Chords mode, bold words in Text mode
    bool copyright = true;
    bool ccli = true;
    bool footer = true;                       // printed pages only
    std::optional<QColor> chordColour = kRed; // none while no colour radio is on
    Paper paper = Paper::A4;
};

// The body in force: its font (none: the context's own), size and margins in preview points, and
// its text, CR-separated.
struct Body
{
    std::optional<QString> font;
    double size = 10;
    int left = 10;
    int top = 20;
    QString text;
};

// The preview page of a song on the canvas. In Chords mode the lines are `songlines`, unless
// `plain`: then, as in Text mode, the body's text is one block.
void drawPage(platform::Graphics& g, int song, const PageOptions& options, const Body& body, bool plain);

// "Print 1": the song with the body as the preview holds it, on one page.
void printPage(platform::Graphics& g, int song, const PageOptions& options, const Body& body);

// "Print all": every song of the library with its own stored settings, a page each, a new page
// after every song.
void printAll(platform::Graphics& g, const PageOptions& options);

} // namespace preview

} // namespace printing
