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
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

// One copy of the program per application folder: a second start on a folder a running copy holds
// hands over to it and ends at once, having written nothing; a lock left by a copy that was killed is
// taken over. The lock file stays in the folder, unlocked, when the program ends.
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

    // What a child said on its error stream, Qt's own warnings left out.
    static QString told(QProcess& child)
    {
        QStringList lines = QString::fromLocal8Bit(child.readAllStandardError()).split(QLatin1Char('\n'));
        lines.removeIf(
            [](const QString& line) { return line.isEmpty() || line.startsWith(u"QStandardPaths: "); });
        return lines.join(QLatin1Char('\n'));
    }

    QString lockFile() const { return appPath(platform::AppFolder::kLockName); }

    QProcess first;
    QProcess second;
};

class OneCopyRaceTest : public OneCopyTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kRaceTrials = 200;
};

// A second start on a folder a running copy holds has that copy come forward and ends at once, having
// shown, said and written nothing. Only when no copy that holds it can be reached (here: another
// program holds the lock) is the person told that one runs.
TEST_F(OneCopyTest, ASecondStartHandsOverToTheRunningCopyAndIsToldOnlyWhenItCannotBeReached)
{
    copyFixtureFolder(QStringLiteral("full"));
    ASSERT_TRUE(start(first));
    ASSERT_TRUE(ready(first)) << first.readAllStandardError().toStdString();
    const QStringList before = folderListing();

    ASSERT_TRUE(start(second));
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(told(second), QString());
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));
    EXPECT_EQ(folderListing(), before);

    // The first copy, which holds the folder, ends as the program does.
    EXPECT_TRUE(lockedByAnyone(lockFile()));
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    const ChildHolding holder(lockFile());
    ASSERT_TRUE(holder.holds());
    const QStringList held = folderListing();
    ASSERT_TRUE(start(second));
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(told(second), app::kAlreadyRunning);
    EXPECT_FALSE(second.readAllStandardOutput().contains("ready"));
    EXPECT_EQ(folderListing(), held);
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
        int status = 0;
        EXPECT_FALSE(app::takeAppFolder(&status));
        EXPECT_EQ(status, 1);
        EXPECT_EQ(seams.messages->shown, QStringList{app::kAlreadyRunning});
        EXPECT_FALSE(shell::WindowAccessor<app::mainwindow>::exists()); // the message alone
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

// Starts on one folder at the same moment, two or three of them, again and again: in every trial
// exactly one takes the folder, and every other has it come forward and ends without a word, even
// one that asks before the first listens.
TEST_P(OneCopyRaceTest, StartsAtTheSameMomentLeaveOneCopyAndTheRestHandOver)
{
    const QString folder = m_dir.path();
    const int copies = GetParam();
    // Leaks are looked for in the program's other tests: here they would only slow the trials.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    for (int trial = 0; trial < kRaceTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << copies << " copies, trial " << trial);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < copies; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->start(QStringLiteral(SELVANE_ONECOPY_CHILD), {folder});
        }
        // The one that holds the folder runs on; every other ends by itself.
        const auto holds = [](QProcess& p) { return p.peek(64).contains("held"); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(starts.begin(), starts.end(), [&](const std::unique_ptr<QProcess>& p) {
                    return p->state() == QProcess::NotRunning || holds(*p);
                });
            },
            30000));
        QProcess* holder = nullptr;
        int handedOver = 0;
        for (const std::unique_ptr<QProcess>& p : starts) {
            if (p->state() != QProcess::NotRunning) {
                EXPECT_EQ(holder, nullptr) << "two copies run";
                holder = p.get();
                continue;
            }
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
            EXPECT_EQ(told(*p), QString());
            handedOver += p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 ? 1 : 0;
        }
        ASSERT_NE(holder, nullptr) << "no copy holds the folder";
        EXPECT_EQ(handedOver, copies - 1);
        ::kill(pid_t(holder->processId()), SIGTERM);
        ASSERT_TRUE(holder->waitForFinished(30000));
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, OneCopyRaceTest, testing::Values(2, 3));

} // namespace
