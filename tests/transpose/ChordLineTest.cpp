#include "Printers.h"
#include "transpose/TransposeEngine.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace transpose;

namespace {

constexpr bool Sharps = true;
constexpr bool Flats = false;

struct LineCase
{
    const char* line;
    int amount;
    bool sharpkey;
    const char* expected;
};

void expectLines(std::initializer_list<LineCase> cases)
{
    for (const LineCase& c : cases)
        EXPECT_EQ(transposeChordLine(QString::fromUtf8(c.line), c.amount, c.sharpkey).toStdString(),
                  std::string(c.expected))
            << '"' << c.line << "\" up " << c.amount << (c.sharpkey ? " sharps" : " flats");
}

} // namespace

TEST(ChordLine, RootsMoveAndEverythingElseStays)
{
    expectLines({
        {"G/B", 2, Sharps, "A/C#"},
        {"G/F#", 2, Sharps, "A/G#"},
        {"D/Bb", 1, Flats, "Eb/B"},
        {"Am G F E7", 3, Flats, "Cm Bb Ab G7"},
        {"Dm7 G7 C", 2, Sharps, "Em7 A7 D"},
        {"F#m7", 1, Sharps, "Gm7"},
        {"Ebmaj7", 2, Flats, "Fmaj7"},
        {"B#", 1, Sharps, "C#"},
        {"Cb", 1, Sharps, "C"},
        {"E#", 1, Flats, "Gb"},
        {"Fb", 2, Sharps, "F#"},
        {"A2/C#", 3, Flats, "C2/E"},
        {"Asus4  Dadd9  Gmaj7  Bm7", 5, Sharps, "Dsus4  Gadd9  Cmaj7  Em7"},
        {"CM7 Cmaj7 CΔ7 Cø", 9, Flats, "AM7 Amaj7 AΔ7 Aø"},
        {"G7sus4 x2", 7, Sharps, "D7sus4 x2"},
        {"| G . . . | C . . . |", 2, Sharps, "| A . . . | D . . . |"},
        // A small letter with a sign is a root and gets its capital; alone it is text.
        {"c#m", 1, Sharps, "Dm"},
        {"ebm  c", 2, Flats, "Fm   c"},
        // A capital B after a root letter is read as its flat.
        {"EBm", 2, Sharps, "Fm"},
        // Nothing moves at "none" or outside the menu's amounts.
        {"G/B Cm7b5 (B) Bridge", 0, Sharps, "G/B Cm7b5 (B) Bridge"},
        {"G/B Cm7b5", 12, Flats, "G/B Cm7b5"},
        {"", 3, Sharps, ""},
        {"    ", 3, Sharps, "    "},
    });
}

// A sign belongs to a root only right after its letter: the other signs and marks of a chord
// are copied, and so are words that start with a root letter.
TEST(ChordLine, SignsMarksAndWordsAreCopiedAsTheyStand)
{
    expectLines({
        {"Cm7b5", 2, Sharps, "Dm7b5"},
        {"C#m7b5", 1, Flats, "Dm7b5"},
        {"C7#9", 2, Sharps, "D7#9"},
        {"F#m7(b5)", 2, Sharps, "G#m7(b5)"},
        {"(B)", 2, Sharps, "(C#)"},
        {"Em7-B7", 2, Sharps, "F#m7-C#7"},
        {"G/b", 2, Sharps, "A/b"},
        {"\tB7", 2, Sharps, "\tC#7"},
        {"# b  #b", 4, Flats, "# b  #b"},
        {"Bridge", 2, Sharps, "Bridge"},
        {"Chorus:  G  D", 2, Sharps, "Chorus:  A  E"},
        {"Bridge:   Bb", 2, Sharps, "Bridge:   C"},
        {"Intro:G  Coda", 5, Flats, "Intro:C  Coda"},
        {"N.C.   G", 2, Sharps, "N.C.   A"},
        {"D.S. al Coda  (Capo 2)", 3, Flats, "D.S. al Coda  (Capo 2)"},
        {"Abide Ending Fade Bass", 1, Sharps, "Abide Ending Fade Bass"},
    });
}

// The suffixes musicians write after a root, dots after a chord, and the music signs: each root
// moves; the words and abbreviations of a chord line stay.
TEST(ChordLine, ChordsInEveryCommonSpellingMove)
{
    expectLines({
        {"Chalfdim  Cdom7  C7alt  Calt", 2, Sharps, "Dhalfdim  Ddom7  D7alt  Dalt"},
        {"C(omit3) Comit3 Cno3", 2, Flats, "D(omit3) Domit3 Dno3"},
        {"Co7  F#o7  Ebo7", 1, Sharps, "C#o7 Go7   Eo7"},
        {"G...", 2, Sharps, "A..."},
        {"G. C. D.", 2, Sharps, "A. D. E."},
        {"G...C  Bb..", 2, Flats, "A...D  C.."},
        {"F♯m  B♭", 1, Sharps, "Gm   B"},
        {"C7♯9 D♭/F  e♭m", 2, Flats, "D7#9 Eb/G  Fm"},
        {"G/B♭ ♯ ♭", 1, Flats, "Ab/B # b"},
        {"Bridge  Chorus x2  N.C.  D.C. al Coda", 2, Sharps, "Bridge  Chorus x2  N.C.  D.C. al Coda"},
        {"Go  Do  Emo  Dominant  Ending.", 5, Flats, "Go  Do  Emo  Dominant  Ending."},
        // At "none" nothing is touched, signs included.
        {"F♯m  Co7  G...", 0, Sharps, "F♯m  Co7  G..."},
    });
}

// Each chord starts in the column it started in, over its syllable, as long as there is room.
TEST(ChordLine, ChordsKeepTheirColumns)
{
    expectLines({
        // Shorter names are followed by blanks.
        {"Eb      Bb", 2, Flats, "F       C"},
        {"F Bb C", 2, Sharps, "G C  D"},
        {"  Eb  Ab", 1, Sharps, "  E   A"},
        {"Eb/Bb  Ab", 2, Flats, "F/C    Bb"},
        // Longer ones take the blanks after them while one blank is left.
        {"A   D   E", 1, Sharps, "A#  D#  F"},
        {"[Am]  [F]", 1, Flats, "[Bbm] [Gb]"},
        {"Bbsus2 Ebadd9", 4, Sharps, "Dsus2  Gadd9"},
        // Without room the rest moves right, but a later chord with room is back in its column.
        {"A B C", 1, Sharps, "A# C C#"},
        {"A B     C", 1, Sharps, "A# C    C#"},
        {"Gm7 Cdim Faug", 6, Flats, "Dbm7 Gbdim Baug"},
        // Blanks at the end of the line: a longer last chord takes them, a shorter adds none.
        {"G   ", 1, Sharps, "G#  "},
        {"Eb  ", 2, Flats, "F  "},
    });
}

// No character is ever added to a chord line but the new names and the blanks that keep the
// columns: a root with a sign is replaced by its new name alone.
TEST(ChordLine, ARootWithASignBecomesItsNewNameAlone)
{
    const QString line = QStringLiteral("C#m D# E#7 F# G#sus A#/B# Dbmaj7 Eb Fb Gb Abm Bb/Cb");
    for (const bool sharpkey : {Sharps, Flats}) {
        for (int amount = 1; amount <= 11; ++amount) {
            const QString out = transposeChordLine(line, amount, sharpkey);
            EXPECT_FALSE(out.contains(QChar(0))) << amount;
            auto s = [&](char letter) { return sharps(amount, QChar::fromLatin1(letter), sharpkey); };
            auto f = [&](char letter) { return flats(amount, QChar::fromLatin1(letter), sharpkey); };
            const QStringList expected = {
                s('C') + "m",    s('D'), s('E') + "7", s('F'), s('G') + "sus", s('A') + "/" + s('B'),
                f('D') + "maj7", f('E'), f('F'),       f('G'), f('A') + "m",   f('B') + "/" + f('C')};
            EXPECT_EQ(out.split(u' ', Qt::SkipEmptyParts), expected) << out.toStdString();
        }
    }
}

// Whole chord versions: lyric lines are never scanned, blank lines pass through.
TEST(ChordLine, KeychordsMovesChordLinesOnly)
{
    const QChar cr(13);
    const QString old = QStringList{"G        C/G   G", "Amazing grace, how sweet the sound", "",
                                    "G      D",         "That saved a wretch like me",        "Em   C   G/B"}
                            .join(cr);
    const QString expected = QStringList{"A        D/A   A",
                                         "Amazing grace, how sweet the sound",
                                         "",
                                         "A      E",
                                         "That saved a wretch like me",
                                         "F#m  D   A/C#",
                                         ""}
                                 .join(cr);
    EXPECT_EQ(keychords(splitLinePairs(old), 2, Sharps), expected);
    EXPECT_EQ(transposeText(old, 2, Sharps), expected);
    // Nothing moves at "none": the chord version comes back as it was.
    EXPECT_EQ(transposeText(old, 0, Sharps), old + cr);
    EXPECT_EQ(transposeText(QString(), 5, Flats), QString(cr));
}
