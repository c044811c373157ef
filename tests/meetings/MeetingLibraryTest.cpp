#include "MeetingTestSupport.h"
#include "TypedText.h"

#include "platform/Errors.h"
#include "platformgui/Seams.h"
#include "shell/DMDisplayWindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <optional>

using namespace SVmodule;

namespace {

using MeetingLibraryTest = MeetingTest;

const QStringList kFullRows = {
    "0...Amazing Grace...G",        "1...be still...Eb",
    "2...Blessed Be Your Name...D", "3...[Intro] Chant...Dm",
    "4...Here I Am To Worship...E", "5...How Great Thou Art...Bb",
    "6...Dayspring...d#",           "7...<b>Bold</b> & Bright...C",
    "8...desert song...A",          "9...7 Days...Db",
};

} // namespace

TEST_F(MeetingLibraryTest, EachActivationListsEverySongInFullAndGivesTheKeyboardToTheSearches)
{
    meetings::meetingwindow& w = planner();
    EXPECT_EQ(w.box->rows(), kFullRows);
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Library"));

    // A change made elsewhere shows at the next activation; the heading of the last search stays.
    type(w, QStringLiteral("b"));
    lyrics(fTitle, 1) = QStringLiteral("Be Still My Soul");
    click(w.info);
    ASSERT_EQ(QApplication::focusWidget(), w.info);
    shown(w);
    EXPECT_EQ(w.box->rowCount(), 10);
    EXPECT_EQ(w.box->cell(1), QStringLiteral("1...Be Still My Soul...Eb"));
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: b"));
    EXPECT_TRUE(keysGoToTheSearches(w));

    // Brought to the front again from another window, the window keeps the keyboard itself.
    click(w.info);
    shell::SvWindow* other = shell::navigation::window(shell::WindowId::Welcome);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(keysGoToTheSearches(w));
    type(w, QStringLiteral("H"));
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: H"));
}

// A search's rows stay when the window comes back from one of the program's own dialogs (the print
// dialog of Print List, a message): the activation that follows is no new visit.
TEST_F(MeetingLibraryTest, ASearchOutlastsADialog)
{
    meetings::meetingwindow& w = planner();
    type(w, QStringLiteral("b"));
    const QStringList found = w.box->rows();
    ASSERT_LT(found.size(), kFullRows.size());
    awayForADialog(w);
    EXPECT_EQ(w.box->rows(), found);
    shown(w); // a visit from another window lists every song again
    EXPECT_EQ(w.box->rows(), kFullRows);
}

TEST_F(MeetingLibraryTest, APressOnARowThatBringsTheWindowToTheFrontStillDragsTheRow)
{
    meetings::meetingwindow& w = planner();
    leaveFront(w);
    const auto data = dragOf(w, 4, [&w] { shown(w); });
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("4...Here I Am To Worship...E"));
}

TEST_F(MeetingLibraryTest, TypedKeysSearchTheTitlesOrTheKeys)
{
    struct Case
    {
        const char* key;
        std::optional<QString> heading; // no value: the list stays as it was
        QStringList rows;
    };
    const Case cases[] = {
        {"b", "Songs starting with: b", {"1 be still", "2 Blessed Be Your Name"}},
        // A capital A to G searches the keys, letter case ignored.
        {"D", "Songs in: D", {"2 Blessed Be Your Name", "3 [Intro] Chant", "6 Dayspring", "9 7 Days"}},
        {"d", "Songs starting with: d", {"6 Dayspring", "8 desert song"}},
        {"H", "Songs starting with: H", {"4 Here I Am To Worship", "5 How Great Thou Art"}},
        {"[", "Songs starting with: [", {"3 [Intro] Chant"}},
        {"7", std::nullopt, {}},
        {"#", std::nullopt, {}},
        {"z", "Songs starting with: z", {}},
        {" ",
         "Library",
         {"0 Amazing Grace", "1 be still", "2 Blessed Be Your Name", "3 [Intro] Chant",
          "4 Here I Am To Worship", "5 How Great Thou Art", "6 Dayspring", "7 <b>Bold</b> & Bright",
          "8 desert song", "9 7 Days"}},
    };
    meetings::meetingwindow& w = planner();
    for (const Case& c : cases) {
        const QString heading = w.box->heading(0);
        const QStringList rows = w.box->rows();
        type(w, QLatin1String(c.key));
        EXPECT_EQ(w.box->heading(0), c.heading.value_or(heading)) << c.key;
        EXPECT_EQ(w.box->rows(), c.heading ? c.rows : rows) << c.key;
    }

    // A key typed while the list holds the keyboard searches as well; one typed into a field does not.
    w.box->setFocus();
    type(w, QStringLiteral("A"));
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs in: A"));
    EXPECT_EQ(w.box->rows(), QStringList({"8 desert song"}));
    click(w.info);
    type(w, QStringLiteral("b"));
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs in: A"));
    EXPECT_EQ(w.info->text(), QStringLiteral("b"));
}

// Letters typed each within about a second of the one before narrow the list; a pause starts afresh.
TEST_F(MeetingLibraryTest, LettersTypedTogetherNarrowTheList)
{
    struct Key
    {
        const char* key;
        int afterMs; // since the key before
        const char* heading;
        QStringList rows;
    };
    const Key keys[] = {
        {"b", 5000, "Songs starting with: b", {"1 be still", "2 Blessed Be Your Name"}},
        {"l", 300, "Songs starting with: bl", {"2 Blessed Be Your Name"}},
        {"h", 1500, "Songs starting with: h", {"4 Here I Am To Worship", "5 How Great Thou Art"}},
        {"o", 900, "Songs starting with: ho", {"5 How Great Thou Art"}},
        {"D", 100, "Songs in: D", {"2 Blessed Be Your Name", "3 [Intro] Chant", "6 Dayspring", "9 7 Days"}},
        {"e", 100, "Songs starting with: e", {}},
    };
    meetings::meetingwindow& w = planner();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        seams.clock->msecs += k.afterMs;
        type(w, QLatin1String(k.key));
        EXPECT_EQ(w.box->heading(0), QLatin1String(k.heading));
        EXPECT_EQ(w.box->rows(), k.rows);
    }
}

TEST_F(MeetingLibraryTest, AKeyTypedWhileTheHelpKeyIsDownShowsTheHelpViewer)
{
    meetings::meetingwindow& w = planner();
    type(w, QStringLiteral("x"));
    EXPECT_FALSE(shell::DMDisplayWindow::exists() && shell::DMDisplayWindow::get().isVisible());

    seams.keyState->down.insert(platform::mackey::Help);
    seams.clock->msecs += 5000; // a key of its own, not one typed together with the "x"
    type(w, QStringLiteral("b"));
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: b")); // the search ran too
}

TEST_F(MeetingLibraryTest, ADraggedRowFillsTheSlotWithItsSong)
{
    struct Case
    {
        const char* search; // typed first; nullptr: the list as activation fills it
        int row;
        int slot;
        QStringList shown; // title, key, comment, count
    };
    const Case cases[] = {
        {nullptr, 7, 0, {"7...<b>Bold</b> & Bright", "C", "?", "5"}},
        {nullptr, 0, 19, {"0...Amazing Grace", "G", "?", "4"}},
        {"H", 1, 10, {"5...How Great Thou Art", "Bb", "?", "7"}},
        {"D", 3, 4, {"9...7 Days", "Db", "?", "0"}},
    };
    for (const Case& c : cases) {
        meetings::meetingwindow& w = planner();
        if (c.search)
            type(w, QLatin1String(c.search));
        const auto data = dragOf(w, c.row);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text(), w.box->cell(c.row)); // the whole row goes along
        ASSERT_TRUE(dropOnto(w, w.titledisplay(c.slot), *data));
        EXPECT_EQ(slotTexts(w, c.slot), c.shown) << c.row;
        EXPECT_TRUE(w.coments(c.slot)->isEnabled());
        EXPECT_TRUE(w.sung(c.slot)->isEnabled());
        EXPECT_EQ(w.titledisplay(c.slot)->textFormat(), Qt::PlainText);
        EXPECT_FALSE(SongHasChanged);
    }
}

TEST_F(MeetingLibraryTest, ASecondDropReplacesTheSongAndKeepsTheComment)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 2, 5);
    click(w.coments(5));
    type(w, QStringLiteral("twice"));
    dragRow(w, 4, 5);
    EXPECT_EQ(slotTexts(w, 5), QStringList({"4...Here I Am To Worship", "E", "twice", "3"}));
}

TEST_F(MeetingLibraryTest, EverySongOfALargeLibraryIsPlannedAsItself)
{
    std::vector<testlib::Song> songs;
    for (int i = 0; i < 1500; ++i)
        songs.emplace_back(QStringLiteral("Song %1").arg(i),
                           i % 2 ? QStringLiteral("F") : QStringLiteral("Bbm"));
    testlib::setLibrary(songs);
    meetings::meetingwindow& w = planner();
    ASSERT_EQ(w.box->rowCount(), 1500);
    const std::pair<int, QString> cases[] = {
        {7, "7...Song 7"},          {45, "45...Song 45"},       {123, "123...Song 123"},
        {1234, "1234...Song 1234"}, {1499, "1499...Song 1499"},
    };
    int slot = 0;
    for (const auto& [song, title] : cases) {
        dragRow(w, song, slot);
        EXPECT_EQ(w.titledisplay(slot)->text(), title);
        EXPECT_EQ(w.keydisplay(slot)->text(), song % 2 ? QStringLiteral("F") : QStringLiteral("Bbm"));
        ++slot;
    }
}

TEST_F(MeetingLibraryTest, ADroppedTextIsReadForItsLeadingSongIndex)
{
    struct Case
    {
        const char* text;
        std::optional<QString> title; // no value: names no song, the slot stays as it was
    };
    const Case cases[] = {
        {"9 7 Days", "9...7 Days"}, // a row of the desk's library list
        {"  3", "3...[Intro] Chant"},
        {"abc", "0...Amazing Grace"},
        {"", "0...Amazing Grace"},
        {"10", std::nullopt},
        {"999", std::nullopt},
        {"-1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-99999999999999999999999", std::nullopt},
    };
    meetings::meetingwindow& w = planner();
    for (const Case& c : cases) {
        dragRow(w, 5, 2); // a song there first
        seams.messages->shown.clear();
        const QStringList before = slotTexts(w, 2);
        EXPECT_TRUE(dropText(w, w.titledisplay(2), QLatin1String(c.text))) << c.text;
        if (c.title) {
            EXPECT_EQ(w.titledisplay(2)->text(), *c.title) << c.text;
            EXPECT_TRUE(seams.messages->shown.isEmpty()) << c.text;
        } else {
            EXPECT_EQ(slotTexts(w, 2), before) << c.text;
            EXPECT_EQ(seams.messages->shown, QStringList({platform::kOutOfBoundsMessage})) << c.text;
        }
    }
}

TEST_F(MeetingLibraryTest, OnlySlotTitlesDoAnythingWithADrop)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 1, 3);
    const QStringList rows = w.box->rows();
    const QString caption = w.label(4)->text();

    // A slot caption and the list take the drop and change nothing; the list's own row stays.
    const auto data = dragOf(w, 2);
    EXPECT_TRUE(dropOnto(w, w.label(4), *data));
    EXPECT_TRUE(dropOnto(w, w.box->viewport(), *data));
    EXPECT_EQ(w.label(4)->text(), caption);
    EXPECT_EQ(slotTexts(w, 4), QStringList({"Drop Title Here", "?", "?", "?"}));
    EXPECT_EQ(w.box->rows(), rows);

    // The info line, the comments, the keys and the counts take no drop at all.
    for (QWidget* target : std::initializer_list<QWidget*>{w.info, w.coments(3), w.keydisplay(3), w.sung(3)})
        EXPECT_FALSE(dropOnto(w, target, *data)) << target->objectName().toStdString();
    EXPECT_EQ(w.info->text(), QStringLiteral("Type meeting info here, date, time etc."));
    EXPECT_EQ(slotTexts(w, 3), QStringList({"1...be still", "Eb", "?", "0"}));

    // A drag that carries no text is refused by the slots too.
    QMimeData noText;
    noText.setData(QStringLiteral("application/octet-stream"), "12");
    EXPECT_FALSE(dropOnto(w, w.titledisplay(5), noText));
}

// Letters of every language narrow the library list as "a" to "z" do: typed together, letter case
// ignored, accents kept; also a letter made with a dead key (´ then e), with the window or with the
// list holding the keyboard. A capital "A" to "G" still lists the songs in that key.
TEST_F(MeetingLibraryTest, LettersOfEveryLanguageNarrowTheList)
{
    testlib::setLibrary({{"\u00c9lan", "E"},                                                // 0 Élan
                         {"\u00d1and\u00fa", "D"},                                          // 1 Ñandú
                         {"Elephant", "Eb"},                                                // 2
                         {"\u03a3\u03c9\u03c4\u03ae\u03c1", "Am"},                          // 3 Σωτήρ
                         {"\u0416\u0430\u0432\u043e\u0440\u043e\u043d\u043e\u043a", "G"}}); // 4 Жаворонок
    meetings::meetingwindow& w = planner();
    const QStringList all = songRows();
    struct Key
    {
        QString typed;
        int afterMs; // since the key before
        QString heading;
        QStringList rows;
    };
    const Key keys[] = {
        {"\u00e9", 5000, "Songs starting with: \u00e9", {all[0]}},
        {"l", 300, "Songs starting with: \u00e9l", {all[0]}},
        {"\u00f1", 1500, "Songs starting with: \u00f1", {all[1]}},
        {"E", 100, "Songs in: E", {all[0], all[2]}},
        {"\u00c9", 100, "Songs starting with: \u00c9", {all[0]}},
        {"e", 100, "Songs starting with: e", {all[2]}},
        {"\u03c3", 1500, "Songs starting with: \u03c3", {all[3]}},
        {"\u03c9", 100, "Songs starting with: \u03c3\u03c9", {all[3]}},
        {"\u0436", 1500, "Songs starting with: \u0436", {all[4]}},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.typed.toStdString());
        seams.clock->msecs += k.afterMs;
        testlib::typeKeys(w, k.typed);
        EXPECT_EQ(w.box->heading(0), k.heading);
        EXPECT_EQ(w.box->rows(), k.rows);
    }

    for (QWidget* keyboard : std::initializer_list<QWidget*>{&w, w.box}) {
        SCOPED_TRACE(keyboard->objectName().toStdString());
        keyboard->setFocus();
        seams.clock->msecs += 5000;
        testlib::typeComposed(w, QStringLiteral("\u00e9"), QStringLiteral("e"));
        EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: \u00e9"));
        testlib::typeKeys(w, QStringLiteral("l"));
        EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: \u00e9l"));
        EXPECT_EQ(w.box->rows(), QStringList({all[0]}));
    }
}
