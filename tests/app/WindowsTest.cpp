/*
 * Tests how the program's windows pass data and visibility to one another: the name and church
 * typed in the members window appear on the welcome window, every window here survives its close
 * box hidden, a meeting plan outlives its window being closed, the welcome window returns when the
 * last window on show closes, and the store's hooks reach the windows only while an app::App
 * exists. closeBox stands in for the title bar's close button, and destroyAllWindows resets the
 * singletons between cases.
 */
#include "DragDrop.h"
#include "Library.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/Controls.h"
#include "shell/TextLimits.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/twindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
class WindowsTest : public ProgramTest
{
protected:
    // Closes the window the way its close box would, then runs pending deferred deletes, so a
    // window that deletes itself on close is already gone when the caller checks.
    static void closeBox(QWidget* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

TEST_F(WindowsTest, TheNameAndChurchAreCopiedToTheWelcomeWindow)
{
    team::personelwindow& m = team::personelwindow::get();
    m.myname->setText(QStringLiteral("John Smith"));
    m.mychurch->setText(QStringLiteral("Example Chapel"));
    m.myrole->setText(QStringLiteral("Bass"));
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(app::mainwindow::get().mychurch->text(), QStringLiteral("Example Chapel"));
    // label(10) is the widget named label_10, which mirrors the church text.
    ASSERT_NE(m.label(10), nullptr);
    EXPECT_EQ(m.label(10)->objectName(), QStringLiteral("label_10"));
    EXPECT_EQ(m.label(10)->text(), QStringLiteral("Example Chapel"));
}

TEST_F(WindowsTest, WindowsThatHoldSettingsOrDataHideOnTheirCloseBox)
{
    struct Case
    {
        std::function<shell::SvWindow*()> window;
        bool kept;
    };
    // Every case here is kept: each window must survive its close box, only hidden.
    const Case cases[] = {
        {[] { return static_cast<shell::SvWindow*>(&team::personelwindow::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&team::RotaWindow::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&printing::pwindow::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&projector::Words::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&calendar::cwindow::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&meetings::meetingwindow::get()); }, true},
        {[] { return static_cast<shell::SvWindow*>(&projector::Pjwindow::get()); }, true},
    };
    for (const Case& c : cases) {
        destroyAllWindows();
        // The QPointer becomes null if the window was deleted, which is how kept and destroyed
        // windows are told apart.
        QPointer<shell::SvWindow> w = c.window();
        const QString name = w->objectName();
        w->show();
        closeBox(w);
        EXPECT_EQ(!w.isNull(), c.kept) << name.toStdString();
        if (w) {
            EXPECT_FALSE(w->isVisible()) << name.toStdString();
        }
    }
}

TEST_F(WindowsTest, AMeetingPlanSurvivesTheMeetingWindowsCloseBox)
{
    testlib::setLibrary({testlib::Song(QStringLiteral("Amazing Grace"), QStringLiteral("G")),
                         testlib::Song(QStringLiteral("Be Still"), QStringLiteral("Eb"))});
    app::App app;
    app::mainwindow& welcome = app::mainwindow::get();
    welcome.show();
    click(welcome.meeting);
    meetings::meetingwindow& m = meetings::meetingwindow::get();
    ASSERT_TRUE(m.isVisible());
    // The dropped text starts with the song's index in the library, which the title box then shows
    // as "1...Be Still".
    ASSERT_TRUE(dragdrop::dropText(&m, m.titledisplay(0), QStringLiteral("1 Be Still")));
    ASSERT_TRUE(dragdrop::dropText(&m, m.titledisplay(4), QStringLiteral("0 Amazing Grace")));
    m.coments(4)->setText(QStringLiteral("quietly"));
    m.info->setText(QStringLiteral("Easter, 10am"));
    // The plan is encoded before closing so the reopened window's plan can be compared byte for
    // byte.
    const QByteArray plan = meetings::meetinglist::encode(m.plan());

    closeBox(&m);
    // The welcome window comes back after the close has been handled, so the test waits for it for
    // up to a second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return welcome.isVisible(); }, 1000)); // the last window closed
    click(welcome.meeting);
    ASSERT_TRUE(meetings::meetingwindow::exists());
    EXPECT_TRUE(meetings::meetingwindow::get().isVisible());
    EXPECT_EQ(meetings::meetinglist::encode(meetings::meetingwindow::get().plan()), plan);
    EXPECT_EQ(meetings::meetingwindow::get().titledisplay(0)->text(), QStringLiteral("1...Be Still"));
    EXPECT_EQ(meetings::meetingwindow::get().coments(4)->text(), QStringLiteral("quietly"));
}

TEST_F(WindowsTest, ClosingTheLastWindowOnShowBringsBackTheWelcomeWindow)
{
    app::App app;
    app::mainwindow::get().hide();
    team::personelwindow::get().show();
    closeBox(&team::personelwindow::get());
    EXPECT_TRUE(QTest::qWaitFor([] { return app::mainwindow::get().isVisible(); }, 1000));

    // With another window still on show nothing comes back.
    app::mainwindow::get().hide();
    calendar::cwindow::get().show();
    team::RotaWindow::get().show();
    closeBox(&team::RotaWindow::get());
    // Two passes of the event loop give a queued return of the welcome window the chance to happen
    // before checking that it did not.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app::mainwindow::get().isVisible());
}

TEST_F(WindowsTest, TheDataFileRoutinesReachTheWindowsThroughTheShell)
{
    {
        app::App app;
        testlib::setLibrary({testlib::Song(), testlib::Song(QStringLiteral("Evening Song"))});
        // popup fills the song window's title list with the library's two songs.
        store::storeHooks().popup();
        EXPECT_EQ(songs::Songwindow::get().Titles->rowCount(), 2);
        songs::Songwindow::get().show();
        store::storeHooks().hideSongWindow();
        EXPECT_FALSE(songs::Songwindow::get().isVisible());
        store::storeHooks().createAndHideRotaWindow();
        ASSERT_TRUE(team::RotaWindow::exists());
        EXPECT_FALSE(team::RotaWindow::get().isVisible());
        // Asking whether members auto-backup is off creates no members window; the answer turns
        // true only after the window's backup button is clicked.
        EXPECT_FALSE(store::storeHooks().membersAutoBackupOff());
        EXPECT_FALSE(team::personelwindow::exists()); // asking makes no window
        click(team::personelwindow::get().bakbutt);
        EXPECT_TRUE(store::storeHooks().membersAutoBackupOff());
    }
    // Once the App is gone and the windows are destroyed, the same hook creates no rota window.
    destroyAllWindows();
    store::storeHooks().createAndHideRotaWindow(); // without the shell nothing is made
    EXPECT_FALSE(team::RotaWindow::exists());
}
