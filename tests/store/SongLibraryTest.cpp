/*
 * Tests the song library through shared global state: the song counter `songs`, the `lyrics`
 * table, the `SongHasChanged` flag and the store hooks. Each case first fills that state with
 * `testlib::setLibrary`, `setTitles` or `initialise`, and then calls one library function. Some
 * tests check where the library says each song went: a `MovesHooks` registered during the case
 * records every `SongMoves` report. `followSong` then shows how a saved song reference is
 * rewritten from such a report.
 */
#include "Library.h"
#include "CoreSupport.h"

#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"
#include "store/StoreHooks.h"

#include <QChar>
#include <functional>
#include <limits>
#include <optional>

using namespace SVmodule;

namespace {
class SongLibraryTest : public CoreTest
{
};

// Where each change of the library told the windows the songs went.
class MovesHooks : public store::StoreHooks
{
public:
    // Installs this object as the store hooks while it lives, and the destructor clears them. Each
    // case therefore builds one after its setup, so `told` holds only what the change under test
    // reported.
    MovesHooks() { store::setStoreHooks(this); }
    ~MovesHooks() override { store::setStoreHooks(nullptr); }
    // Keeps only the `to` list of each report, one entry per report; an empty `told` means the
    // change reported nothing.
    void songsMoved(const SongMoves& moves) override { told.push_back(moves.to); }
    std::vector<std::vector<int>> told;
};

// Builds one song per title, in the given order, and installs them as the whole library.
void setTitles(const QStringList& titles)
{
    std::vector<testlib::Song> list;
    for (const QString& t : titles)
        list.emplace_back(t);
    testlib::setLibrary(list);
}
} // namespace

// `lastSong` is the smaller of the counter and the table's last column, and -1 when the counter is
// not a number. For example, counter 5 with table column 2 gives 2, and counter 1 with table
// column 4 gives 1.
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
        // The table's second bound is its last song column, so `tableLast` 2 means columns 0 to 2.
        lyrics.redim(kSongFields - 1, c.tableLast);
        songs = c.counter;
        EXPECT_EQ(lastSong(), c.last) << c.what;
        EXPECT_FALSE(isSongIndex(-1)) << c.what;
        // Index 0 is valid only when at least one song exists.
        EXPECT_EQ(isSongIndex(0), c.last >= 0) << c.what;
        EXPECT_TRUE(c.last < 0 || isSongIndex(c.last)) << c.what;
        EXPECT_FALSE(isSongIndex(c.last + 1)) << c.what;
    }
}

// The new song goes in just past the counter and overwrites whatever the table held there, so the
// stale title at column 1 must not survive.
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
    // Every field of the new record: the defaults a new song starts with.
    EXPECT_EQ(testlib::record(1), QStringList({"", "", "", "Author Unknown", "?", "", "", "No CCLi id", "0",
                                               "40", "10", "10", "20", "10", "10", "20", "0", "0"}));
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("First"));

    // With no songs, the first song added takes index 0 and the counter becomes 0.
    testlib::setLibrary({});
    EXPECT_EQ(addSong(), 0); // into an empty library
    EXPECT_EQ(songs, 0.0f);
}

// The empty song the program starts with stands for no song: the first song added takes its place
// (and a reference to it, made before, names no song), while an empty song of a file, or one with
// something typed into it, is a song, and the new one comes after it.
TEST_F(SongLibraryTest, TheFirstSongAddedTakesThePlaceOfTheEmptySongTheProgramStartsWith)
{
    constexpr int gone = SongMoves::kGone;
    struct Case
    {
        const char* what;
        std::function<void()> before;
        int index;
        std::vector<std::vector<int>> told;
    };
    const Case cases[] = {
        {"as the program starts", [] {}, 0, {{gone}}},
        {"after Safe Mode made a chord version of no words",
         [] { lyrics(fChords, 0) = QString(QChar(13)); },
         0,
         {{gone}}},
        {"with a title typed into it", [] { lyrics(fTitle, 0) = QStringLiteral("Abide"); }, 1, {}},
        {"read from a song file of one empty song",
         [this] {
             // The leading "0" is the file's counter line, followed by `kSongFields` empty lines:
             // one song whose fields are all empty.
             writeFile(QStringLiteral("lyrics6.svd"), QByteArray("0\n") + QByteArray(kSongFields, '\n'));
             loadsongs();
         },
         1,
         {}},
        {"no song at all", [] { testlib::setLibrary({}); }, 0, {}},
    };
    for (const Case& c : cases) {
        // Resets to the state the program starts with, the single empty song, before each case's
        // own setup.
        initialise();
        c.before();
        MovesHooks hooks;
        EXPECT_EQ(addSong(), c.index) << c.what;
        EXPECT_EQ(songs, float(c.index)) << c.what;
        EXPECT_EQ(lyrics(fCopyright, c.index), QStringLiteral("Author Unknown")) << c.what;
        // Replacing the starting song is reported as its reference going away ({{gone}}).
        // Appending after a real song, or adding to an empty library, reports nothing.
        EXPECT_EQ(hooks.told, c.told) << c.what;
    }
}

// The counter drops by one, and each song after the removed one moves down one index.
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
    // Removing index 0 twice more empties the library, so `lastSong` becomes -1.
    removeSong(0);
    removeSong(0);
    EXPECT_EQ(lastSong(), -1);
}

// `searchFor` gives no value when the typed key starts no search. Otherwise it gives a heading and
// the rows of the matching songs, in library order.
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
        // Accented letters search the titles too, letter case ignored.
        {"\u00c4", true, "Songs beginning with \u00c4", {"7 \u00c4ngel"}},
        {"\u00e4", true, "Songs beginning with \u00e4", {"7 \u00c4ngel"}},
        // No search: digits, characters past "z", keys without text.
        {"1", false, {}, {}},
        {"{", false, {}, {}},
        {"@", false, {}, {}},
        {"", false, {}, {}},
        {QString(QChar(11)), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto list = searchFor(c.typed);
        // ASSERT rather than EXPECT, so that a case which wrongly has no value is never
        // dereferenced below.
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

// The index in decimal, one space, then the title, which may be empty.
TEST_F(SongLibraryTest, ARowIsTheIndexABlankAndTheTitle)
{
    EXPECT_EQ(songRow(0, QStringLiteral("Shine")), QStringLiteral("0 Shine"));
    EXPECT_EQ(songRow(12, QString()), QStringLiteral("12 "));
    EXPECT_EQ(songRow(3, QStringLiteral("100 Years")), QStringLiteral("3 100 Years"));
}

// `followSong` reads the number at the start of a row and replaces it with `moves.to` at that
// number, keeping the rest of the row. Text with no number, or a number outside the old list, is
// returned unchanged. A song that is gone gives no value.
TEST_F(SongLibraryTest, ASongReferenceFollowsItsSong)
{
    constexpr int gone = SongMoves::kGone;
    // Indexed by old position: for example "3...Be Still...Eb" reads 3, and `to[3]` is 1, so it
    // becomes "1...Be Still...Eb".
    const SongMoves moves{{2, gone, 0, 1}}; // old 0 is now 2, old 1 is gone, ...
    struct Case
    {
        const char* row;
        std::optional<const char*> followed; // nothing: its song is gone
    };
    const Case cases[] = {
        {"0...Amazing Grace", "2...Amazing Grace"},     // a meeting slot
        {"3...Be Still...Eb", "1...Be Still...Eb"},     // the planner's library list
        {"2 Shine", "0 Shine"},                         // a library list after a search
        {"03 Shine", "1 Shine"},                        // read as 3
        {" +2 Shine", " +0 Shine"},                     // read as 2
        {"0.5...Amazing Grace", "2.5...Amazing Grace"}, // read as 0, and as 2 after
        {"1...Gone", std::nullopt},
        {"9 Past The Library", "9 Past The Library"}, // named no song, and names none
        {"-1 Before The Library", "-1 Before The Library"},
        {"1e1 Read As Ten", "1e1 Read As Ten"},
        {"0e1 Read As Nought", "0e1 Read As Nought"}, // "2e1" would read as twenty
        {"Dropped text", "Dropped text"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each case's expected text is built as an optional QString so it can be compared directly
        // with the result.
        const std::optional<QString> followed = followSong(QLatin1String(c.row), moves);
        EXPECT_EQ(followed, c.followed ? std::optional<QString>(QLatin1String(*c.followed)) : std::nullopt)
            << c.row;
    }
}

// Each change reports a single `to` list covering every old song. A sort that leaves every song in
// place reports nothing.
TEST_F(SongLibraryTest, ADeletionASortAndAnotherLibraryTellWhereEverySongWent)
{
    constexpr int gone = SongMoves::kGone;
    struct Case
    {
        const char* what;
        QStringList titles;
        std::function<void()> change;
        std::vector<std::vector<int>> told;
    };
    // `sortRecords` gives the title order of songs 0 to `lastSong()`, and `songsSorted` reports
    // that order. For example {"C", "a", "B"} gives {2, 0, 1}, with letter case ignored.
    const auto sort = [] { songsSorted(platform::textrules::sortRecords(lyrics, fTitle, lastSong())); };
    const Case cases[] = {
        {"a song deleted", {"A", "B", "C", "D"}, [] { removeSong(1); }, {{0, gone, 1, 2}}},
        {"the last song deleted", {"A", "B", "C"}, [] { removeSong(2); }, {{0, 1, gone}}},
        {"the only song deleted", {"A"}, [] { removeSong(0); }, {{gone}}},
        {"sorted", {"C", "a", "B"}, sort, {{2, 0, 1}}},
        {"sorted, nothing moving", {"a", "B", "C"}, sort, {}},
        {"another library, titles matched letter case ignored, the first of a title with the first",
         {"Shine", "be still", "Be Still", "Gone", "BE STILL"},
         [] {
             // The titles must be read before the library is replaced, because `songsReplaced`
             // matches them against the new library.
             const QStringList before = songTitles();
             setTitles({"BE STILL", "Shine", "Other", "be still"});
             // Each new song is matched at most once, in order. Old "Shine" goes to 1, "be still"
             // to the first "BE STILL" at 0, and "Be Still" to "be still" at 3. Old "Gone" finds
             // no title, and old "BE STILL" finds both matches already taken, so both are reported
             // gone.
             songsReplaced(before);
         },
         {{1, 0, 3, gone, gone}}},
        {"another library, empty",
         {"Shine"},
         [] {
             const QStringList before = songTitles();
             setTitles({});
             songsReplaced(before);
         },
         {{gone}}},
    };
    for (const Case& c : cases) {
        setTitles(c.titles);
        MovesHooks hooks;
        c.change();
        // Each case compares every report made during its change, printing the case name on a
        // mismatch.
        EXPECT_EQ(hooks.told, c.told) << c.what;
    }
}
