#include "Library.h"
#include "TestSupport.h"

#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <limits>

using namespace SVmodule;

namespace {
class SongLibraryTest : public AppTest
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
