/*
 * Tests the song-search helpers against the small test library, which each test installs first.
 * songsOf filters songs by list name and type into rows of "index title". pageStep works out the
 * next song index for the page keys and wraps round the library. rowOfSong maps a song index back
 * to a row by reading each row's leading number. last() turns the float SVmodule::songs into the
 * int these helpers take.
 */
#include "Library.h"
#include "TestSupport.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include "songs/SongSearch.h"

#include <climits>

using namespace SVmodule;

namespace {

class SongSearchTest : public AppTest
{
protected:
    SongSearchTest() { testlib::setLibrary(testlib::smallLibrary()); }
    // SVmodule::songs holds the last song index, not a count, so this is 7 for the small library
    // and -1 when it is empty.
    static int last() { return int(SVmodule::songs); }
};

} // namespace

TEST_F(SongSearchTest, FiltersByListNameAndType)
{
    struct Case
    {
        QString list, type;
        QStringList rows;
    };
    // List names match with letter case ignored, and so does the type "Any". "Select Type" matches
    // nothing. Song 3 has an empty title, so its row reads "3 ".
    const std::vector<Case> cases = {
        {"A list", "Any", {"0 Amazing Grace", "1 all hail the power", "3 ", "6 10,000 Reasons"}},
        {"A list", "aNY", {"0 Amazing Grace", "1 all hail the power", "3 ", "6 10,000 Reasons"}},
        {"a list", "Hymns", {"0 Amazing Grace"}},
        {"A list", "Worship", {"6 10,000 Reasons"}},
        {"B list", "Hymns", {"5 Holy Holy Holy"}},
        {"B list", "Any", {"2 Be Still", "5 Holy Holy Holy"}},
        {"B list", "Select Type", {}},
        {"C list", "Praise", {}},
        {"A list", "Praise", {"1 all hail the power"}}, // song 3, with no type, only under "Any"
        // "Every song" is only a name here: the window gives it its meaning.
        {"Every song", "Any", {}},
        {"D list", "Any", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songs::songsearch::songsOf(lyrics, last(), c.list, c.type), c.rows)
            << c.list.toStdString() << " / " << c.type.toStdString();
}

TEST_F(SongSearchTest, EmptyLibraryFiltersNothing)
{
    testlib::setLibrary({});
    // An empty library sets the last index to -1, so songsOf gets -1 and must list no rows.
    ASSERT_EQ(SVmodule::songs, -1.0f);
    EXPECT_EQ(songs::songsearch::songsOf(lyrics, last(), QStringLiteral("A list"), QStringLiteral("Any")),
              QStringList());
}

TEST_F(SongSearchTest, PageKeysStepRoundTheLibrary)
{
    using songs::songsearch::PageKey;
    struct Case
    {
        PageKey key;
        int current;
        float songs;
        int expected;
    };
    // With last index 7, Up from 7 wraps to 0 and Down from 0 wraps to 7. With -1, Up gives 0 and
    // Down gives -1. INT_MAX and INT_MIN show that a current index out of range wraps instead of
    // overflowing.
    const std::vector<Case> cases = {
        {PageKey::Up, 0, 7, 1},         {PageKey::Up, 6, 7, 7},    {PageKey::Up, 7, 7, 0},
        {PageKey::Down, 3, 7, 2},       {PageKey::Down, 1, 7, 0},  {PageKey::Down, 0, 7, 7},
        {PageKey::Home, 5, 7, 0},       {PageKey::End, 2, 7, 7},   {PageKey::Up, 0, 0, 0},
        {PageKey::Down, 0, 0, 0},       {PageKey::Up, 0, -1, 0},   {PageKey::Down, 0, -1, -1},
        {PageKey::Home, 3, -1, 0},      {PageKey::End, 3, -1, -1}, {PageKey::Up, INT_MAX, 7, 0},
        {PageKey::Down, INT_MIN, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songs::songsearch::pageStep(c.key, c.current, c.songs), c.expected)
            << int(c.key) << " from " << c.current << " of " << c.songs;
}

TEST_F(SongSearchTest, FindsTheRowOfASong)
{
    const QStringList whole = songRows();
    const QStringList found =
        songs::songsearch::songsOf(lyrics, last(), QStringLiteral("A list"), QStringLiteral("Any"));
    const auto rowOf = [](const QStringList& rows, int song) {
        // rowOfSong takes a row count and an accessor for each row's text, and returns the row
        // whose leading index equals the song, or -1.
        return songs::songsearch::rowOfSong(
            int(rows.size()), [&](int r) { return rows.at(r); }, song);
    };
    EXPECT_EQ(rowOf(whole, 0), 0);
    EXPECT_EQ(rowOf(whole, 7), 7);
    // In the A list rows, song 3 is on row 2 and song 6 on row 3. Song 2 is only in the B list, so
    // it has no row.
    EXPECT_EQ(rowOf(found, 3), 2);
    EXPECT_EQ(rowOf(found, 6), 3);
    EXPECT_EQ(rowOf(found, 2), -1);
    EXPECT_EQ(rowOf(found, -1), -1);
    EXPECT_EQ(rowOf({}, 0), -1);
    // The title's own digits are not the index.
    EXPECT_EQ(rowOf(whole, 10), -1);
}
