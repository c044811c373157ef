#include "Printers.h"
#include "transpose/TransposeEngine.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace transpose;

namespace {

QString lines(const QStringList& list)
{
    return list.join(QChar(13));
}

} // namespace

TEST(TransposeSong, NamesTheKeyChoosesTheSpellingAndMovesTheChords)
{
    struct Case
    {
        const char* key;
        int amount;
        bool before; // the spelling the window had
        const char* newKey;
        bool sharpkey;
        QStringList oldText;
        QStringList newText;
    };
    const Case cases[] = {
        // A song in F moved to G: its Bb becomes C.
        {"F",
         2,
         false,
         "G",
         true,
         {"F   Bb  C", "Jesus, Name above all names"},
         {"G   C   D", "Jesus, Name above all names", ""}},
        {"F", 8, false, "C#", true, {"F  C7", "la"}, {"C# G#7", "la", ""}},
        {"Am",
         3,
         true,
         "Cm",
         false,
         {"Am  E7/G#", "la", "", "Dm", "la"},
         {"Cm  G7/B", "la", "", "Fm", "la", ""}},
        {"Em", 2, false, "F#m", true, {"Em  C  D", "x"}, {"F#m D  E", "x", ""}},
        {"Bbm", 1, false, "Bm", true, {"Bbm  Gb", "x"}, {"Bm   G", "x", ""}},
        // A key in any of its spellings, letter case and blanks aside.
        {" db ", 1, true, "D", true, {"Db  Gb/Ab", "x"}, {"D   G/A", "x", ""}},
        // Keys written with a sign a letter needs none of name the pitch they stand for.
        {"Cb", 1, false, "C", true, {"Cb  Fb/Gb", "x"}, {"C   F/G", "x", ""}},
        {"E#m", 2, true, "Gm", false, {"E#m  B#", "x"}, {"Gm   D", "x", ""}},
        {"G#m", 2, false, "Bbm", false, {"G#m  E", "x"}, {"Bbm  Gb", "x", ""}},
        // The music signs read as "#" and "b", in the key and in the chords.
        {"B♭", 2, true, "C", true, {"B♭  E♭/G", "x"}, {"C   F/A", "x", ""}},
        {"F♯m", 1, false, "Gm", false, {"F♯m C♯", "x"}, {"Gm  D", "x", ""}},
    };
    for (const Case& c : cases) {
        const Transposition t = transposeSong(lines(c.oldText), QString::fromUtf8(c.key), c.amount, c.before);
        EXPECT_EQ(t.newKey, QString::fromUtf8(c.newKey)) << c.key;
        EXPECT_EQ(t.sharpkey, c.sharpkey) << c.key;
        EXPECT_EQ(t.newText.toStdString(), lines(c.newText).toStdString()) << c.key;
    }
}

// The song keeps its key when the key is not recognised; the chords still move, spelled as the
// window spelled its last transposition.
TEST(TransposeSong, AnUnrecognisedKeyKeepsTheSpellingAndGivesNoKey)
{
    for (const bool before : {true, false}) {
        for (const char* key : {"", "H", "C##", "Cmaj"}) {
            const Transposition t = transposeSong(lines({"A", "la"}), QString::fromLatin1(key), 1, before);
            EXPECT_EQ(t.newKey, std::nullopt) << key;
            EXPECT_EQ(t.sharpkey, before) << key;
            EXPECT_EQ(t.newText, lines({before ? "A#" : "Bb", "la", ""})) << key;
        }
    }
}

TEST(TransposeSong, NoneKeepsKeyAndChords)
{
    const QString old = lines({"Gb   Db/F", "words"});
    const Transposition t = transposeSong(old, QStringLiteral("gb"), 0, true);
    EXPECT_EQ(t.newKey, QStringLiteral("gb"));
    EXPECT_FALSE(t.sharpkey);
    EXPECT_EQ(t.newText, old + QChar(13));
}
