#include "Library.h"
#include "TypedText.h"
#include "WindowTest.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include "shell/DMDisplayWindow.h"
#include "songs/Songwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using namespace SVmodule;

namespace {

class SongwindowKeysTest : public WindowTest
{
protected:
    SongwindowKeysTest() { testlib::setLibrary(testlib::smallLibrary()); }
    ~SongwindowKeysTest() override {}

    // The window on show and in front, its list holding the whole library.
    static songs::Songwindow& shown()
    {
        songs::Songwindow& w = songs::Songwindow::get();
        w.popup();
        return ::shown(w);
    }

    // Where the keyboard sends a key: the control with the focus, or else the window.
    static QWidget* keyTarget(songs::Songwindow& w)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &w;
    }

    // A key pressed and let go while the song window is in front.
    void pressKey(songs::Songwindow& w, Qt::Key key, int macCode)
    {
        seams.keyState->down = {macCode};
        QTest::keyClick(keyTarget(w), key);
        seams.keyState->down.clear();
    }

    static void typeKey(songs::Songwindow& w, char c) { QTest::keyClick(keyTarget(w), c); }

    // A key whose text QTest cannot make.
    static void type(songs::Songwindow& w, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(keyTarget(w), &press);
    }

    static QString title(int song) { return lyrics(fTitle, song); }
};

struct PageKeyCase
{
    const char* name;
    Qt::Key key;
    int macCode;
};
const PageKeyCase kPageUp{"Page Up", Qt::Key_PageUp, platform::mackey::PageUp};
const PageKeyCase kPageDown{"Page Down", Qt::Key_PageDown, platform::mackey::PageDown};
const PageKeyCase kHome{"Home", Qt::Key_Home, platform::mackey::Home};
const PageKeyCase kEnd{"End", Qt::Key_End, platform::mackey::End};

} // namespace

TEST_F(SongwindowKeysTest, PageKeysStepThroughTheWholeLibrary)
{
    struct Step
    {
        PageKeyCase key;
        int from;
        int to;
    };
    const std::vector<Step> steps = {
        {kPageUp, 0, 1},   {kPageUp, 6, 7}, {kPageUp, 7, 0}, {kPageDown, 3, 2}, {kPageDown, 1, 0},
        {kPageDown, 0, 7}, {kHome, 5, 0},   {kHome, 0, 0},   {kEnd, 2, 7},      {kEnd, 7, 7},
    };
    songs::Songwindow& w = shown();
    for (const Step& s : steps) {
        clickRow(w.Titles, s.from);
        ASSERT_EQ(current, s.from);
        pressKey(w, s.key.key, s.key.macCode);
        EXPECT_EQ(current, s.to) << s.key.name << " from " << s.from;
        EXPECT_EQ(w.Titles->listIndex(), s.to) << s.key.name << " from " << s.from;
        EXPECT_EQ(w.titlefield->text(), title(s.to)) << s.key.name << " from " << s.from;
        EXPECT_EQ(w.listfield->text(), lyrics(fList, s.to));
    }
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));
}

TEST_F(SongwindowKeysTest, PageKeysInALibraryOfOneSongOrNone)
{
    testlib::setLibrary({testlib::Song("Only", "C").inList("A list").ofType("Any")});
    songs::Songwindow& w = shown();
    for (const PageKeyCase& k : {kPageUp, kPageDown, kHome, kEnd}) {
        pressKey(w, k.key, k.macCode);
        EXPECT_EQ(current, 0) << k.name;
        EXPECT_EQ(w.titlefield->text(), QStringLiteral("Only")) << k.name;
        EXPECT_EQ(w.Titles->listIndex(), 0) << k.name;
    }

    // With no song, the steps land on 0 or on the last index, -1, and the fields show nothing.
    testlib::setLibrary({});
    w.popup();
    const std::vector<std::pair<PageKeyCase, int>> steps = {
        {kPageUp, 0}, {kPageDown, -1}, {kHome, 0}, {kEnd, -1}};
    for (const auto& [k, expected] : steps) {
        pressKey(w, k.key, k.macCode);
        EXPECT_EQ(current, expected) << k.name;
        EXPECT_EQ(w.titlefield->text(), QString()) << k.name;
        EXPECT_EQ(w.LyricsField->toPlainText(), QString()) << k.name;
        EXPECT_EQ(w.Titles->rowCount(), 0);
    }
}

TEST_F(SongwindowKeysTest, PageKeyInASearchResultKeepsTheSelectionOffOtherSongs)
{
    songs::Songwindow& w = shown();
    type(w, QStringLiteral("G")); // songs 0 and 6
    ASSERT_EQ(w.Titles->rows(), QStringList({"0 Amazing Grace", "6 10,000 Reasons"}));
    clickRow(w.Titles, 0);
    ASSERT_EQ(current, 0);

    // Song 1 has no row here: the selection stays on song 0's row, and song 1 is shown.
    pressKey(w, Qt::Key_PageUp, platform::mackey::PageUp);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(w.titlefield->text(), title(1));
    EXPECT_EQ(w.Titles->listIndex(), 0);

    // Song 6 is listed on row 1, and that row is selected.
    pressKey(w, Qt::Key_End, platform::mackey::End);
    pressKey(w, Qt::Key_PageDown, platform::mackey::PageDown);
    EXPECT_EQ(current, 6);
    EXPECT_EQ(w.titlefield->text(), title(6));
    EXPECT_EQ(w.Titles->listIndex(), 1);

    // Row 0 of the list is song 0, so Home selects it; End finds no row for song 7.
    pressKey(w, Qt::Key_Home, platform::mackey::Home);
    EXPECT_EQ(w.Titles->listIndex(), 0);
    pressKey(w, Qt::Key_End, platform::mackey::End);
    EXPECT_EQ(current, 7);
    EXPECT_EQ(w.titlefield->text(), title(7));
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(w.Titles->rowCount(), 2); // the search result stays
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs in: G"));
}

TEST_F(SongwindowKeysTest, TypedKeysSearchTheTitleList)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);

    typeKey(w, 'a');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with a"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"0 Amazing Grace", "1 all hail the power"}));
    EXPECT_EQ(w.Titles->listIndex(), -1);
    EXPECT_EQ(current, 2); // a search picks no song
    EXPECT_EQ(w.titlefield->text(), title(2));

    typeKey(w, 'A');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs in: A"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"1 all hail the power", "3 ", "7 \u00c4ngel"}));

    typeKey(w, 'H');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with H"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"5 Holy Holy Holy"}));

    // Keys that are no search leave the list as it is.
    typeKey(w, '7');
    type(w, QStringLiteral("\u20ac")); // €
    typeKey(w, '{');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with H"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"5 Holy Holy Holy"}));

    typeKey(w, 'q');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with q"));
    EXPECT_EQ(w.Titles->rowCount(), 0);

    typeKey(w, ' ');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_EQ(w.Titles->cell(7), QStringLiteral("7 \u00c4ngel"));
    EXPECT_EQ(current, 2);

    // A row of a search result shows its own song.
    typeKey(w, 'b');
    clickRow(w.Titles, 0);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w.titlefield->text(), title(2));
}

TEST_F(SongwindowKeysTest, HelpKeyShowsTheHelpViewer)
{
    songs::Songwindow& w = shown();
    pressKey(w, Qt::Key_F1, platform::mackey::Help);
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
}

TEST_F(SongwindowKeysTest, WhileAListIsChosenOnlyThePageKeysAndHelpAct)
{
    songs::Songwindow& w = shown();
    w.listCM->addRow(QStringLiteral("Every song"));
    w.listCM->addRow(QStringLiteral("B list"));
    w.listCM->actions()[1]->trigger();
    ASSERT_EQ(w.Titles->rows(), QStringList()); // no type chosen yet
    w.Titles->setHeading(0, QStringLiteral("Library"));

    typeKey(w, 'a');
    typeKey(w, 'G');
    typeKey(w, ' ');
    EXPECT_EQ(w.Titles->rowCount(), 0);
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));

    current = 3;
    pressKey(w, Qt::Key_PageUp, platform::mackey::PageUp);
    EXPECT_EQ(current, 4);
    EXPECT_EQ(w.titlefield->text(), title(4));
    pressKey(w, Qt::Key_F1, platform::mackey::Help);
    EXPECT_TRUE(shell::DMDisplayWindow::exists());

    // The gate reads the caption with letter case ignored.
    w.listCM->addRow(QStringLiteral("EVERY SONG"));
    w.listCM->actions()[2]->trigger();
    typeKey(w, 'h');
    EXPECT_EQ(w.Titles->rows(), QStringList({"5 Holy Holy Holy"}));
}

TEST_F(SongwindowKeysTest, NoKeyActsWhileASongIsEdited)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    QTest::mouseClick(w.editbutt, Qt::LeftButton);
    ASSERT_TRUE(w.confirmbutt->isEnabled());
    w.titlefield->clearFocus();

    pressKey(w, Qt::Key_PageUp, platform::mackey::PageUp);
    pressKey(w, Qt::Key_End, platform::mackey::End);
    pressKey(w, Qt::Key_F1, platform::mackey::Help);
    typeKey(w, 'a');
    typeKey(w, ' ');
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w.titlefield->text(), title(2));
    EXPECT_FALSE(shell::DMDisplayWindow::exists());
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_EQ(w.Titles->listIndex(), 2);
}

TEST_F(SongwindowKeysTest, EscapePressesCloseWhileBrowsingOnly)
{
    songs::Songwindow& w = shown();
    w.editbutt_Action();
    pressKey(w, Qt::Key_Escape, platform::mackey::Escape);
    EXPECT_TRUE(w.isVisible()); // "Close" is disabled while a song is edited

    w.confirmbutt_Action();
    w.setFocus();
    pressKey(w, Qt::Key_Escape, platform::mackey::Escape);
    EXPECT_FALSE(w.isVisible());
}

// Letters typed each within about a second of the one before narrow the list to the titles that
// begin with all of them; a pause, a capital, the space bar or any other key starts afresh.
TEST_F(SongwindowKeysTest, LettersTypedTogetherNarrowTheList)
{
    testlib::setLibrary({{"Great Is Thy Faithfulness", "D"},
                         {"grace alone", "G"},
                         {"Green Hill", "C"},
                         {"Glory To God", "Gm"},
                         {"Ever Green", "E"},
                         {"Rejoice", "A"}});
    struct Key
    {
        char key;
        int afterMs; // since the key before
        const char* heading;
        QStringList rows;
    };
    const QStringList all = {"0 Great Is Thy Faithfulness",
                             "1 grace alone",
                             "2 Green Hill",
                             "3 Glory To God",
                             "4 Ever Green",
                             "5 Rejoice"};
    const Key keys[] = {
        {'g', 5000, "Songs beginning with g", all.mid(0, 4)},
        {'r', 300, "Songs beginning with gr", all.mid(0, 3)},
        {'e', 900, "Songs beginning with gre", {all[0], all[2]}},
        {'a', 400, "Songs beginning with grea", {all[0]}},
        {'e', 1500, "Songs beginning with e", {all[4]}}, // after a pause
        {'G', 100, "Songs in: G", {all[1], all[3]}},
        {'r', 100, "Songs beginning with r", {all[5]}}, // after a capital
        {'e', 100, "Songs beginning with re", {all[5]}},
        {' ', 100, "Library", all},
        {'g', 100, "Songs beginning with g", all.mid(0, 4)}, // after the space bar
        {'7', 100, "Songs beginning with g", all.mid(0, 4)}, // no search, and the letters end
        {'r', 100, "Songs beginning with r", {all[5]}},
    };
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(1, k.key));
        seams.clock->msecs += k.afterMs;
        typeKey(w, k.key);
        EXPECT_EQ(w.Titles->heading(0), QLatin1String(k.heading));
        EXPECT_EQ(w.Titles->rows(), k.rows);
    }
    EXPECT_EQ(current, 2); // a search picks no song
    EXPECT_EQ(w.titlefield->text(), title(2));
}

// Letters of every language narrow the list as "a" to "z" do: typed together, letter case ignored,
// accents kept; a capital "A" to "G" still lists the songs in that key, any other capital searches
// by itself.
TEST_F(SongwindowKeysTest, LettersOfEveryLanguageNarrowTheList)
{
    testlib::setLibrary({{"\u00c9lan", "E"},                                              // 0 Élan
                         {"\u00d1and\u00fa", "D"},                                        // 1 Ñandú
                         {"Elephant", "Eb"},                                              // 2
                         {"Stra\u00dfe Der Freude", "G"},                                 // 3 Straße
                         {"\u00d6l Auf Mein Haupt", "C"},                                 // 4 Öl
                         {"\u03a3\u03c9\u03c4\u03ae\u03c1", "Am"},                        // 5 Σωτήρ
                         {"\u0416\u0430\u0432\u043e\u0440\u043e\u043d\u043e\u043a", "G"}, // 6 Жаворонок
                         {"Stille Nacht", "Bb"},                                          // 7
                         {"\U00010400 Deseret", "C"}}); // 8, a capital beyond 16 bits
    struct Key
    {
        QString typed;
        int afterMs; // since the key before
        QString heading;
        QStringList rows;
    };
    const QStringList all = songRows();
    const Key keys[] = {
        {"\u00e9", 5000, "Songs beginning with \u00e9", {all[0]}},
        {"l", 300, "Songs beginning with \u00e9l", {all[0]}},
        {"\u00f1", 1500, "Songs beginning with \u00f1", {all[1]}},
        {"a", 300, "Songs beginning with \u00f1a", {all[1]}},
        {"E", 100, "Songs in: E", {all[0], all[2]}},
        {"\u00c9", 100, "Songs beginning with \u00c9", {all[0]}},
        {"e", 100, "Songs beginning with e", {all[2]}}, // "e" is not "é"
        {"s", 1500, "Songs beginning with s", {all[3], all[7]}},
        {"t", 100, "Songs beginning with st", {all[3], all[7]}},
        {"r", 100, "Songs beginning with str", {all[3]}},
        {"a", 100, "Songs beginning with stra", {all[3]}},
        {"\u00df", 100, "Songs beginning with stra\u00df", {all[3]}},
        {"\u00f6", 1500, "Songs beginning with \u00f6", {all[4]}},
        {"\u03c3", 1500, "Songs beginning with \u03c3", {all[5]}},
        {"\u03c9", 100, "Songs beginning with \u03c3\u03c9", {all[5]}},
        {"\u0436", 1500, "Songs beginning with \u0436", {all[6]}},
        {"\u0430", 100, "Songs beginning with \u0436\u0430", {all[6]}},
        {"\u0416", 100, "Songs beginning with \u0416", {all[6]}},
        {" ", 100, "Library", all},
    };
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 7);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.typed.toStdString());
        seams.clock->msecs += k.afterMs;
        testlib::typeKeys(w, k.typed);
        EXPECT_EQ(w.Titles->heading(0), k.heading);
        EXPECT_EQ(w.Titles->rows(), k.rows);
    }
    EXPECT_EQ(current, 7); // a search picks no song
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Stille Nacht"));

    // The list clicked into passes on a letter written with two UTF-16 units as well.
    QWidget* rows = w.Titles->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(10, rows->height() - 5));
    ASSERT_EQ(QApplication::focusWidget(), w.Titles);
    testlib::typeKeys(w, QStringLiteral("\U00010428"));
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with \U00010428"));
    EXPECT_EQ(w.Titles->rows(), QStringList({all[8]}));
}

// A letter made with a dead key (´ then e) narrows the list too, wherever the keyboard is while
// browsing: with the window, with the list clicked into, with a field that cannot be edited then;
// while a song is edited it goes into the field.
TEST_F(SongwindowKeysTest, LettersMadeWithADeadKeyNarrowTheList)
{
    testlib::setLibrary({{"\u00c9lan", "E"}, {"Elephant", "Eb"}, {"Eternal", "C"}});
    songs::Songwindow& w = shown();
    const QStringList all = songRows();
    struct Place
    {
        const char* name;
        std::function<QWidget*()> keyboard; // puts the keyboard there; where it then is
    };
    const Place places[] = {
        {"the window", [&]() -> QWidget* { return nullptr; }},
        {"the title list",
         [&]() -> QWidget* {
             QWidget* rows = w.Titles->viewport();
             QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(10, rows->height() - 5));
             return w.Titles;
         }},
        {"the lyrics field",
         [&]() -> QWidget* {
             QTest::mouseClick(w.LyricsField->viewport(), Qt::LeftButton);
             return w.LyricsField;
         }},
        {"the report",
         [&]() -> QWidget* {
             QTest::mouseClick(w.Report->viewport(), Qt::LeftButton);
             return w.Report;
         }},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        testlib::typeKeys(w, QStringLiteral(" "));
        seams.clock->msecs += 5000;
        const QWidget* keyboard = p.keyboard();
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == keyboard || (!keyboard && focus == &w))
            << (focus ? focus->objectName().toStdString() : "");
        testlib::typeComposed(w, QStringLiteral("\u00e9"), QStringLiteral("e"));
        EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with \u00e9"));
        EXPECT_EQ(w.Titles->rows(), QStringList({all[0]}));
        testlib::typeKeys(w, QStringLiteral("l"));
        EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with \u00e9l"));
        EXPECT_EQ(w.Titles->rows(), QStringList({all[0]}));
        EXPECT_EQ(current, 0);
        w.removeFocusFromControls(); // the keyboard back with the window
    }

    // While a song is edited the letter goes into the field with the keyboard, and searches nothing.
    testlib::typeKeys(w, QStringLiteral(" "));
    clickRow(w.Titles, 1);
    QTest::mouseClick(w.editbutt, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.titlefield);
    w.titlefield->end(false);
    testlib::typeComposed(w, QStringLiteral("\u00e9"), QStringLiteral("e"));
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Elephant\u00e9"));
    EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("Elephant\u00e9"));
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));
    EXPECT_EQ(w.Titles->rows(), all);
}

// A click on the title list below its rows leaves the keyboard with the list: letters typed then
// search all the same, and pick no song.
TEST_F(SongwindowKeysTest, LettersTypedWhileTheListHasTheKeyboardSearchAsWell)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    QWidget* rows = w.Titles->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(10, rows->height() - 5));
    ASSERT_EQ(QApplication::focusWidget(), w.Titles);
    typeKey(w, 'h');
    typeKey(w, 'o');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with ho"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"5 Holy Holy Holy"}));
    typeKey(w, ' ');
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Library"));
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w.titlefield->text(), title(2));
}
