/*
 * Checks the shared global tables and counters of SVmodule. initialise() followed by
 * registerFileTypes() must restore every variable and register the two file types, whatever
 * earlier code left behind. Each table raises OutOfBoundsError for any index outside its bounds.
 * The float song counter holds the last index: recordCount turns it into a row count, and
 * isSongIndex accepts an index only if both the counter and the table reach it.
 */
#include "CoreSupport.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace SVmodule;

// Leaves every variable away from its start value, so that start-up has to set each one.
void disturbEverything()
{
    // Each assignment sets a variable away from its start value, so the start-up test fails for
    // any variable that start-up forgets.
    lyrics.redim(kSongFields - 1, 5);
    lyrics(0, 5) = QStringLiteral("title");
    personel.redim(kMemberFields - 1, 3);
    personel(1, 0) = QStringLiteral("address");
    calendar(30, 1) = QStringLiteral("day 31 of February");
    songs = 5;
    records = 3;
    current = 2;
    SongHasChanged = TextHasChanged = calhaschanged = prefshavechanged = true;
    scripture.append(QStringLiteral("verse"));
    fault = QStringLiteral("3\r");
    coded = sure = true;
    windowflag = 4;
    settings = QStringLiteral("setup");
    filename = QStringLiteral("Sunday.lst");
    pointsize = 14;
    temp(500) = QStringLiteral("x");
    chords.redim(3);
    songlines(120) = QStringLiteral("x");
    count = 9;
    splitit = 40;
    platform::FileTypes::clear();
}

// Start-up must undo disturbEverything(), and registerFileTypes() must find both types after
// FileTypes::clear().
TEST(SVmodule, StartUpCreatesEveryVariableWithItsStartValue)
{
    disturbEverything();
    initialise();
    registerFileTypes();

    // Start-up leaves one empty song of fields 0 to 17 and one empty card of fields 0 to 4.
    ASSERT_EQ(lyrics.ubound(1), 17);
    ASSERT_EQ(lyrics.ubound(2), 0);
    for (int field = 0; field <= 17; ++field)
        EXPECT_EQ(lyrics(field, 0), QString()) << field;
    ASSERT_EQ(personel.ubound(1), 4);
    ASSERT_EQ(personel.ubound(2), 0);
    for (int field = 0; field <= 4; ++field)
        EXPECT_EQ(personel(field, 0), QString()) << field;
    EXPECT_EQ(calendar.ubound(1), 30);
    EXPECT_EQ(calendar.ubound(2), 11);
    EXPECT_EQ(calendar(30, 1), QString()); // day 31 of February exists
    EXPECT_EQ(calendar(30, 11), QString());

    // A counter of 0 names one record, index 0, which is the single empty row above.
    EXPECT_EQ(songs, 0.0f);
    EXPECT_EQ(records, 0.0f);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(SongHasChanged);
    EXPECT_FALSE(TextHasChanged);
    EXPECT_FALSE(calhaschanged);
    EXPECT_FALSE(prefshavechanged);
    EXPECT_EQ(cr, QStringLiteral("\r")); // the line separator, from the start
    EXPECT_EQ(scripture.ubound(), 0);
    EXPECT_EQ(scripture(0), QString());
    EXPECT_EQ(fault, QString());
    EXPECT_FALSE(coded);
    EXPECT_FALSE(sure);
    EXPECT_EQ(windowflag, 0);
    EXPECT_EQ(settings, QString());
    EXPECT_EQ(filename, QString());
    EXPECT_EQ(pointsize, 0);
    // The scratch tables are sized past their last index, for example temp to 100 and songlines to
    // 99, not left at the sizes disturbEverything() gave them.
    EXPECT_EQ(temp.ubound(), 100);
    EXPECT_EQ(temp(100), QString());
    EXPECT_EQ(chords.ubound(), 99);
    EXPECT_EQ(songlines.ubound(), 99);
    EXPECT_EQ(songlines(99), QString());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(splitit, 0);

    const platform::FileType* bin = platform::FileTypes::find(QStringLiteral("SelvaneBin"));
    const platform::FileType* any = platform::FileTypes::find(QStringLiteral("any"));
    ASSERT_TRUE(bin && any);
    EXPECT_EQ(bin->Name, pSelvaneBin.Name);
    EXPECT_EQ(any->Extensions, pAny.Extensions);
}

class SVmoduleTest : public CoreTest
{
};

// name labels a failing case; access reads one cell and should throw.
struct IndexCase
{
    const char* name;
    std::function<void()> access;
};

TEST_F(SVmoduleTest, AnIndexOutsideATableIsAnOutOfBoundsError)
{
    // Each case steps one past a bound, or below zero, of the shapes that start-up leaves.
    // Scripture has only index 0, so index 1 throws.
    const IndexCase cases[] = {
        {"negative song", [] { lyrics(0, -1); }},
        {"negative field", [] { lyrics(-1, 0); }},
        {"past the last song", [] { lyrics(0, 1); }},
        {"past the song fields", [] { lyrics(18, 0); }},
        {"past the last card", [] { personel(0, 1); }},
        {"past the card fields", [] { personel(5, 0); }},
        {"day 32", [] { calendar(31, 0); }},
        {"month 13", [] { calendar(0, 12); }},
        {"negative month", [] { calendar(0, -1); }},
        {"second verse before start-up fills them", [] { scripture(1); }},
        {"negative scratch index", [] { temp(-1); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.access(), platform::OutOfBoundsError) << c.name;
}

TEST_F(SVmoduleTest, ResizingTheLibraryKeepsSongsAndAddsEmptyOnes)
{
    lyrics(fTitle, 0) = QStringLiteral("Amazing Grace");
    songs = 2;
    // recordCount(2) is 3, so the table is resized to songs 0 to 2. The title of song 0 is kept,
    // and every cell of songs 1 and 2 starts empty.
    lyrics.redim(kSongFields - 1, recordCount(songs) - 1);
    lyrics(fTitle, 2) = QStringLiteral("Be Thou My Vision");
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(lyrics(fTitle, 1), QString());
    EXPECT_EQ(lyrics(fTextFont, 2), QString());

    // The last song deleted: the counter is -1 and every loop over the library runs zero times.
    songs = -1;
    // recordCount(-1) is 0, so ubound(2) becomes -1 and no row is left to index.
    lyrics.redim(kSongFields - 1, recordCount(songs) - 1);
    EXPECT_EQ(lyrics.ubound(2), -1);
    int visited = 0;
    for (int i = 0; i <= int(songs); ++i)
        ++visited;
    EXPECT_EQ(visited, 0);
    EXPECT_THROW(lyrics(fTitle, 0), platform::OutOfBoundsError);
}

struct CountCase
{
    float counter;
    int records;
};

// The counter is the last index: 41 gives 42 records. Any negative value, NaN or -inf gives 0, and
// values past the int range are clamped to INT_MAX instead of overflowing.
TEST(SVmodule, RecordCountOfACounter)
{
    const float inf = std::numeric_limits<float>::infinity();
    const CountCase cases[] = {
        {0, 1},
        {41, 42},
        {-1, 0},
        {-7, 0},
        {std::nanf(""), 0},
        {-inf, 0},
        {3e9f, std::numeric_limits<int>::max()},
        {inf, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordCount(c.counter), c.records) << c.counter;
}

// A song index names a song only when both the counter and the table have it.
TEST_F(SVmoduleTest, ASongIndexNamesASongOfTheCounterAndTheTable)
{
    struct Case
    {
        const char* name;
        float counter;
        int tableLast;
        int index;
        bool names;
    };
    // An index must lie between 0 and both the counter and the table's last row. With counter -1
    // and one row left, index 0 is refused. With counter 3 and a table ending at 1, index 2 is
    // refused.
    const Case cases[] = {
        {"first of two", 1, 1, 0, true},
        {"last of two", 1, 1, 1, true},
        {"past the last", 1, 1, 2, false},
        {"negative", 1, 1, -1, false},
        {"empty library", -1, -1, 0, false},
        {"counter -1, a row left", -1, 0, 0, false},
        {"counter past the table", 3, 1, 2, false},
    };
    // The counter and the table are set separately, so each case can make them disagree.
    for (const Case& c : cases) {
        songs = c.counter;
        lyrics.redim(kSongFields - 1, c.tableLast);
        EXPECT_EQ(isSongIndex(c.index), c.names) << c.name;
    }
}

} // namespace
