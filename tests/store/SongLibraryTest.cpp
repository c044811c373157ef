#include "Library.h"
#include "CoreSupport.h"

#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QChar>
#include <limits>

using namespace SVmodule;

namespace {
class SongLibraryTest : public CoreTest
{
};
} // namespace

TEST_F(SongLibraryTest, AnIndexNamesASongOnlyWithinBothTheCounterAndTheTable)
{
    struct Case
    {
        const char* what;
        float counter;
        int tableLast;
        int last;
    };
    const Case cases[] = {
        {"three songs", 2, 2, 2},
        {"empty library", -1, 0, -1},
        {"counter beyond the table", 5, 2, 2},
        {"table beyond the counter", 1, 4, 1},
        {"damaged counter", std::numeric_limits<float>::quiet_NaN(), 2, -1},
    };
    for (const Case& c : cases) {
        lyrics.redim(kSongFields - 1, c.tableLast);
        songs = c.counter;
        EXPECT_EQ(lastSong(), c.last) << c.what;
        EXPECT_FALSE(isSongIndex(-1)) << c.what;
        EXPECT_EQ(isSongIndex(0), c.last >= 0) << c.what;
        EXPECT_TRUE(c.last < 0 || isSongIndex(c.last)) << c.what;
        EXPECT_FALSE(isSongIndex(c.last + 1)) << c.what;
    }
}

TEST_F(SongLibraryTest, ANewSongHasTheNewSongsValuesAndMarksTheLibraryChanged)
{
    testlib::setLibrary({testlib::Song(QStringLiteral("First"))});
    lyrics.redim(kSongFields - 1, 1);
    lyrics(fTitle, 1) = QStringLiteral("stale text past the counter");
    SongHasChanged = false;
    const int index = addSong();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(songs, 1.0f);
    EXPECT_TRUE(SongHasChanged);
    EXPECT_EQ(testlib::record(1), QStringList({"", "", "", "Author Unknown", "?", "", "", "No CCLi id", "0",
                                               "40", "10", "10", "20", "10", "10", "20", "0", "0"}));
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("First"));

    testlib::setLibrary({});
    EXPECT_EQ(addSong(), 0); // into an empty library
    EXPECT_EQ(songs, 0.0f);
}

TEST_F(SongLibraryTest, RemovingASongMovesTheLaterOnesUp)
{
    testlib::setLibrary({testlib::Song(QStringLiteral("A")), testlib::Song(QStringLiteral("B")),
                         testlib::Song(QStringLiteral("C"))});
    SongHasChanged = false;
    removeSong(1);
    EXPECT_EQ(songs, 1.0f);
    EXPECT_EQ(lastSong(), 1);
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("A"));
    EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("C"));
    EXPECT_TRUE(SongHasChanged);
    removeSong(0);
    removeSong(0);
    EXPECT_EQ(lastSong(), -1);
}

TEST_F(SongLibraryTest, TypedKeysSearchTheTitlesOrTheSongKeys)
{
    testlib::setLibrary(testlib::smallLibrary());
    struct Case
    {
        QString typed;
        bool searches;
        QString heading;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        // Titles starting with the letter in either case; the heading keeps the letter as typed.
        {"a", true, "Songs beginning with a", {"0 Amazing Grace", "1 all hail the power"}},
        {"h", true, "Songs beginning with h", {"5 Holy Holy Holy"}},
        {"H", true, "Songs beginning with H", {"5 Holy Holy Holy"}},
        {"z", true, "Songs beginning with z", {}},
        {"[", true, "Songs beginning with [", {"4 [Intro] Shine"}},
        {"`", true, "Songs beginning with `", {}},
        // Capital "A" to "G": the songs' keys instead; the empty key and title are never listed.
        {"A", true, "Songs in: A", {"1 all hail the power", "3 ", "7 \u00c4ngel"}},
        {"G", true, "Songs in: G", {"0 Amazing Grace", "6 10,000 Reasons"}},
        {"E", true, "Songs in: E", {"2 Be Still"}},
        {"B", true, "Songs in: B", {}},
        // The space bar: the whole library.
        {" ",
         true,
         "Library",
         {"0 Amazing Grace", "1 all hail the power", "2 Be Still", "3 ", "4 [Intro] Shine",
          "5 Holy Holy Holy", "6 10,000 Reasons", "7 \u00c4ngel"}},
        // No search: digits, characters past "z", accented letters, keys without text.
        {"1", false, {}, {}},
        {"{", false, {}, {}},
        {"@", false, {}, {}},
        {"\u00c4", false, {}, {}},
        {"\u00e4", false, {}, {}},
        {"", false, {}, {}},
        {QString(QChar(11)), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto list = searchFor(c.typed);
        ASSERT_EQ(list.has_value(), c.searches) << c.typed.toStdString();
        if (!list)
            continue;
        EXPECT_EQ(list->heading, c.heading);
        EXPECT_EQ(list->rows, c.rows) << c.typed.toStdString();
    }
}

TEST_F(SongLibraryTest, TheRowsOfAnEmptyLibraryAreNone)
{
    testlib::setLibrary({});
    ASSERT_EQ(lastSong(), -1);
    EXPECT_EQ(songRows(), QStringList());
    EXPECT_EQ(searchFor(QStringLiteral("a"))->rows, QStringList());
    EXPECT_EQ(searchFor(QStringLiteral(" "))->rows, QStringList());
}

TEST_F(SongLibraryTest, ARowIsTheIndexABlankAndTheTitle)
{
    EXPECT_EQ(songRow(0, QStringLiteral("Shine")), QStringLiteral("0 Shine"));
    EXPECT_EQ(songRow(12, QString()), QStringLiteral("12 "));
    EXPECT_EQ(songRow(3, QStringLiteral("100 Years")), QStringLiteral("3 100 Years"));
}
