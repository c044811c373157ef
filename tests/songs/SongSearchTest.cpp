#include "Library.h"
#include "TestSupport.h"
#include "store/SVmodule.h"

#include "songs/SongSearch.h"

#include <QChar>
#include <climits>

using namespace SVmodule;

namespace {

class SongSearchTest : public AppTest
{
protected:
    SongSearchTest() { testlib::setLibrary(testlib::smallLibrary()); }
    static int last() { return int(songs); }
};

} // namespace

TEST_F(SongSearchTest, KeysSearchTheTitlesOrTheSongKeys)
{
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
        const auto list = songsearch::searchFor(lyrics, last(), c.typed);
        ASSERT_EQ(list.has_value(), c.searches) << c.typed.toStdString();
        if (!list)
            continue;
        EXPECT_EQ(list->heading, c.heading);
        EXPECT_EQ(list->rows, c.rows) << c.typed.toStdString();
    }
}

TEST_F(SongSearchTest, FiltersByListNameAndType)
{
    struct Case
    {
        QString list, type;
        QStringList rows;
    };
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
        EXPECT_EQ(songsearch::songsOf(lyrics, last(), c.list, c.type), c.rows)
            << c.list.toStdString() << " / " << c.type.toStdString();
}

TEST_F(SongSearchTest, EmptyLibraryListsNothing)
{
    testlib::setLibrary({});
    ASSERT_EQ(songs, -1.0f);
    EXPECT_EQ(songsearch::libraryRows(lyrics, last()), QStringList());
    EXPECT_EQ(songsearch::searchFor(lyrics, last(), QStringLiteral("a"))->rows, QStringList());
    EXPECT_EQ(songsearch::searchFor(lyrics, last(), QStringLiteral(" "))->rows, QStringList());
    EXPECT_EQ(songsearch::songsOf(lyrics, last(), QStringLiteral("A list"), QStringLiteral("Any")),
              QStringList());
}

TEST_F(SongSearchTest, PageKeysStepRoundTheLibrary)
{
    using songsearch::PageKey;
    struct Case
    {
        PageKey key;
        int current;
        float songs;
        int expected;
    };
    const std::vector<Case> cases = {
        {PageKey::Up, 0, 7, 1},         {PageKey::Up, 6, 7, 7},    {PageKey::Up, 7, 7, 0},
        {PageKey::Down, 3, 7, 2},       {PageKey::Down, 1, 7, 0},  {PageKey::Down, 0, 7, 7},
        {PageKey::Home, 5, 7, 0},       {PageKey::End, 2, 7, 7},   {PageKey::Up, 0, 0, 0},
        {PageKey::Down, 0, 0, 0},       {PageKey::Up, 0, -1, 0},   {PageKey::Down, 0, -1, -1},
        {PageKey::Home, 3, -1, 0},      {PageKey::End, 3, -1, -1}, {PageKey::Up, INT_MAX, 7, 0},
        {PageKey::Down, INT_MIN, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songsearch::pageStep(c.key, c.current, c.songs), c.expected)
            << int(c.key) << " from " << c.current << " of " << c.songs;
}

TEST_F(SongSearchTest, FindsTheRowOfASong)
{
    const QStringList whole = songsearch::libraryRows(lyrics, last());
    const QStringList found =
        songsearch::songsOf(lyrics, last(), QStringLiteral("A list"), QStringLiteral("Any"));
    const auto rowOf = [](const QStringList& rows, int song) {
        return songsearch::rowOfSong(
            int(rows.size()), [&](int r) { return rows.at(r); }, song);
    };
    EXPECT_EQ(rowOf(whole, 0), 0);
    EXPECT_EQ(rowOf(whole, 7), 7);
    EXPECT_EQ(rowOf(found, 3), 2);
    EXPECT_EQ(rowOf(found, 6), 3);
    EXPECT_EQ(rowOf(found, 2), -1);
    EXPECT_EQ(rowOf(found, -1), -1);
    EXPECT_EQ(rowOf({}, 0), -1);
    // The title's own digits are not the index.
    EXPECT_EQ(rowOf(whole, 10), -1);
}
