#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace transpose {

// The transposition without a window: the transpose window and the tests call these alike.
//
// Pitches count semitones above C (0 to 11). An amount is a number of semitones up; only 1 to 11
// moves anything, since 0 is the window's "none". A spelling is the window's `sharpkey`: true
// names moved roots from `sharpnames`, false from `flatnames`. Multi-line text is as in memory,
// its lines ended by a single CR.

inline constexpr std::array<const char*, 12> sharpnames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                           "F#", "G",  "G#", "A",  "A#", "B"};
inline constexpr std::array<const char*, 12> flatnames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                          "Gb", "G",  "Ab", "A",  "Bb", "B"};
// The names a new key is given: neither spelling, but the one a musician would write the key in.
inline constexpr std::array<const char*, 12> keynames = {"C",  "C#", "D",  "Eb", "E",  "F",
                                                         "F#", "G",  "Ab", "A",  "Bb", "B"};

// --- Chord roots ---------------------------------------------------------------------------

// C 0, D 2, E 4, F 5, G 7, A 9, B 11 for a letter A to G, letter case ignored; otherwise -1.
int letterPitch(QChar letter);

// The name of a pitch (taken modulo 12) in the chosen spelling.
QString pitchName(int pitch, bool sharpkey);

// A root written as a letter alone, moved up. Empty for a letter that is no A to G (letter case
// ignored) or an amount outside 1 to 11. Names are always written with a capital.
QString naturals(int amount, QChar letter, bool sharpkey);

// A root written as the letter and "#", moved up; empty as for `naturals`. With sharps B# up 5
// is "E#" and E# up 7 is "B#", where the table would say F and C.
QString sharps(int amount, QChar letter, bool sharpkey);

// A root written as the letter and "b", moved up; empty as for `naturals`.
QString flats(int amount, QChar letter, bool sharpkey);

// --- Line pairs ----------------------------------------------------------------------------

// A chord line and the lyric line under it, each with its CR. `chords` is empty for a pair made
// of an empty line alone; `songline` is empty only for a last chord line that ends the text.
struct LinePair
{
    QString chords;
    QString songline;
    bool operator==(const LinePair&) const = default;
};

// Cuts a chord version into pairs. A non-empty line opens a pair and the line after it, whatever
// it holds, is its lyric line; an empty line where a chord line is due is a pair by itself, so
// blank lines between verses pass through. The text is read with one CR added behind it, so
// there is always at least one pair and joining them (`keychords`) gives the text and that CR.
std::vector<LinePair> splitLinePairs(const QString& chordVersion);

// --- Keys ----------------------------------------------------------------------------------

// The current key read from the song's key field: a root, a letter A to G alone or with one sign
// "#" or "b", with "m" behind it for a minor key, letter case and surrounding blanks ignored. A
// root stands for its pitch, so Cb, Fb, E# and B# are read as B, E, F and C. `root` is the root
// as written.
struct Key
{
    QString root;
    int pitch = 0;
    bool minor = false;
};
std::optional<Key> readKey(const QString& key);

// The name of the key `amount` semitones above `key`, from `keynames` with "m" for a minor key;
// amount 0 gives the key as written (blanks trimmed, a final "M" as "m"). Nothing when the key
// is not recognised or the amount is outside 0 to 11: the song's key must then stay as it is.
std::optional<QString> newKeyName(const QString& key, int amount);

// The spelling that suits a key name: sharps for a root written with "#", for C, D, E, G, A, B
// and for Em, Am, Bm; flats for a root written with "b", for F and for Cm, Dm, Fm, Gm. Nothing
// for a name that is no key: the caller keeps the spelling it had.
std::optional<bool> spellingFor(const QString& keyName);

// --- Chord lines ---------------------------------------------------------------------------

// One chord line, without its line end, moved up. A root is a capital A to G, or a small a to g
// with a sign, optionally followed by its sign "#" or "b" (a capital "B" counts as "b" too, and
// the music signs "♯" and "♭" are read as "#" and "b"), that stands at the start of a word: not
// after a letter or digit, and with nothing after it but chord letters ("m", "maj", "sus", "dim",
// "halfdim", "dom", "alt", "o" before a number, ...) before the next digit, sign, mark or dot. So
// "Bridge", "Coda" and "N.C." are words and stay as they are, while "Em7-B7", "(B)", "G/B",
// "Co7" and "G..." hold roots. Every character that is no root is copied as it stands, but for
// "♯" and "♭", which are written as "#" and "b".
//
// Each chord (a run of characters between blanks) keeps the column it starts in: a shorter one
// is followed by more blanks, a longer one takes blanks after it while one blank stays before
// the next chord; only when there is no room does the rest of the line move right.
QString transposeChordLine(const QString& line, int amount, bool sharpkey);

// The new chord version from the pairs: every chord line moved, every lyric line as it was.
// With an amount outside 1 to 11 nothing moves and the pairs are joined back unchanged.
QString keychords(const std::vector<LinePair>& pairs, int amount, bool sharpkey);

// Split and scan in one: what the window shows after the old text is edited.
QString transposeText(const QString& chordVersion, int amount, bool sharpkey);

// --- The whole transposition ---------------------------------------------------------------

struct Transposition
{
    // The new key name; nothing when the current key is not recognised, and the song keeps its
    // key on "Keep".
    std::optional<QString> newKey;
    // The spelling used, which the window keeps for its next transposition: the new key's, or
    // the one it had when the new key gives none.
    bool sharpkey = false;
    // The new chord version, ending with one CR more than the old (see `splitLinePairs`).
    QString newText;
};

// What choosing an amount does: names the new key, chooses the spelling from it and moves the
// chords of the chord version.
Transposition transposeSong(const QString& chordVersion, const QString& key, int amount, bool sharpkey);

// --- Printing ------------------------------------------------------------------------------

// The text size of the chord sheet printed from the new text, from its number of CRs n: 300 / n
// below 30, 16 at 30 and 685 / n above, rounded down and at most 22. A text on one line prints
// at 22; one of more than 685 lines gives 0, which the sheet prints at its smallest size.
int chordSheetSize(const QString& text);

} // namespace transpose
