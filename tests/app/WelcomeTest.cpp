/*
 * Tests of the welcome window drive the program's real singleton windows through the ProgramTest
 * fixture, whose seams record shown messages, opened web addresses and asked questions, and supply
 * held keys and page-setup results. The layout tests compare geometry, fonts and colours with
 * fixed numbers; kLaunchers ties each launcher label's object name to its caption, its left edge
 * and the window its click must show. The behaviour tests send enter, leave, mouse and key events
 * and then read back visibility, colours, menu states and the seams' records. Tests that read
 * app.settings or route menu choices build an app::App on the stack first.
 */
#include "LabelCheck.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/Quit.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platformgui/Fonts.h"
#include "projector/Pjwindow.h"
#include "shell/DMDisplayWindow.h"
#include "shell/FittedLabel.h"
#include "shell/StaticTextButton.h"
#include "shell/Widgets.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {
// Adds helpers that deliver hover events straight to a widget, so no real pointer has to move.
class WelcomeTest : public ProgramTest
{
protected:
    static void enter(QWidget* w)
    {
        // Local, window and screen positions are all (2,2), a point inside every box these tests
        // hover.
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // sendEvent delivers the event before it returns, so a colour or underline can be checked
        // on the very next line.
        QCoreApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
};

// One row per launcher: the object name that control() finds it by, its caption, the x of its 100
// by 20 box on the row at y 307, and the window its click must show.
struct Launcher
{
    const char* name;
    const char* caption;
    int left;
    // A function rather than a pointer, so the window's get() runs only when asked, after
    // destroyAllWindows may have replaced it.
    std::function<QWidget*()> target;
};

// Left edges step by 103, a 100-pixel box and a 3-pixel gap: 88, 191, 294, 397, 500, 603.
const Launcher kLaunchers[] = {
    {"personel", "Members", 88, [] { return static_cast<QWidget*>(&team::personelwindow::get()); }},
    {"rota", "Rotas", 191, [] { return static_cast<QWidget*>(&team::RotaWindow::get()); }},
    {"songs", "Songs", 294, [] { return static_cast<QWidget*>(&songs::Songwindow::get()); }},
    {"meeting", "Meetings", 397, [] { return static_cast<QWidget*>(&meetings::meetingwindow::get()); }},
    {"calendar", "Calendar", 500, [] { return static_cast<QWidget*>(&calendar::cwindow::get()); }},
    {"StaticText7", "Projector", 603, [] { return static_cast<QWidget*>(&projector::Pjwindow::get()); }},
};
} // namespace

TEST_F(WelcomeTest, TheWindowAsBuilt)
{
    app::mainwindow& w = app::mainwindow::get();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Welcome to Selvane"));
    EXPECT_EQ(w.centralWidget()->size(), QSize(791, 553));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.y(), 42);
    EXPECT_EQ(w.myname->text(), QStringLiteral("?"));
    EXPECT_EQ(w.mychurch->text(), QStringLiteral("?"));
    EXPECT_EQ(w.StaticText1->text(), QStringLiteral("Selvane"));
    EXPECT_EQ(w.StaticText1->font().pixelSize(), 48);
    EXPECT_EQ(shell::widgets::textColour(w.StaticText2), QColor(0, 1, 1));
    EXPECT_EQ(shell::widgets::textColour(w.scripture), QColor(0, 153, 153));
    // The verse is two lines joined by a newline, the first ending in an ellipsis.
    const QStringList verse = w.scripture->text().split(QLatin1Char('\n'));
    ASSERT_EQ(verse.size(), 2);
    EXPECT_TRUE(verse[0].endsWith(QStringLiteral("...")));
    EXPECT_EQ(w.PushButton1->text(), QStringLiteral("Quit"));
    EXPECT_EQ(w.PushButton1->geometry(), QRect(361, 364, 69, 20));
    EXPECT_EQ(w.StaticText6->geometry(), QRect(544, 507, 229, 20));
    // Each launcher is found by object name, so a renamed widget fails here with that name in the
    // message.
    for (const Launcher& l : kLaunchers) {
        auto* label = w.control<QLabel>(QLatin1String(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QLatin1String(l.caption));
        EXPECT_EQ(label->geometry(), QRect(l.left, 307, 100, 20));
        EXPECT_TRUE(label->font().underline());
        // Plain text keeps a caption from being read as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_NE(w.menuItem(QStringLiteral("FilePrintsetup")), nullptr);
}

TEST_F(WelcomeTest, TheVerseShowsEveryLetterOfBothLinesInItsBox)
{
    app::mainwindow& w = app::mainwindow::get();
    EXPECT_EQ(w.scripture->geometry(), QRect(77, 239, 638, 29));
    EXPECT_EQ(w.scripture->textFormat(), Qt::PlainText);
    EXPECT_TRUE(lettersInside(w.scripture));
}

TEST_F(WelcomeTest, EveryLauncherShowsEachLetterWholeInItsBox)
{
    app::mainwindow& w = app::mainwindow::get();
    for (QLabel* launcher : {w.personel, w.rota, w.songs, w.meeting, w.calendar, w.StaticText7}) {
        SCOPED_TRACE(launcher->text().toStdString());
        EXPECT_EQ(launcher->height(), 20);
        EXPECT_TRUE(lettersInside(launcher));
    }
    // They read as one row: every caption stands on the same baseline, descenders or none.
    QList<int> baselines;
    // The cast assumes every launcher is a shell::FittedLabel; a label with no computed layout
    // fails the assertion below.
    for (QLabel* launcher : {w.personel, w.rota, w.songs, w.meeting, w.calendar, w.StaticText7}) {
        const std::optional<shell::LinesLayout> layout =
            static_cast<shell::FittedLabel*>(launcher)->linesLayout();
        ASSERT_TRUE(layout) << launcher->text().toStdString();
        baselines.append(layout->origins.first().y());
    }
    // Six copies of the first baseline: every caption must stand where the Members caption stands.
    EXPECT_EQ(baselines, QList<int>(6, baselines.first()));
}

TEST_F(WelcomeTest, EachLauncherHidesTheWelcomeWindowAndShowsItsWindow)
{
    for (const Launcher& l : kLaunchers) {
        // Each launcher starts from fresh windows, so the window shown by the one before cannot
        // make this check pass.
        destroyAllWindows();
        app::mainwindow& w = app::mainwindow::get();
        w.show();
        click(w.control<QLabel>(QLatin1String(l.name)));
        EXPECT_FALSE(w.isVisible()) << l.name;
        EXPECT_TRUE(l.target()->isVisible()) << l.name;
    }
}

TEST_F(WelcomeTest, LaunchersLightUpUnderThePointer)
{
    app::mainwindow& w = app::mainwindow::get();
    for (const Launcher& l : kLaunchers) {
        auto* label = w.control<QLabel>(QLatin1String(l.name));
        enter(label);
        // Under the pointer a launcher turns bright cyan and stays underlined; on leaving it goes
        // black and keeps the underline, unlike the plain button further down, which drops it.
        EXPECT_EQ(shell::widgets::textColour(label), QColor(25, 247, 255));
        EXPECT_TRUE(label->font().underline());
        leave(label);
        EXPECT_EQ(shell::widgets::textColour(label), QColor(0, 0, 0));
        EXPECT_TRUE(label->font().underline());
    }
}

TEST_F(WelcomeTest, TheLabelButtonMovesThroughItsLooks)
{
    shell::StaticTextButton b(QStringLiteral("b"));
    // The font set here is Times; open() swaps the family for the geneva mapping but keeps the
    // 20-pixel size.
    b.setFont(platform::fonts::widgetFont(QStringLiteral("Times"), 20));
    int opens = 0, enters = 0, exits = 0, actions = 0;
    QObject::connect(&b, &shell::StaticTextButton::Open, [&] { ++opens; });
    QObject::connect(&b, &shell::StaticTextButton::MouseEnter, [&] { ++enters; });
    QObject::connect(&b, &shell::StaticTextButton::MouseExit, [&] { ++exits; });
    QObject::connect(&b, &shell::StaticTextButton::Action, [&] { ++actions; });
    b.resize(100, 20);

    b.open();
    EXPECT_EQ(b.font().family(), platform::fonts::family(QStringLiteral("geneva")));
    EXPECT_EQ(b.font().pixelSize(), 20);
    EXPECT_EQ(opens, 1);

    // Hovering turns it blue and underlined and emits MouseEnter once.
    enter(&b);
    EXPECT_EQ(shell::widgets::textColour(&b), QColor(0, 0, 255));
    EXPECT_TRUE(b.font().underline());
    EXPECT_EQ(enters, 1);

    // A press turns it red and emits MouseEnter a second time, but no Action yet.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shell::widgets::textColour(&b), QColor(255, 0, 0));
    EXPECT_TRUE(b.font().underline());
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(actions, 0);

    // Releasing off the label still emits Action and MouseEnter a third time, and the colour goes
    // back to the hover blue.
    QTest::mouseMove(&b, QPoint(500, 500));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(500, 500)); // released outside the label
    EXPECT_EQ(shell::widgets::textColour(&b), QColor(0, 0, 255));
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(actions, 1);

    // Leaving drops the underline and turns it black, with one MouseExit and no further
    // MouseEnter.
    leave(&b);
    EXPECT_EQ(shell::widgets::textColour(&b), QColor(0, 0, 0));
    EXPECT_FALSE(b.font().underline());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(enters, 3);
}

TEST_F(WelcomeTest, TheLinkLabelOpensOnlyWebAddresses)
{
    app::mainwindow& w = app::mainwindow::get();
    EXPECT_EQ(w.StaticText6->text(), QStringLiteral("https://example.org/selvane"));
    EXPECT_EQ(w.StaticText6->font().family(), platform::fonts::family(QStringLiteral("geneva")));
    EXPECT_EQ(shell::widgets::textColour(w.StaticText6), QColor(0, 0, 0));
    EXPECT_FALSE(w.StaticText6->font().underline());
    // Only http and https addresses reach the web seam; other schemes, a bare host name and empty
    // text open nothing.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("https://example.org/selvane"), true},
        {QStringLiteral("http://example.org/"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("example.org"), false},
        {QString(), false},
    };
    // The record is cleared for each case, so each expectation sees only its own click.
    for (const auto& [address, opens] : cases) {
        seams.web->opened.clear();
        w.StaticText6->setText(address);
        click(w.StaticText6);
        EXPECT_EQ(seams.web->opened, opens ? QStringList{address} : QStringList{}) << address.toStdString();
    }
}

TEST_F(WelcomeTest, TheLinkLabelIsUnderlinedOnlyUnderThePointer)
{
    app::mainwindow& w = app::mainwindow::get();
    enter(w.StaticText6);
    EXPECT_TRUE(w.StaticText6->font().underline());
    EXPECT_EQ(shell::widgets::textColour(w.StaticText6), QColor(0, 0, 255));
    leave(w.StaticText6);
    EXPECT_FALSE(w.StaticText6->font().underline());
    EXPECT_EQ(shell::widgets::textColour(w.StaticText6), QColor(0, 0, 0));
}

TEST_F(WelcomeTest, TheHelpKeyOpensTheHelpViewerAsAnOrdinaryWindow)
{
    app::mainwindow& w = app::mainwindow::get();
    w.show();
    // With Help not held a key opens no help viewer.
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_FALSE(shell::DMDisplayWindow::exists() && shell::DMDisplayWindow::get().isVisible());

    seams.keyState->down.insert(platform::mackey::Help); // any key event while Help is held
    QTest::keyClick(&w, Qt::Key_A);
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    // The viewer is not modal, and the welcome window stays on show beside it.
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(WelcomeTest, PageSetupKeepsTheTextOnlyWhenConfirmed)
{
    app::App app;
    app::mainwindow& w = app::mainwindow::get();
    // The first choice stores the result without setting confirmPageSetup, so the seam confirms by
    // default.
    seams.printService->pageSetupResult = QStringLiteral("A4 portrait");
    w.chooseMenuItem(QStringLiteral("FilePrintsetup"));
    EXPECT_EQ(app.settings, QStringLiteral("A4 portrait"));

    // A cancelled dialog leaves the stored text as it was.
    seams.printService->confirmPageSetup = false;
    seams.printService->pageSetupResult = QStringLiteral("Letter landscape");
    w.chooseMenuItem(QStringLiteral("FilePrintsetup"));
    EXPECT_EQ(app.settings, QStringLiteral("A4 portrait"));

    seams.printService->confirmPageSetup = true;
    w.chooseMenuItem(QStringLiteral("FilePrintsetup"));
    // Each dialog opens with the text kept at that moment: empty at first, then "A4 portrait"
    // twice, because the cancelled run changed nothing.
    EXPECT_EQ(seams.printService->pageSetupStarts,
              QStringList({QString(), QStringLiteral("A4 portrait"), QStringLiteral("A4 portrait")}));
    EXPECT_EQ(app.settings, QStringLiteral("Letter landscape"));
    EXPECT_TRUE(SVmodule::settings.isEmpty()); // the module's page setup is another text
}

TEST_F(WelcomeTest, TheMainBarsItemsAndTheirEnabledStates)
{
    app::App app;
    app::mainwindow& w = app::mainwindow::get();
    // Enabled states are read only after updateMenuItems has set them for this window.
    w.updateMenuItems();
    struct Item
    {
        const char* name;
        const char* text;
        const char* shortcut;
        bool enabled;
    };
    // With only the welcome window open, only Load backup, Page set up and Help are enabled.
    const Item items[] = {
        {"FileSave", "Save File", "Ctrl+S", false},
        {"FileLoadBackup", "Load songs back up", "Ctrl+Shift+O", true},
        {"FilePrintsetup", "Page set up", "Ctrl+Shift+P", true},
        {"EditUndo", "Undo", "Ctrl+Z", false},
        {"EditClear", "Clear", "", false},
        {"EditSelectAll", "Select All", "Ctrl+A", false},
        {"helpsvhelp", "Selvane Help", "Ctrl+H", true},
    };
    for (const Item& i : items) {
        QAction* a = w.menuItem(QLatin1String(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QLatin1String(i.text));
        // The empty shortcut of Clear compares equal to an empty key sequence.
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(i.shortcut))) << i.name;
        EXPECT_EQ(a->isEnabled(), i.enabled) << i.name;
    }
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Edit"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Help"));
    EXPECT_TRUE(menus[0]->menu()->actions().last()->isSeparator()); // File ends with its separator
}

TEST_F(WelcomeTest, SaveFileServesOnlyTheCalendarWindow)
{
    app::App app;
    calendar::cwindow& c = calendar::cwindow::get();
    c.updateMenuItems();
    EXPECT_TRUE(c.menuItem(QStringLiteral("FileSave"))->isEnabled());
    projector::Pjwindow& desk = projector::Pjwindow::get();
    desk.updateMenuItems();
    EXPECT_FALSE(desk.menuItem(QStringLiteral("FileSave"))->isEnabled());
    // The flag is raised so the save has something to write; after it the file holds 372 bytes and
    // the flag is down.
    SVmodule::calhaschanged = true;
    c.chooseMenuItem(QStringLiteral("FileSave"));
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")).size(), 372);
    EXPECT_FALSE(SVmodule::calhaschanged);
}

TEST_F(WelcomeTest, LoadSongsBackUpAsksOnlyOnTheDesk)
{
    app::App app;
    // From the welcome window the item asks no question at all.
    app::mainwindow::get().chooseMenuItem(QStringLiteral("FileLoadBackup"));
    EXPECT_TRUE(seams.confirmation->questions.isEmpty());

    // Answering no on the projector desk leaves SVmodule::sure false.
    seams.confirmation->answer = false;
    projector::Pjwindow::get().chooseMenuItem(QStringLiteral("FileLoadBackup"));
    EXPECT_EQ(seams.confirmation->questions, QStringList({QStringLiteral("Load the bakup file?")}));
    EXPECT_FALSE(SVmodule::sure);
}

TEST_F(WelcomeTest, TheDeskLoadsTheSongBackupOnYes)
{
    // The fixture is copied under the backup's name, so a yes answer loads its single song.
    copyFixture(QStringLiteral("shell/full/lyrics6.svd"), QStringLiteral("lybak6.svd"));
    seams.confirmation->answer = true;
    projector::Pjwindow::get().chooseMenuItem(QStringLiteral("FileLoadBackup"));
    EXPECT_EQ(SVmodule::songs, 1);
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fTitle, 1), QStringLiteral("Evening Song"));
}

// The welcome window opens with the keyboard focus on no button: a stray Space or Return, the
// first thing typed after the program starts, must not run Quit.
TEST_F(WelcomeTest, AStrayKeyNeverQuits)
{
    int saves = 0;
    // With the preferences marked changed, a zero count of preference saves, no goodbye window and
    // the welcome window still on show together mean that Quit did not run.
    app::dataSavers().prefs = [&] { ++saves; };
    SVmodule::prefshavechanged = true;
    app::mainwindow& w = app::mainwindow::get();
    w.show();
    w.activateWindow();
    // Waiting until the window is active makes focusWidget report the focus inside it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, w.PushButton1);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(focus ? focus : &w, key);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(app::goodbye::exists());
    EXPECT_TRUE(w.isVisible());

    // Also when it is shown again after the button had the focus.
    w.PushButton1->setFocus();
    w.hide();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_NE(QApplication::focusWidget(), w.PushButton1);
}
