#include "ProgramTest.h"

#include "app/App.h"
#include "app/Quit.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
class QuitTest : public ProgramTest
{
protected:
    QuitTest()
    {
        app::DataSavers& s = app::dataSavers();
        s.prefs = [this] { record("prefs", SVmodule::prefshavechanged); };
        s.members = [this] { record("members", SVmodule::TextHasChanged); };
        s.songs = [this] { record("songs", SVmodule::SongHasChanged); };
        s.calendar = [this] { record("calendar", SVmodule::calhaschanged); };
    }
    void record(const char* name, bool& flag)
    {
        saved.append(QLatin1String(name));
        if (QLatin1String(name) == failing)
            throw NilObjectError();
        flag = false;
    }
    static void setFlags(bool prefs, bool members, bool songs, bool calendar)
    {
        SVmodule::prefshavechanged = prefs;
        SVmodule::TextHasChanged = members;
        SVmodule::SongHasChanged = songs;
        SVmodule::calhaschanged = calendar;
    }
    QStringList saved;
    QString failing;
};
} // namespace

TEST_F(QuitTest, QuitSavesWhatTheFlagsMarkInOrderThenSaysGoodbye)
{
    struct Case
    {
        bool prefs, members, songs, calendar;
        QStringList saved;
    };
    const Case cases[] = {
        {false, false, false, false, {}},
        {true, true, true, true, {"prefs", "members", "songs", "calendar"}},
        {false, true, false, false, {"members"}},
        {true, false, true, false, {"prefs", "songs"}},
        {false, false, false, true, {"calendar"}},
    };
    for (const Case& c : cases) {
        saved.clear();
        WindowAccessor<goodbye>::destroy();
        setFlags(c.prefs, c.members, c.songs, c.calendar);
        mainwindow::get().show();
        click(mainwindow::get().PushButton1);
        EXPECT_EQ(saved, c.saved);
        EXPECT_TRUE(goodbye::exists() && goodbye::get().isVisible());
    }
}

TEST_F(QuitTest, AFailedSaveEndsTheQuitThereAndLeavesTheProgramRunning)
{
    failing = QStringLiteral("members");
    setFlags(true, true, true, false);
    mainwindow::get().show();
    click(mainwindow::get().PushButton1);
    EXPECT_EQ(saved, QStringList({"prefs", "members"}));
    EXPECT_EQ(seams.messages->shown, QStringList({kNilObjectMessage}));
    EXPECT_FALSE(goodbye::exists() && goodbye::get().isVisible());
    EXPECT_TRUE(SVmodule::TextHasChanged);
    EXPECT_TRUE(SVmodule::SongHasChanged);
    EXPECT_TRUE(mainwindow::get().isVisible());

    failing.clear();
    saved.clear();
    click(mainwindow::get().PushButton1); // a later Quit tries again
    EXPECT_EQ(saved, QStringList({"members", "songs"}));
    EXPECT_TRUE(goodbye::get().isVisible());
}

TEST_F(QuitTest, EndingTheProgramAnyOtherWaySavesWithoutSayingGoodbye)
{
    App app;
    setFlags(true, true, true, true);
    // The application about to quit: its last window closed, or the desktop session ending.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(saved, QStringList({"prefs", "members", "songs", "calendar"}));
    EXPECT_FALSE(goodbye::exists());
    EXPECT_EQ(programEnds, 0);

    saved.clear();
    SVmodule::calhaschanged = true;
    failing = QStringLiteral("calendar");
    app.programEnding(); // a failed save is told, never thrown into Qt
    EXPECT_EQ(saved, QStringList({"calendar"}));
    EXPECT_EQ(seams.messages->shown, QStringList({kNilObjectMessage}));
}

TEST_F(QuitTest, TheGreetingTakesTheNameUpToItsFirstBlank)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("John Smith"), QStringLiteral("Goodbye John ")},
        {QStringLiteral("John"), QStringLiteral("Goodbye ")},
        {QString(), QStringLiteral("Goodbye ")},
        {QStringLiteral(" John"), QStringLiteral("Goodbye  ")},
    };
    for (const auto& [name, greeting] : cases) {
        personelwindow::get().myname->setText(name);
        goodbye& w = goodbye::get();
        EXPECT_EQ(w.StaticText3->text(), QStringLiteral("Goodbye"));
        w.onActivate();
        EXPECT_EQ(w.StaticText3->text(), greeting) << name.toStdString();
        WindowAccessor<goodbye>::destroy();
    }
}

TEST_F(QuitTest, TheGoodbyeWindowEndsTheProgramOneAndAHalfSecondsLater)
{
    mainwindow::get().show();
    SVmodule::saybye();
    goodbye& w = goodbye::get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.Timer1->isSingleShot());
    EXPECT_EQ(w.Timer1->interval(), 1500);
    EXPECT_EQ(programEnds, 0);

    w.Timer1_Action();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(mainwindow::get().isVisible());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(QuitTest, TheTimerFiresWithoutAnyInput)
{
    goodbye& w = goodbye::get();
    w.show();
    w.Timer1->setInterval(10); // the wait itself is not what is tested
    w.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnds == 1; }, 2000));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(QuitTest, TheGoodbyeWindowShowsItsFixedTexts)
{
    goodbye& w = goodbye::get();
    EXPECT_EQ(w.StaticText1->text(),
              QStringLiteral("To God be the glory\nGreat things He has done\nSo loved He the "
                             "world\nThat He gave us His Son..."));
    EXPECT_EQ(w.StaticText2->text(), QStringLiteral("Praise the Lord!"));
    EXPECT_EQ(w.size(), QSize(300, 192));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xFF, 0x0E, 0x1B));
    EXPECT_TRUE(w.StaticText3->font().underline());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal); // nothing can be done while it says goodbye
}

TEST_F(QuitTest, RealFilesAreWrittenByFlag)
{
    app::resetDataSavers();
    SVmodule::records = 0;
    SVmodule::personel(0, 0) = QStringLiteral("Anna Example");
    setFlags(true, true, false, true);
    SVmodule::quiting();
    EXPECT_FALSE(readFile(QStringLiteral("prefs2.svd")).isEmpty());
    EXPECT_FALSE(readFile(QStringLiteral("members4.svd")).isEmpty());
    EXPECT_TRUE(readFile(QStringLiteral("lyrics6.svd")).isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")).size(), 372);
    EXPECT_FALSE(SVmodule::prefshavechanged || SVmodule::TextHasChanged || SVmodule::calhaschanged);
}

TEST_F(QuitTest, OnlyTheWelcomeWindowsCloseBoxEndsTheProgramAndOnlyWithNothingElseOnShow)
{
    App app;
    // Another window closed while the welcome window is hidden: the welcome window comes back.
    mainwindow::get().hide();
    meetingwindow::get().show();
    meetingwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(mainwindow::get().isVisible());

    // The welcome window closed while another window is on show: the program goes on.
    cwindow::get().show();
    mainwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);

    // Closed with nothing else on show: the program ends, through the same saves as any ending.
    cwindow::get().hide();
    mainwindow::get().show();
    mainwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(goodbye::exists());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}
