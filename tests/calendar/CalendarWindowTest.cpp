/*
 * Tests the calendar window: its layout, the month each activation shows, and how typing,
 * shift-clicks, Edit menu items, keys and buttons change the entries in SVmodule::calendar and the
 * calhaschanged flag. They also check when that flag leads to calendar.svd being written. The
 * first two tests use the WindowTest fixture and get() directly; the rest use CalendarTest, whose
 * window() gives the window on show. Entries are addressed as calendar(day index, month index),
 * both from zero. The file is read back through stored, storedEntries and readFile, and leaving
 * the window with leaveFront or closing it is what saves a marked change.
 */
#include "WindowTest.h"

#include "calendar/cwindow.h"
#include "store/SVmodule.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

// Exit hides the calendar, and navigation then shows the welcome window.
TEST_F(WindowTest, TheCalendarExitGoesBackToTheWelcomeWindow)
{
    calendar::cwindow& c = calendar::cwindow::get();
    c.show();
    click(c.exitbutt);
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(WindowTest, SaveFileOnTheCalendarWritesTheCalendar)
{
    calendar::cwindow& c = calendar::cwindow::get();
    // Called first so that FileSave's enabled state is the one the window itself sets.
    c.updateMenuItems();
    ASSERT_NE(c.menuItem(QStringLiteral("FileSave")), nullptr);
    EXPECT_TRUE(c.menuItem(QStringLiteral("FileSave"))->isEnabled());
    SVmodule::calendar(0, 0) = QStringLiteral("New year");
    c.chooseMenuItem(QStringLiteral("FileSave"));
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("calendar.svd"))));
}

#include "CalendarTest.h"

#include "platform/Errors.h"
#include "shell/DMDisplayWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>

using namespace SVmodule;

TEST_F(CalendarTest, TheWindowAsBuilt)
{
    calendar::cwindow& c = window();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Selvane - Calendar"));
    // The central widget is 792 × 543, and the window stands at y 46.
    EXPECT_EQ(c.centralWidget()->size(), QSize(792, 543));
    EXPECT_EQ(c.minimumSize(), QSize(64, 64));
    EXPECT_EQ(c.y(), 46);
    EXPECT_NE(c.menuItem(QStringLiteral("FileSave")), nullptr); // the main bar
    EXPECT_NE(c.menuItem(QStringLiteral("EditCut")), nullptr);

    EXPECT_EQ(menuRows(c.month), kMonthNames);
    EXPECT_EQ(c.month->geometry(), QRect(34, 14, 156, 20));

    // Each row gives the object name, geometry and caption; the four navigation buttons also
    // expect font "times" at 12.
    const std::vector<ExpectedControl> controls = {
        {{c.printbutt(0), "printbutt_0"}, {520, 14, 90, 20}, "Print Month"},
        {{c.printbutt(1), "printbutt_1"}, {660, 14, 90, 20}, "Print Year"},
        {{c.loadbakbutt, "loadbakbutt"}, {431, 457, 104, 20}, "Load bakup"},
        {{c.savebutt, "savebutt"}, {571, 457, 69, 20}, "Save"},
        {{c.exitbutt, "exitbutt"}, {712, 457, 69, 20}, "Exit"},
        {{c.delbutt(0), "delbutt_0"}, {36, 503, 109, 20}, "Deletet Month"},
        {{c.delbutt(1), "delbutt_1"}, {163, 503, 100, 20}, "Deletet Year"},
        {{c.personelbutt, "personelbutt"}, {520, 502, 45, 22}, "&P", "times", 12},
        {{c.songbutt, "songbutt"}, {581, 502, 45, 22}, "&S", "times", 12},
        {{c.rotabutt, "rotabutt"}, {643, 502, 45, 22}, "&R", "times", 12},
        {{c.meetingbutt, "meetingbutt"}, {705, 502, 45, 22}, "&M", "times", 12},
    };
    expectControls(c, controls);
    EXPECT_TRUE(c.exitbutt->isDefault());

    // Days 1 to 16 down the left, 17 to 31 down the right, each number a point below its field.
    const struct
    {
        int day;
        QRect field;
        QRect label;
    } days[] = {
        {1, {36, 46, 350, 22}, {6, 47, 20, 20}},
        {16, {36, 436, 350, 22}, {6, 437, 20, 20}},
        {17, {431, 46, 350, 22}, {402, 47, 20, 20}},
        {31, {431, 410, 350, 22}, {402, 411, 20, 20}},
    };
    for (const auto& d : days) {
        // Day d uses field d − 1. Fields are 26 points apart, so day 16 is at 46 + 15 × 26 = 436
        // and day 31 at 46 + 14 × 26 = 410. Each label sits 30 points left of its field and 1
        // point lower.
        EXPECT_EQ(c.textfield(d.day - 1)->geometry(), d.field) << d.day;
        EXPECT_EQ(c.label(d.day - 1)->geometry(), d.label) << d.day;
    }
    for (int d = 0; d < 31; ++d) {
        QLineEdit* f = c.textfield(d);
        EXPECT_EQ(f->objectName(), QStringLiteral("textfield_%1").arg(d));
        EXPECT_FALSE(f->isReadOnly());
        EXPECT_EQ(f->font().pixelSize(), 12);
        EXPECT_EQ(f->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(f->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(c.label(d)->objectName(), QStringLiteral("label_%1").arg(d));
        EXPECT_EQ(c.label(d)->text(), QString::number(d + 1));
    }
    // Field indexes run 0–30 and delete buttons 0–1; anything beyond throws OutOfBoundsError.
    EXPECT_THROW(c.textfield(31), platform::OutOfBoundsError);
    EXPECT_THROW(c.delbutt(2), platform::OutOfBoundsError);
}

TEST_F(CalendarTest, EveryActivationShowsTheCurrentMonthWithAll31Days)
{
    loadFixture();
    calendar::cwindow& c = window();
    EXPECT_EQ(c.month->currentText(), QStringLiteral("February"));
    EXPECT_EQ(c.textfield(1)->text(), QStringLiteral("Feb 2"));
    // Every field is filled from the store, even for days the month does not have.
    EXPECT_EQ(c.textfield(29)->text(), QStringLiteral("Feb 30")); // a day February lacks
    EXPECT_EQ(c.textfield(0)->text(), QString());

    // Changing the popup refills the fields at once.
    c.month->setCurrentIndex(0); // January chosen in the popup
    EXPECT_EQ(c.textfield(0)->text(), QStringLiteral("New Year"));
    EXPECT_EQ(c.textfield(1)->text(), QString());
    c.month->setCurrentIndex(11);
    EXPECT_EQ(c.textfield(30)->text(), QStringLiteral("Dec 31"));

    // Away to another window and back: the current month again.
    leaveFront(c);
    shown(c);
    // A new activation resets the popup to February's index, 1, whatever was chosen before.
    EXPECT_EQ(c.month->currentIndex(), 1);
    EXPECT_EQ(c.textfield(1)->text(), QStringLiteral("Feb 2"));

    // Showing entries is no change of the diary.
    EXPECT_FALSE(calhaschanged);
    // Showing entries creates no ".unreadable" copy and leaves calendar.svd byte for byte as the
    // fixture's.
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("calendar.svd.unreadable"))));
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), fixtureBytes(QStringLiteral("calendar.svd")));
}

TEST_F(CalendarTest, TypingInDaysAcrossMonthsStoresAtOnceAndLeavingTheWindowWritesTheFile)
{
    loadFixture();
    calendar::cwindow& c = window();
    QTest::mouseClick(c.textfield(2), Qt::LeftButton);
    QTest::keyClicks(c.textfield(2), QStringLiteral("Choir"));
    // A keystroke stores the field's text straight into the diary and marks it changed.
    EXPECT_EQ(SVmodule::calendar(2, 1), QStringLiteral("Choir"));
    EXPECT_TRUE(calhaschanged);

    c.month->setCurrentIndex(11);
    // Moves the caret to the end so the typed text appends to "Dec 31".
    c.textfield(30)->end(false);
    QTest::keyClicks(c.textfield(30), QStringLiteral(" carols"));
    EXPECT_EQ(SVmodule::calendar(30, 11), QStringLiteral("Dec 31 carols"));
    c.month->setCurrentIndex(1);
    EXPECT_EQ(c.textfield(2)->text(), QStringLiteral("Choir"));

    leaveFront(c);
    EXPECT_FALSE(calhaschanged);
    const QStringList file = storedEntries(QStringLiteral("calendar.svd"));
    // The file holds entries in day-major order, at index day × 12 + month: the 3rd of February is
    // 25 and the 31st of December is 371.
    EXPECT_EQ(file.value(2 * 12 + 1), QStringLiteral("Choir"));
    EXPECT_EQ(file.value(30 * 12 + 11), QStringLiteral("Dec 31 carols"));
    EXPECT_EQ(file.value(0), QStringLiteral("New Year"));

    // Leaving again with nothing changed writes nothing.
    QFile::remove(appPath(QStringLiteral("calendar.svd")));
    // The earlier leave cleared calhaschanged, so this leave has nothing to write.
    leaveFront(shown(c));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("calendar.svd"))));
}

// Any key pressed in a day marks the diary, even an arrow that changes no text; a modifier pressed
// alone does not.
TEST_F(CalendarTest, AnyKeyTypedInADayMarksTheDiaryChanged)
{
    const struct
    {
        const char* what;
        Qt::Key key;
        bool marks;
    } cases[] = {
        {"a letter", Qt::Key_A, true},
        {"an arrow that changes nothing", Qt::Key_Left, true},
        {"Shift alone", Qt::Key_Shift, false},
    };
    calendar::cwindow& c = window();
    for (const auto& k : cases) {
        // Cleared before each key so each case shows only its own effect.
        calhaschanged = false;
        QTest::keyClick(c.textfield(4), k.key);
        EXPECT_EQ(calhaschanged, k.marks) << k.what;
    }
}

TEST_F(CalendarTest, AShiftClickEmptiesADay)
{
    const struct
    {
        const char* what;
        QString entry;
        bool shift;
        QString after;
        bool marks;
    } cases[] = {
        {"Shift-click on a filled day", "Feb 2", true, "", true},
        {"Shift-click on an empty day", "", true, "", false},
        {"plain click", "Feb 2", false, "Feb 2", false},
    };
    for (const auto& k : cases) {
        // The entry is assigned before window() is called, so the field on show holds it.
        SVmodule::calendar(1, 1) = k.entry;
        calhaschanged = false;
        calendar::cwindow& c = window();
        if (k.shift)
            shiftClick(c.textfield(1));
        else
            click(c.textfield(1));
        EXPECT_EQ(c.textfield(1)->text(), k.after) << k.what;
        EXPECT_EQ(SVmodule::calendar(1, 1), k.after) << k.what;
        EXPECT_EQ(calhaschanged, k.marks) << k.what;
        // The field has focus after both kinds of click.
        EXPECT_TRUE(c.textfield(1)->hasFocus()) << k.what; // the caret is in the day
    }
    // The emptied day reaches the file when the window is left.
    SVmodule::calendar(1, 1) = QStringLiteral("Feb 2");
    calhaschanged = false;
    calendar::cwindow& c = window();
    shiftClick(c.textfield(1));
    leaveFront(c);
    // Once the window is left, the emptied day is stored as an empty entry.
    EXPECT_EQ(stored(QStringLiteral("calendar.svd"), 1, 1), QString());
}

TEST_F(CalendarTest, EditMenuChangesOfADayMarkTheDiaryChanged)
{
    const struct
    {
        const char* item;
        QString after;
    } cases[] = {
        {"EditCut", ""},
        {"EditClear", ""},
        {"EditPaste", "Harvest supper"},
    };
    for (const auto& k : cases) {
        SVmodule::calendar(9, 1) = QStringLiteral("Elders");
        calhaschanged = false;
        calendar::cwindow& c = window();
        QApplication::clipboard()->setText(QStringLiteral("Harvest supper"));
        c.textfield(9)->setFocus();
        // Selecting all makes Cut and Clear empty the day, and makes Paste replace "Elders" with
        // the clipboard text.
        c.textfield(9)->selectAll();
        c.chooseMenuItem(QLatin1String(k.item));
        EXPECT_EQ(c.textfield(9)->text(), k.after) << k.item;
        EXPECT_EQ(SVmodule::calendar(9, 1), k.after) << k.item;
        EXPECT_TRUE(calhaschanged) << k.item;
    }
}

// The month keys are read from seams.keyState->down, not from the key event. Page Up moves forward
// and stops at December, Page Down moves back and stops at January, and Home and End jump to the
// ends. With Page Down and End both down, 5 goes to 11, not 4.
TEST_F(CalendarTest, MonthKeysStepThroughTheMonths)
{
    loadFixture();
    const struct
    {
        const char* what;
        int from;
        std::set<int> keys;
        int to;
    } cases[] = {
        {"Page Up", 1, {platform::mackey::PageUp}, 2},
        {"Page Up on December", 11, {platform::mackey::PageUp}, 11},
        {"Page Down", 1, {platform::mackey::PageDown}, 0},
        {"Page Down on January", 0, {platform::mackey::PageDown}, 0},
        {"Home", 6, {platform::mackey::Home}, 0},
        {"End", 6, {platform::mackey::End}, 11},
        {"Page Down, then End", 5, {platform::mackey::PageDown, platform::mackey::End}, 11},
    };
    calendar::cwindow& c = window();
    for (const auto& k : cases) {
        c.month->setCurrentIndex(k.from);
        // A field that differs from its entry shows whether the month is shown afresh.
        const QString entry = SVmodule::calendar(0, k.from);
        // setText may store into the diary as typing does, so the entry saved just before is put
        // back; only the field then differs from its entry.
        c.textfield(0)->setText(QStringLiteral("stale"));
        SVmodule::calendar(0, k.from) = entry;
        seams.keyState->down = k.keys;
        QTest::keyClick(&c, Qt::Key_F35); // the key typed is not looked at
        seams.keyState->down.clear();
        EXPECT_EQ(c.month->currentIndex(), k.to) << k.what;
        // "stale" is gone even where the month stays the same (December to December), which shows
        // the fields were refilled.
        EXPECT_EQ(c.textfield(0)->text(), SVmodule::calendar(0, k.to)) << k.what;
    }

    // From a day field and from the popup as well.
    for (QWidget* focus : {static_cast<QWidget*>(c.textfield(20)), static_cast<QWidget*>(c.month)}) {
        c.month->setCurrentIndex(3);
        seams.keyState->down = {platform::mackey::PageUp};
        QTest::keyClick(focus, Qt::Key_PageUp);
        seams.keyState->down.clear();
        EXPECT_EQ(c.month->currentIndex(), 4) << focus->objectName().toStdString();
    }
}

TEST_F(CalendarTest, TheHelpKeyShowsTheHelpViewer)
{
    calendar::cwindow& c = window();
    // The Help key opens the help viewer without a modal session and leaves the calendar on show.
    seams.keyState->down = {platform::mackey::Help};
    QTest::keyClick(c.textfield(3), Qt::Key_F1);
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
    EXPECT_TRUE(c.isVisible());
}

TEST_F(CalendarTest, ReturnAndEscapePressExit)
{
    // Return, Enter and Escape in a day field act as Exit.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        calendar::cwindow& c = window();
        QTest::keyClick(c.textfield(7), key);
        EXPECT_FALSE(c.isVisible()) << key;
        EXPECT_TRUE(onShow(shell::WindowId::Welcome)) << key;
        // Hides the welcome window so the next key's onShow check starts afresh.
        shell::navigation::hide(shell::WindowId::Welcome);
    }
}

TEST_F(CalendarTest, TheNavigationButtonsLeadToTheirWindows)
{
    calendar::cwindow& c = calendar::cwindow::get();
    const std::pair<QPushButton*, shell::WindowId> cases[] = {
        {c.personelbutt, shell::WindowId::Members}, {c.songbutt, shell::WindowId::Songs},
        {c.rotabutt, shell::WindowId::Rota},        {c.meetingbutt, shell::WindowId::Meetings},
        {c.exitbutt, shell::WindowId::Welcome},
    };
    for (const auto& [button, target] : cases) {
        // Shows the calendar again before each button, since the previous click hid it.
        window();
        click(button);
        EXPECT_FALSE(c.isVisible()) << button->objectName().toStdString();
        EXPECT_TRUE(onShow(target)) << button->objectName().toStdString();
        shell::navigation::hide(target);
    }
}

// The backup is written on the press when Option is held, and the calendar file only on a release
// over the button. That is why an Option-press released off the button writes just
// calendarbak.svd.
TEST_F(CalendarTest, SaveWritesTheCalendarAndWithOptionTheBackupFirst)
{
    const QString file = QStringLiteral("calendar.svd");
    const QString backup = QStringLiteral("calendarbak.svd");
    const struct
    {
        const char* what;
        bool option;
        bool releasedOnButton;
        bool fileWritten;
        bool backupWritten;
    } cases[] = {
        {"plain click", false, true, true, false},
        {"Option-click", true, true, true, true},
        {"Option-press released off the button", true, false, false, true},
    };
    for (const auto& k : cases) {
        QFile::remove(appPath(file));
        QFile::remove(appPath(backup));
        calendar::cwindow& c = window();
        QTest::keyClicks(c.textfield(5), QStringLiteral("x"));
        ASSERT_TRUE(calhaschanged);
        // Option is set in the key-state seam as well as in the event's Alt modifier, and both are
        // reset afterwards.
        seams.keyState->option = k.option;
        const Qt::KeyboardModifiers mods = k.option ? Qt::AltModifier : Qt::NoModifier;
        QTest::mousePress(c.savebutt, Qt::LeftButton, mods);
        QTest::mouseRelease(c.savebutt, Qt::LeftButton, mods,
                            k.releasedOnButton ? QPoint(5, 5) : QPoint(-40, -40));
        seams.keyState->option = false;
        EXPECT_EQ(QFile::exists(appPath(file)), k.fileWritten) << k.what;
        EXPECT_EQ(QFile::exists(appPath(backup)), k.backupWritten) << k.what;
        if (k.backupWritten) {
            EXPECT_EQ(stored(backup, 5, 1), SVmodule::calendar(5, 1)) << k.what;
        }
        // Until the calendar file is written the diary stays marked, so leaving writes it.
        EXPECT_EQ(calhaschanged, !k.fileWritten) << k.what;
        leaveFront(c);
        // Leaving writes the file in every case, including a save that was never released over the
        // button.
        EXPECT_EQ(stored(file, 5, 1), SVmodule::calendar(5, 1)) << k.what;
    }
    // A save with nothing marked writes all the same.
    QFile::remove(appPath(file));
    click(window().savebutt);
    EXPECT_TRUE(QFile::exists(appPath(file)));
}

TEST_F(CalendarTest, LoadBakupRestoresTheBackupAndMarksTheDiaryChanged)
{
    loadFixture();
    calendar::cwindow& c = window();
    QTest::keyClicks(c.textfield(1), QStringLiteral(" moved"));
    leaveFront(c);
    ASSERT_EQ(stored(QStringLiteral("calendar.svd"), 1, 1), QStringLiteral("Feb 2 moved"));

    // Without a backup nothing is restored and nothing said.
    click(c.loadbakbutt);
    EXPECT_EQ(c.textfield(1)->text(), QStringLiteral("Feb 2 moved"));
    EXPECT_FALSE(calhaschanged);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);

    // With one, no question; the restored notes are shown and reach the calendar file when the
    // window is closed.
    copyFixture(QStringLiteral("calendar.svd"), QStringLiteral("calendarbak.svd"));
    click(c.loadbakbutt);
    // The backup is loaded without asking a confirmation question.
    EXPECT_TRUE(seams.confirmation->questions.isEmpty());
    EXPECT_EQ(c.textfield(1)->text(), QStringLiteral("Feb 2"));
    EXPECT_TRUE(calhaschanged);
    // The close box saves the marked restore, so the file again equals the fixture.
    c.close();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), fixtureBytes(QStringLiteral("calendar.svd")));
}

// A plain click on a delete button beeps once and shows "Please Alt click for this function". An
// Option-click deletes without a question: Month empties February's days, and Year empties every
// month.
TEST_F(CalendarTest, DeletingActsOnlyOnAnOptionClick)
{
    const struct
    {
        const char* what;
        int button;
        bool option;
        bool februaryEmptied;
        bool othersEmptied;
    } cases[] = {
        {"plain click on Deletet Month", 0, false, false, false},
        {"plain click on Deletet Year", 1, false, false, false},
        {"Option-click on Deletet Month", 0, true, true, false},
        {"Option-click on Deletet Year", 1, true, true, true},
    };
    for (const auto& k : cases) {
        // The fixture and the message counters are reset for each case, so every case starts from
        // the same entries.
        loadFixture();
        calhaschanged = false;
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        calendar::cwindow& c = window();
        if (k.option)
            optionClick(c.delbutt(k.button));
        else
            click(c.delbutt(k.button));
        EXPECT_EQ(SVmodule::calendar(1, 1).isEmpty(), k.februaryEmptied) << k.what;
        EXPECT_EQ(SVmodule::calendar(29, 1).isEmpty(), k.februaryEmptied) << k.what;
        EXPECT_EQ(c.textfield(1)->text().isEmpty(), k.februaryEmptied) << k.what;
        EXPECT_EQ(SVmodule::calendar(0, 0).isEmpty(), k.othersEmptied) << k.what;
        EXPECT_EQ(SVmodule::calendar(30, 11).isEmpty(), k.othersEmptied) << k.what;
        EXPECT_EQ(calhaschanged, k.option) << k.what;
        EXPECT_TRUE(seams.confirmation->questions.isEmpty()) << k.what;
        const QStringList said = k.option ? QStringList() : QStringList{"Please Alt click for this function"};
        EXPECT_EQ(seams.messages->shown, said) << k.what;
        EXPECT_EQ(seams.messages->beeps, k.option ? 0 : 1) << k.what;
    }
    // The emptied year reaches the file when the window is left.
    leaveFront(window());
    // After the last case deleted the year, leaving writes all 372 entries (31 days × 12 months)
    // as 372 zero bytes.
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), QByteArray(372, '\0'));
}

// The window comes back to the front when a message of its own is closed: that is no coming back
// from elsewhere, and the month chosen stays on show. Coming back from another window shows the
// current month again.
TEST_F(CalendarTest, ClosingItsOwnMessageKeepsTheMonthChosen)
{
    loadFixture();
    calendar::cwindow& c = window();
    c.month->setCurrentIndex(11);
    // The message box is put in front of the calendar while it is shown. The following shown(c) is
    // therefore the return from the calendar's own message.
    seams.messages->onShow = messageBoxInFrontOf(c);
    click(c.delbutt(0));
    seams.messages->onShow = nullptr;
    shown(c);
    EXPECT_EQ(seams.messages->shown, QStringList({"Please Alt click for this function"}));
    EXPECT_EQ(c.month->currentIndex(), 11);
    EXPECT_EQ(c.textfield(30)->text(), QStringLiteral("Dec 31"));

    shown(c); // from another window
    EXPECT_EQ(c.month->currentIndex(), 1);
}

TEST_F(CalendarTest, TheCloseBoxHidesTheWindowAndSavesAMarkedChange)
{
    // The close box hides the window rather than destroying it, writes the file only when the
    // diary is marked, and clears the mark either way.
    for (const bool marked : {false, true}) {
        QFile::remove(appPath(QStringLiteral("calendar.svd")));
        calendar::cwindow& c = window();
        calhaschanged = marked;
        c.close();
        EXPECT_TRUE(calendar::cwindow::exists());
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(QFile::exists(appPath(QStringLiteral("calendar.svd"))), marked);
        EXPECT_FALSE(calhaschanged);
    }
}

// A day takes no more than the calendar file keeps of it: what the field shows is what is written.
TEST_F(CalendarTest, ALongDayIsCutAt255BytesOnACharacterBoundaryWhenPasted)
{
    // The limit is 255 UTF-8 bytes, cut before a partial character. é is 2 bytes, so 127 × 2 = 254
    // and 128 would be 256. "ab" plus € at 3 bytes gives 2 + 84 × 3 = 254. The emoji is 4 bytes,
    // so 63 × 4 = 252.
    const struct
    {
        const char* what;
        QString typed;
        QString written;
    } cases[] = {
        {"one byte each", QString(300, QChar('a')), QString(255, QChar('a'))},
        {"two bytes each", QString(130, QChar(0xE9)), QString(127, QChar(0xE9))},
        {"three bytes after two", QStringLiteral("ab") + QString(85, QChar(0x20AC)),
         QStringLiteral("ab") + QString(84, QChar(0x20AC))},
        {"four bytes each", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70),
         QString::fromUtf8("\xF0\x9F\x98\x80").repeated(63)},
    };
    for (const auto& k : cases) {
        calendar::cwindow& c = window();
        QApplication::clipboard()->setText(k.typed);
        c.textfield(12)->setFocus();
        c.textfield(12)->selectAll();
        c.chooseMenuItem(QStringLiteral("EditPaste"));
        EXPECT_EQ(c.textfield(12)->text(), k.written) << k.what;
        ASSERT_EQ(SVmodule::calendar(12, 1), k.written) << k.what;
        click(c.savebutt);
        EXPECT_EQ(stored(QStringLiteral("calendar.svd"), 12, 1), k.written) << k.what;
        // Reading the file back checks that the written entry survives the round trip unchanged.
        loadcalendar();
        EXPECT_EQ(SVmodule::calendar(12, 1), k.written) << k.what;
    }
}
