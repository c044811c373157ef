#include "LockHolders.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/Quit.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <csignal>

namespace {

// One copy of the program per application folder: a second start on a folder a running copy holds
// ends at once, having written nothing; a lock left by a copy that was killed is taken over. The lock
// file stays in the folder, unlocked, when the program ends.
class OneCopyTest : public ProgramTest
{
protected:
    ~OneCopyTest() override
    {
        for (QProcess* child : {&first, &second})
            if (child->state() != QProcess::NotRunning) {
                child->kill();
                child->waitForFinished(30000);
            }
    }

    // The program on the test's folder, as the signal test's child runs it; true once it is up.
    static bool start(QProcess& child)
    {
        child.start(QStringLiteral(SELVANE_SIGNAL_CHILD),
                    {platform::AppFolder::path(), QStringLiteral("Ruth Second")});
        return child.waitForStarted(10000);
    }
    static bool ready(QProcess& child)
    {
        while (!child.readAllStandardOutput().contains("ready"))
            if (!child.waitForReadyRead(30000))
                return false;
        return true;
    }

    QString lockFile() const { return appPath(platform::AppFolder::kLockName); }

    QProcess first;
    QProcess second;
};

TEST_F(OneCopyTest, ASecondStartOnTheFolderSaysSoAndEndsHavingWrittenNothing)
{
    copyFixtureFolder(QStringLiteral("full"));
    ASSERT_TRUE(start(first));
    ASSERT_TRUE(ready(first)) << first.readAllStandardError().toStdString();
    const QStringList before = folderListing();

    ASSERT_TRUE(start(second));
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains(app::kAlreadyRunning));
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));
    EXPECT_EQ(folderListing(), before);

    // The first copy, which holds the folder, ends as the program does.
    EXPECT_TRUE(lockedByAnyone(lockFile()));
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
}

TEST_F(OneCopyTest, TheLockOfACopyThatWasKilledIsTakenOver)
{
    copyFixtureFolder(QStringLiteral("full"));
    ASSERT_TRUE(start(first));
    ASSERT_TRUE(ready(first)) << first.readAllStandardError().toStdString();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(lockFile())); // nothing could remove it

    ASSERT_TRUE(start(second));
    // Asserted: a copy that ended has no process to signal (a signal to process 0 goes to the tests).
    ASSERT_TRUE(ready(second)) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(lockedByAnyone(lockFile()));
    EXPECT_TRUE(
        readFile(platform::AppFolder::kLockName).startsWith(QByteArray::number(second.processId()) + '\n'));
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(30000));
}

// In the program itself: a folder a running copy holds is not taken, the person is told, and
// nothing is written; a folder taken is let go when the program ends.
TEST_F(OneCopyTest, TheFolderIsTakenBeforeAnythingAndLetGoWhenTheProgramEnds)
{
    {
        QLockFile running(lockFile());
        ASSERT_TRUE(running.tryLock(0));
        EXPECT_FALSE(app::takeAppFolder());
        EXPECT_EQ(seams.messages->shown, QStringList{app::kAlreadyRunning});
    }
    // Nothing is written: the guard each start takes in turn is made by the first start on a folder,
    // and is empty.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{platform::AppFolder::kGuardName});
    EXPECT_EQ(readFile(platform::AppFolder::kGuardName), QByteArray());

    ASSERT_TRUE(app::takeAppFolder());
    {
        app::App app;
        EXPECT_TRUE(lockedByAnyone(lockFile()));
    }
    EXPECT_FALSE(lockedByAnyone(lockFile()));
    EXPECT_TRUE(QFileInfo(lockFile()).isFile());
}

// A data file that was not there when the program started, and that another program puts there
// while it runs (copied in from a stick), is kept aside before a save writes over it.
TEST_F(OneCopyTest, ADataFileCopiedInWhileTheProgramRunsIsKeptAsideBeforeASave)
{
    app::App app;
    app::mainwindow::get().show();
    app.Event_Open(); // no data files: the members and the songs are missing
    seams.messages->shown.clear();
    copyFixture(QStringLiteral("prefs2.svd"));
    copyFixture(QStringLiteral("members4-two.svd"), QStringLiteral("members4.svd"));

    team::personelwindow::get().myname->setText(QStringLiteral("Ruth Example"));
    SVmodule::prefshavechanged = true;
    SVmodule::TextHasChanged = true;
    SVmodule::saveChangedData();
    EXPECT_EQ(readFile(QStringLiteral("prefs2.svd.changed")), fixtureBytes(QStringLiteral("prefs2.svd")));
    EXPECT_EQ(readFile(QStringLiteral("members4.svd.changed")),
              fixtureBytes(QStringLiteral("members4-two.svd")));
    ASSERT_EQ(seams.messages->shown.size(), 2);
    EXPECT_TRUE(seams.messages->shown[0].contains(QStringLiteral("\"prefs2.svd.changed\"")));
    EXPECT_TRUE(seams.messages->shown[1].contains(QStringLiteral("\"members4.svd.changed\"")));
}

} // namespace
