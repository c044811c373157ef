#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace projector {

// The operator's desk's rules that need no window: the searches of its keys (its library list is
// the library's rows, store/SongLibrary.h), the song parts of a song's words, the colours of the
// output, and the screen the output window is shown on.

// The library list after a key that searches: the songs whose title begins with the key's text (or
// the small letters typed together with it), letter case ignored, in index order; after the blank,
// every song follows those matches. A key that types no character finds nothing.
QStringList searchRows(const QString& key);

// The song index a row names: its leading number (0 for a row that begins with none). The caller
// checks that it names a song.
int rowSong(const QString& row);

// The desk shows at most eight parts of a song.
inline constexpr int kParts = 8;

// The words (lines ended by CR) split into parts at separator lines: a line of fewer than two
// characters, as a reader counts them (an accented letter or an emoji is one), ends the part being
// filled and moves on to the next, whether or not that part received a line. A text line is kept
// with its line end; from the eighth separator line on nothing more is taken. Only CR ends a line:
// any other character, a line feed too, is text.
std::array<QString, kParts> songParts(const QString& words);

// The output text's size when the output window is made, and the size slider's own.
inline constexpr int kDefaultTextSize = 30;

// The colour of the output text that a row of the text-colour list names, letter case ignored;
// nothing for a row that names none.
std::optional<QColor> textColour(const QString& row);

// A colour preset: the row of the text-colour list it chooses and the output window's back colour.
struct Preset
{
    int colourRow;
    QColor back;
};
inline constexpr int kPresets = 4;
// "Black on White", "White on Black", "Yellow on Blue" and "Yellow on Red", in that order.
const std::array<Preset, kPresets>& presets();

// The screen that a window with these bounds stands on as the projector's: the screen holding its
// centre, when that is not the operator's (primary) screen. Nothing while it stands on the
// operator's screen or on no screen at all.
std::optional<QRect> projectorScreen(const QRect& window, const QList<QRect>& screens, const QRect& primary);

} // namespace projector
