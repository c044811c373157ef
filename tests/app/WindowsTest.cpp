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
    static void closeBox(QWidget* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

TEST_F(WindowsTest, TheNameAndChurchAreCopiedToTheWelcomeWindow)
{
    personelwindow& m = personelwindow::get();
    m.myname->setText(QStringLiteral("John Smith"));
    m.mychurch->setText(QStringLiteral("Example Chapel"));
    m.myrole->setText(QStringLiteral("Bass"));
    EXPECT_EQ(mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(mainwindow::get().mychurch->text(), QStringLiteral("Example Chapel"));
    ASSERT_NE(m.label(10), nullptr);
    EXPECT_EQ(m.label(10)->objectName(), QStringLiteral("label_10"));
    EXPECT_EQ(m.label(10)->text(), QStringLiteral("Example Chapel"));
}

TEST_F(WindowsTest, WindowsThatHoldSettingsOrDataHideOnTheirCloseBox)
{
    struct Case
    {
        std::function<SvWindow*()> window;
        bool kept;
    };
    const Case cases[] = {
        {[] { return static_cast<SvWindow*>(&personelwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&RotaWindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&pwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&Words::get()); }, true},
        {[] { return static_cast<SvWindow*>(&cwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&meetingwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&Pjwindow::get()); }, true},
    };
    for (const Case& c : cases) {
        destroyAllWindows();
        QPointer<SvWindow> w = c.window();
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
    App app;
    mainwindow& welcome = mainwindow::get();
    welcome.show();
    click(welcome.meeting);
    meetingwindow& m = meetingwindow::get();
    ASSERT_TRUE(m.isVisible());
    ASSERT_TRUE(dragdrop::dropText(&m, m.titledisplay(0), QStringLiteral("1 Be Still")));
    ASSERT_TRUE(dragdrop::dropText(&m, m.titledisplay(4), QStringLiteral("0 Amazing Grace")));
    m.coments(4)->setText(QStringLiteral("quietly"));
    m.info->setText(QStringLiteral("Easter, 10am"));
    const QByteArray plan = meetinglist::encode(m.plan());

    closeBox(&m);
    ASSERT_TRUE(QTest::qWaitFor([&] { return welcome.isVisible(); }, 1000)); // the last window closed
    click(welcome.meeting);
    ASSERT_TRUE(meetingwindow::exists());
    EXPECT_TRUE(meetingwindow::get().isVisible());
    EXPECT_EQ(meetinglist::encode(meetingwindow::get().plan()), plan);
    EXPECT_EQ(meetingwindow::get().titledisplay(0)->text(), QStringLiteral("1...Be Still"));
    EXPECT_EQ(meetingwindow::get().coments(4)->text(), QStringLiteral("quietly"));
}

TEST_F(WindowsTest, ClosingTheLastWindowOnShowBringsBackTheWelcomeWindow)
{
    App app;
    mainwindow::get().hide();
    personelwindow::get().show();
    closeBox(&personelwindow::get());
    EXPECT_TRUE(QTest::qWaitFor([] { return mainwindow::get().isVisible(); }, 1000));

    // With another window still on show nothing comes back.
    mainwindow::get().hide();
    cwindow::get().show();
    RotaWindow::get().show();
    closeBox(&RotaWindow::get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainwindow::get().isVisible());
}

TEST_F(WindowsTest, TheDataFileRoutinesReachTheWindowsThroughTheShell)
{
    {
        App app;
        SVmodule::lyrics.redim(17, 1);
        SVmodule::songs = 1;
        SVmodule::lyrics(SVmodule::fTitle, 1) = QStringLiteral("Evening Song");
        storeHooks().popup();
        EXPECT_EQ(Songwindow::get().Titles->rowCount(), 2);
        Songwindow::get().show();
        storeHooks().hideSongWindow();
        EXPECT_FALSE(Songwindow::get().isVisible());
        storeHooks().createAndHideRotaWindow();
        ASSERT_TRUE(RotaWindow::exists());
        EXPECT_FALSE(RotaWindow::get().isVisible());
        EXPECT_FALSE(storeHooks().membersAutoBackupOff());
        EXPECT_FALSE(personelwindow::exists()); // asking makes no window
        click(personelwindow::get().bakbutt);
        EXPECT_TRUE(storeHooks().membersAutoBackupOff());
    }
    destroyAllWindows();
    storeHooks().createAndHideRotaWindow(); // without the shell nothing is made
    EXPECT_FALSE(RotaWindow::exists());
}
