#include "Printers.h"
#include "transpose/TransposeEngine.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace transpose;

namespace {

// Every key root a song may be in, with the names of the keys 1 to 11 semitones above it; Cb, Fb,
// E# and B# are read as the pitch they name.
struct KeyRow
{
    const char* root;
    const char* names;
};
const KeyRow keyRows[] = {
    {"C", "C# D Eb E F F# G Ab A Bb B"},  {"C#", "D Eb E F F# G Ab A Bb B C"},
    {"Db", "D Eb E F F# G Ab A Bb B C"},  {"D", "Eb E F F# G Ab A Bb B C C#"},
    {"D#", "E F F# G Ab A Bb B C C# D"},  {"Eb", "E F F# G Ab A Bb B C C# D"},
    {"E", "F F# G Ab A Bb B C C# D Eb"},  {"F", "F# G Ab A Bb B C C# D Eb E"},
    {"F#", "G Ab A Bb B C C# D Eb E F"},  {"Gb", "G Ab A Bb B C C# D Eb E F"},
    {"G", "Ab A Bb B C C# D Eb E F F#"},  {"G#", "A Bb B C C# D Eb E F F# G"},
    {"Ab", "A Bb B C C# D Eb E F F# G"},  {"A", "Bb B C C# D Eb E F F# G Ab"},
    {"A#", "B C C# D Eb E F F# G Ab A"},  {"Bb", "B C C# D Eb E F F# G Ab A"},
    {"B", "C C# D Eb E F F# G Ab A Bb"},  {"Cb", "C C# D Eb E F F# G Ab A Bb"},
    {"Fb", "F F# G Ab A Bb B C C# D Eb"}, {"E#", "F# G Ab A Bb B C C# D Eb E"},
    {"B#", "C# D Eb E F F# G Ab A Bb B"},
};

} // namespace

TEST(KeyNames, EveryRootMajorAndMinorAtEveryAmount)
{
    for (const KeyRow& row : keyRows) {
        const QString root = QString::fromLatin1(row.root);
        const QStringList names = QString::fromLatin1(row.names).split(u' ');
        ASSERT_EQ(names.size(), 11);
        for (int amount = 1; amount <= 11; ++amount) {
            const QString major = names[amount - 1];
            // Letter case and surrounding blanks are no part of the key; a final "M" is minor.
            for (const QString& written : {root, root.toLower(), root.toUpper()})
                for (const char* minor : {"", "m", "M"})
                    for (const char* blanks : {"", " ", "  "}) {
                        const QString key = blanks + written + minor + blanks;
                        EXPECT_EQ(newKeyName(key, amount), major + (*minor ? "m" : ""))
                            << key.toStdString() << " up " << amount;
                    }
        }
    }
}

TEST(KeyNames, NoneGivesTheKeyAsWritten)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Am", "Am"},   {"F#", "F#"},   {"f#", "f#"},   {"EM", "Em"},
        {" Db ", "Db"}, {"bbm", "bbm"}, {"G#m", "G#m"},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(newKeyName(QString::fromLatin1(key), 0), QString::fromLatin1(name)) << key;
}

// A key that is not recognised gives no new name at all (not an empty one, nor "m" alone), so
// the song keeps its key.
TEST(KeyNames, AnUnrecognisedKeyGivesNoName)
{
    for (const char* key : {"", "  ", "m", "M", "H", "Hm", "Cbb", "C##", "E#b", "C major", "A minor", "Am7",
                            "C/G", "Bbb", "Dbmm", "x", "7"}) {
        for (int amount = 0; amount <= 11; ++amount)
            EXPECT_EQ(newKeyName(QString::fromLatin1(key), amount), std::nullopt) << key << " up " << amount;
        EXPECT_EQ(spellingFor(QString::fromLatin1(key)), std::nullopt) << key;
    }
    for (const int amount : {-1, 12, 13})
        EXPECT_EQ(newKeyName(QStringLiteral("C"), amount), std::nullopt) << amount;
}

TEST(KeyNames, SpellingOfEveryKey)
{
    // The names new keys are given; then the other spellings, which a key keeps at "none"; then
    // names written in another letter case.
    const char* sharpKeys =
        "C C# D E F# G A B  C#m Em F#m Am Bm  D# G# A# D#m G#m A#m  E# B# E#m B#m  f#M am";
    const char* flatKeys = "Eb F Ab Bb  Cm Dm Ebm Fm Gm Abm Bbm  Db Gb Dbm Gbm  Cb Fb Cbm Fbm  bb DM";
    for (const auto& [names, sharpkey] : {std::pair{sharpKeys, true}, std::pair{flatKeys, false}})
        for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts))
            EXPECT_EQ(spellingFor(name), sharpkey) << name.toStdString();
}

TEST(KeyNames, EveryNewKeyHasASpelling)
{
    for (const KeyRow& row : keyRows)
        for (const char* minor : {"", "m"})
            for (int amount = 0; amount <= 11; ++amount) {
                const auto name =
                    newKeyName(QString::fromLatin1(row.root) + QString::fromLatin1(minor), amount);
                ASSERT_TRUE(name.has_value());
                EXPECT_TRUE(spellingFor(*name).has_value()) << name->toStdString();
            }
}
