/*
 * Checks the song logic against fixed expectations. The title sort must give the very permutation
 * a plain exchange sort gives, ties included. sortLibrary must carry every field of a song with
 * its title and report where each song moved. The chord-version, title-case and key-filter helpers
 * must map given inputs to given outputs. The exchange sort below is the reference the library's
 * sort is held to, so changing its comparison or loop bounds changes what every sort test demands.
 */
#include "songs/SongLogic.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <random>

using namespace songs::songlogic;
using SVmodule::kSongFields;

namespace {

// The library's sort as the program first did it: every pair visited, songs swapped whenever
// title j is greater than title i (letter case ignored). Returns the old indices in their new order.
std::vector<int> exchangeSort(const std::vector<QString>& titles)
{
    // Starts from the identity, so order[k] names which original title sits in slot k; the swaps
    // move indices, never titles.
    std::vector<int> order(titles.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    // An empty table gives last = -1, so both loops run zero times and an empty order comes back.
    const int last = int(titles.size()) - 1;
    // Trace for {"b", "a"}: at i = 0 nothing swaps, since "a" is not greater than "b"; at i = 1, j
    // = 0, "b" > "a", so the slots swap, giving {1, 0}, ascending. The strict > never swaps two
    // equal titles with each other, but swaps with larger titles still shuffle them.
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j <= last; ++j)
            if (QString::compare(titles[size_t(order[size_t(j)])], titles[size_t(order[size_t(i)])],
                                 Qt::CaseInsensitive) > 0)
                std::swap(order[size_t(i)], order[size_t(j)]);
    return order;
}

// Builds the titles from UTF-8 literals, so accented titles such as "Ébène" keep their letters.
std::vector<QString> qstrings(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromUtf8(s));
    return out;
}

} // namespace

TEST(SongSort, SameOrderAsTheExchangeSortOnEqualAndMixedCaseTitles)
{
    // The tables cover an empty table, a single title, a reversed pair, titles equal but for case,
    // empty titles, digits and accented letters. Comparing whole index vectors makes the order of
    // ties part of what must match.
    const std::vector<std::vector<QString>> tables = {
        {},
        qstrings({"Only"}),
        qstrings({"b", "a"}),
        qstrings({"Amazing Grace", "amazing grace", "AMAZING GRACE"}),
        // Equal titles ahead of larger ones: the exchange sort does not keep their order.
        qstrings({"a", "A", "z", "Z", "z"}),
        qstrings({"Shine", "awesome God", "Shine", "", "How Great", "shine", "Awesome god", "", "Zion",
                  "how great", "Amazing", "SHINE", "10,000 Reasons", "amazing"}),
        qstrings({"c", "b", "a", "c", "b", "a", "C", "B", "A"}),
        qstrings({"Ébène", "ébène", "Eagle", "eagle", "Zebra"}),
    };
    // The table's size is streamed so that a failure shows which table broke.
    for (const auto& titles : tables)
        EXPECT_EQ(platform::textrules::sortedOrder(titles), exchangeSort(titles))
            << titles.size() << " titles";
}

TEST(SongSort, SameOrderAsTheExchangeSortOnRandomTablesWithManyRepeats)
{
    // A fixed seed keeps the 300 rounds the same on every run, so a failing round can be run
    // again.
    std::mt19937 random(1234);
    // "Cc" and "cC" are equal ignoring case, as are "a" and "A" and "b" and "B", so long runs of
    // ties are common.
    const QStringList words = {"a", "A", "b", "B", "c", "Cc", "cC", ""};
    for (int round = 0; round < 300; ++round) {
        // Each round has 0 to 24 titles.
        std::vector<QString> titles(size_t(random() % 25));
        for (QString& t : titles)
            t = words[int(random() % uint32_t(words.size()))];
        // ASSERT stops at the first round that differs and reports its number.
        ASSERT_EQ(platform::textrules::sortedOrder(titles), exchangeSort(titles)) << "round " << round;
    }
}

TEST(SongSort, SortLibraryMovesEveryFieldWithItsTitle)
{
    // Field indices run from 0 to kSongFields - 1 and song indices from 0 to 2. Every field but
    // the title holds "title/field", so a field left behind by the sort would no longer match its
    // title.
    platform::TextTable2 table(kSongFields - 1, 2);
    const QStringList titles = {"Shine", "amazing", "Be Still"};
    for (int s = 0; s < 3; ++s)
        for (int f = 0; f < kSongFields; ++f)
            table(f, s) = f == 0 ? titles[s] : QStringLiteral("%1/%2").arg(titles[s]).arg(f);
    sortLibrary(table, 2);
    // Ignoring case, "amazing" < "Be Still" < "Shine".
    const QStringList expected = {"amazing", "Be Still", "Shine"};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(table(0, s), expected[s]);
        for (int f = 1; f < kSongFields; ++f)
            EXPECT_EQ(table(f, s), QStringLiteral("%1/%2").arg(expected[s]).arg(f));
    }
}

// Titles repeat, so the sort itself tells where each song went, and a window stays on its song by it.
TEST(SongSort, SortLibraryTellsWhereEverySongWent)
{
    std::mt19937 random(7);
    const QStringList words = {"Be Still", "be still", "Abide", "Zion", ""};
    for (int round = 0; round < 50; ++round) {
        // Between 1 and 20 songs; last is the highest song index, which is how sortLibrary takes
        // it.
        const int last = int(random() % 20);
        platform::TextTable2 table(kSongFields - 1, last);
        for (int s = 0; s <= last; ++s) {
            table(0, s) = words[int(random() % uint32_t(words.size()))];
            table(1, s) = QString::number(s); // which song it was
        }
        // The returned moves map each song's index before the sort to its row after it.
        const platform::textrules::RecordMoves moves = sortLibrary(table, last);
        for (int s = 0; s <= last; ++s)
            ASSERT_EQ(table(1, moves.newIndexOf(s)), QString::number(s)) << "round " << round;
        EXPECT_EQ(moves.newIndexOf(last + 1), last + 1); // past the songs sorted: where it was
    }
}

TEST(SongSort, EmptyAndSingleLibrariesStayAsTheyAre)
{
    // A one-song table keeps its song at index 0. The empty table, last = -1, must stay without
    // rows, its upper bound on the song dimension still -1.
    platform::TextTable2 one(kSongFields - 1, 0);
    one(0, 0) = QStringLiteral("x");
    EXPECT_EQ(sortLibrary(one, 0).newIndexOf(0), 0);
    EXPECT_EQ(one(0, 0), QStringLiteral("x"));
    platform::TextTable2 none(kSongFields - 1, -1);
    sortLibrary(none, -1);
    EXPECT_EQ(none.ubound(2), -1);
}

// How long it takes is the benchmarks' (bench/SongSearchBench.cpp).
TEST(SongSort, TenThousandSongsWithRepeatedTitlesSortInOrder)
{
    std::mt19937 random(99);
    platform::TextTable2 table(kSongFields - 1, 9999);
    for (int s = 0; s < 10000; ++s) {
        // Many repeated titles, in both cases.
        const int n = int(random() % 3000);
        // n runs from 0 to 2999. Odd n gives "Song k" and even n gives "SONG k", with k = n / 2,
        // so n = 7 and n = 6 both give title 3, equal ignoring case.
        table(0, s) = (n % 2 ? QStringLiteral("Song %1") : QStringLiteral("SONG %1")).arg(n / 2);
        for (int f = 1; f < kSongFields; ++f)
            table(f, s) = QString::number(s);
    }
    sortLibrary(table, 9999);
    // Only the order is checked: textrules::compare must never find a later title smaller than the
    // one before it.
    for (int s = 1; s < 10000; ++s)
        ASSERT_LE(platform::textrules::compare(table(0, s - 1), table(0, s)), 0);

    // Two titles only, taking turns: the runs of equal titles are as long as they get.
    std::vector<QString> titles(10000);
    // Alternating "A" and "b" makes runs of 5000 equal titles.
    for (size_t s = 0; s < titles.size(); ++s)
        titles[s] = s % 2 ? QStringLiteral("b") : QStringLiteral("A");
    const std::vector<int> order = platform::textrules::sortedOrder(titles);
    EXPECT_EQ(titles[size_t(order.front())], QStringLiteral("A"));
    EXPECT_EQ(titles[size_t(order.back())], QStringLiteral("b"));
}

// newChordVersion puts an empty chord line, then a CR, before each line of the words. "A\rB"
// becomes "\rA\r\rB", and empty words give a single "\r". The test also pins that this untouched
// result for "x", and the "?" placeholder, count as no chord version, while "\rab" counts as one.
TEST(ChordVersion, BuiltFromTheWordsWithAnEmptyChordLineAboveEachLine)
{
    EXPECT_EQ(newChordVersion(QStringLiteral("A\rB")), QStringLiteral("\rA\r\rB"));
    EXPECT_EQ(newChordVersion(QString()), QStringLiteral("\r"));
    EXPECT_EQ(newChordVersion(QStringLiteral("x")), QStringLiteral("\rx"));
    EXPECT_FALSE(hasChordVersion(QStringLiteral("\rx")));
    EXPECT_FALSE(hasChordVersion(QStringLiteral("?")));
    EXPECT_TRUE(hasChordVersion(QStringLiteral("\rab")));
}

TEST(TitleCase, EveryWordStartsWithACapital)
{
    // Each word's first letter is raised and the rest lowered ("SHOUT" to "Shout", "f#m" to
    // "F#m"). A letter after an apostrophe stays small, one after "(" is raised, and digits and
    // runs of blanks stay as they are.
    const std::vector<std::pair<QString, QString>> cases = {
        {"how great is our god", "How Great Is Our God"},
        {"SHOUT TO THE LORD", "Shout To The Lord"},
        {"bb", "Bb"},
        {"f#m", "F#m"},
        {"don't stop", "Don't Stop"},
        {"(he is lord)", "(He Is Lord)"},
        {"10,000 reasons", "10,000 Reasons"},
        {"  two  blanks ", "  Two  Blanks "},
        {"élan vital", "Élan Vital"},
        {"", ""},
        {"40", "40"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(platform::textrules::titleCase(in), out) << in.toStdString();
}

TEST(KeyFilters, ControlCharactersAreRefused)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool oneLine;
        bool lyrics;
    };
    // Each case gives whether a one-line field and the lyrics field take the key. Return goes only
    // to the lyrics, and "*" only to a one-line field. Arrows, Tab, Backspace and Delete go to
    // both. Enter, Escape, Home, PageDown and F5 go to neither.
    const std::vector<Case> cases = {
        {Qt::Key_A, Qt::NoModifier, "a", true, true},
        {Qt::Key_Asterisk, Qt::NoModifier, "*", true, false},
        {Qt::Key_Return, Qt::NoModifier, "\r", false, true},
        {Qt::Key_Enter, Qt::NoModifier, "\r", false, false},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", false, false},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", true, true},
        {Qt::Key_Tab, Qt::NoModifier, "\t", true, true},
        {Qt::Key_Left, Qt::NoModifier, "", true, true},
        {Qt::Key_Down, Qt::NoModifier, "", true, true},
        {Qt::Key_Home, Qt::NoModifier, "", false, false},
        {Qt::Key_PageDown, Qt::NoModifier, "", false, false},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", true, true},
        {Qt::Key_F5, Qt::NoModifier, "", false, false},
        // Ctrl is the Command key: Ctrl+C is a command, not the control character 3.
        {Qt::Key_C, Qt::ControlModifier, "\x03", true, true},
    };
    for (const Case& c : cases) {
        // The event carries the text a keyboard would give with it, and charCode is handed the
        // whole event, modifiers included.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        // The key is streamed so that a failure names it.
        EXPECT_EQ(oneLineFieldTakes(charCode(e)), c.oneLine) << c.key;
        EXPECT_EQ(lyricsFieldTakes(charCode(e)), c.lyrics) << c.key;
    }
}
