/*
 * Checks the transpose engine's root namers against full tables: `pitchName` turns a pitch number
 * into a sharp or flat name, and `naturals`, `sharps` and `flats` take a root letter, an amount
 * and a spelling and give the root's new name. Each namer is checked in the same two steps.
 * `expectRows` compares all eleven amounts, written in capitals and in small letters.
 * `expectNothingMovesOutsideTheRoots` then confirms that an empty string comes back for any other
 * character or any amount outside 1 to 11.
 */
#include "Printers.h"
#include "transpose/TransposeEngine.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace transpose;

namespace {

// Names for the `bool` every namer takes as its third argument: true asks for sharp names, false
// for flat names.
constexpr bool Sharps = true;
constexpr bool Flats = false;

// One root in one spelling: its new names for the amounts 1 to 11, in order.
struct RootRow
{
    // The root's letter, always written as a capital in the tables; `expectRows` derives the small
    // letter from it.
    char letter;
    bool sharpkey;
    // Eleven names separated by single spaces; the first is for amount 1 and the last for amount
    // 11.
    const char* names;
};

using RootNamer = QString (*)(int, QChar, bool);

// `sign` is only added to failure messages, so a row can say whether the root was, for example,
// "E#" or "Eb".
void expectRows(RootNamer name, const char* sign, std::initializer_list<RootRow> rows)
{
    for (const RootRow& row : rows) {
        // A table string with a missing or doubled space would give other than 11 parts; the
        // ASSERT stops that row before indexing past the list.
        const QStringList expected = QString::fromLatin1(row.names).split(u' ');
        ASSERT_EQ(expected.size(), 11) << row.letter << sign;
        for (int amount = 1; amount <= 11; ++amount) {
            const QString want = expected[amount - 1];
            const QChar capital = QChar::fromLatin1(row.letter);
            EXPECT_EQ(name(amount, capital, row.sharpkey), want)
                << row.letter << sign << " up " << amount << (row.sharpkey ? " sharps" : " flats");
            // A small letter names the same root; the new name still has its capital.
            EXPECT_EQ(name(amount, capital.toLower(), row.sharpkey), want)
                << char(row.letter + 32) << sign << " up " << amount;
        }
    }
}

void expectNothingMovesOutsideTheRoots(RootNamer name)
{
    // Both spellings are checked, because an unknown input must give nothing whichever spelling is
    // asked for.
    for (const bool sharpkey : {Sharps, Flats}) {
        // Letters outside A to G, a digit, punctuation, a sharp sign and a blank. Each is tried at
        // every amount from 0 to 12, and every result must be empty.
        for (const char* other : {"H", "x", "7", "/", "#", " ", "(", "h"})
            for (int amount = 0; amount <= 12; ++amount)
                EXPECT_TRUE(name(amount, QChar::fromLatin1(*other), sharpkey).isEmpty()) << other << amount;
        // Real root letters at amounts outside 1 to 11 must also give an empty name. This includes
        // 0, so "no move" is not answered with the same name. It also includes 12, so a full
        // octave is not wrapped round.
        for (const char letter : {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'a', 'g'})
            for (const int amount : {0, 12, -1, 13, -11})
                EXPECT_TRUE(name(amount, QChar::fromLatin1(letter), sharpkey).isEmpty()) << letter << amount;
    }
}

} // namespace

TEST(ChordRoots, SpellingTables)
{
    const QStringList sharp = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const QStringList flat = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // Checks `pitchName` in both directions round the octave. For example, pitch 13 with sharps
    // gives "C#" and pitch -11 with flats gives "Db", the same names as pitch 1.
    for (int pitch = 0; pitch < 12; ++pitch) {
        EXPECT_EQ(pitchName(pitch, Sharps), sharp[pitch]);
        EXPECT_EQ(pitchName(pitch, Flats), flat[pitch]);
        EXPECT_EQ(pitchName(pitch + 12, Sharps), sharp[pitch]);
        EXPECT_EQ(pitchName(pitch - 12, Flats), flat[pitch]);
    }
}

TEST(ChordRoots, NaturalRootsAtEveryAmount)
{
    expectRows(naturals, "",
               {
                   {'C', Sharps, "C# D D# E F F# G G# A A# B"},
                   {'C', Flats, "Db D Eb E F Gb G Ab A Bb B"},
                   {'D', Sharps, "D# E F F# G G# A A# B C C#"},
                   {'D', Flats, "Eb E F Gb G Ab A Bb B C Db"},
                   {'E', Sharps, "F F# G G# A A# B C C# D D#"},
                   {'E', Flats, "F Gb G Ab A Bb B C Db D Eb"},
                   {'F', Sharps, "F# G G# A A# B C C# D D# E"},
                   {'F', Flats, "Gb G Ab A Bb B C Db D Eb E"},
                   {'G', Sharps, "G# A A# B C C# D D# E F F#"},
                   {'G', Flats, "Ab A Bb B C Db D Eb E F Gb"},
                   {'A', Sharps, "A# B C C# D D# E F F# G G#"},
                   {'A', Flats, "Bb B C Db D Eb E F Gb G Ab"},
                   {'B', Sharps, "C C# D D# E F F# G G# A A#"},
                   {'B', Flats, "C Db D Eb E F Gb G Ab A Bb"},
               });
    expectNothingMovesOutsideTheRoots(naturals);
}

// B# up 5 and E# up 7 keep their sharp spelling when sharps are chosen.
TEST(ChordRoots, SharpRootsAtEveryAmount)
{
    // Apart from the two kept spellings, the sharp roots use the plain names. For example, E# up 8
    // in sharps is "C#", not "B##".
    expectRows(sharps, "#",
               {
                   {'C', Sharps, "D D# E F F# G G# A A# B C"},
                   {'C', Flats, "D Eb E F Gb G Ab A Bb B C"},
                   {'D', Sharps, "E F F# G G# A A# B C C# D"},
                   {'D', Flats, "E F Gb G Ab A Bb B C Db D"},
                   {'E', Sharps, "F# G G# A A# B B# C# D D# E"},
                   {'E', Flats, "Gb G Ab A Bb B C Db D Eb E"},
                   {'F', Sharps, "G G# A A# B C C# D D# E F"},
                   {'F', Flats, "G Ab A Bb B C Db D Eb E F"},
                   {'G', Sharps, "A A# B C C# D D# E F F# G"},
                   {'G', Flats, "A Bb B C Db D Eb E F Gb G"},
                   {'A', Sharps, "B C C# D D# E F F# G G# A"},
                   {'A', Flats, "B C Db D Eb E F Gb G Ab A"},
                   {'B', Sharps, "C# D D# E E# F# G G# A A# B"},
                   {'B', Flats, "Db D Eb E F Gb G Ab A Bb B"},
               });
    expectNothingMovesOutsideTheRoots(sharps);
}

// Bb up 2 is C in either spelling: a song in F moved to G reads "G C D".
TEST(ChordRoots, FlatRootsAtEveryAmount)
{
    // Each flat root moved up 1 lands on its own natural letter, so every row starts with that
    // letter, e.g. Ab up 1 is "A".
    expectRows(flats, "b",
               {
                   {'A', Sharps, "A A# B C C# D D# E F F# G"},
                   {'A', Flats, "A Bb B C Db D Eb E F Gb G"},
                   {'B', Sharps, "B C C# D D# E F F# G G# A"},
                   {'B', Flats, "B C Db D Eb E F Gb G Ab A"},
                   {'C', Sharps, "C C# D D# E F F# G G# A A#"},
                   {'C', Flats, "C Db D Eb E F Gb G Ab A Bb"},
                   {'D', Sharps, "D D# E F F# G G# A A# B C"},
                   {'D', Flats, "D Eb E F Gb G Ab A Bb B C"},
                   {'E', Sharps, "E F F# G G# A A# B C C# D"},
                   {'E', Flats, "E F Gb G Ab A Bb B C Db D"},
                   {'F', Sharps, "F F# G G# A A# B C C# D D#"},
                   {'F', Flats, "F Gb G Ab A Bb B C Db D Eb"},
                   {'G', Sharps, "G G# A A# B C C# D D# E F"},
                   {'G', Flats, "G Ab A Bb B C Db D Eb E F"},
               });
    expectNothingMovesOutsideTheRoots(flats);
}
