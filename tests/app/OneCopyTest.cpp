#include "ListeningPlaces.h"
#include "LockHolders.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/OneCopy.h"
#include "app/Quit.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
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
    static bool ready(QProcess& child, const char* says = "ready")
    {
        while (!child.readAllStandardOutput().contains(says))
            if (!child.waitForReadyRead(30000))
                return false;
        return true;
    }
    // A copy of the race's child program that took the folder (it says so).
    static bool held(QProcess& child) { return ready(child, "held"); }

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

struct Race
{
    int copies;     // started at one moment
    int startingMs; // how long the one that holds the folder then takes to start
    int trials;
};

void PrintTo(const Race& race, std::ostream* out)
{
    *out << race.copies << " copies, starting " << race.startingMs << " ms";
}

class OneCopyRaceTest : public OneCopyTest, public testing::WithParamInterface<Race>
{
};

// Whether a socket file stands at the path.
bool socketAt(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Whether a process of this user listens at the socket file.
bool listensAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ucred peer = {};
    socklen_t size = sizeof peer;
    const bool listens = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                         ::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                         peer.uid == ::getuid();
    ::close(s);
    return listens;
}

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
    const ListeningPlaces places;
    ASSERT_TRUE(start(first));
    ASSERT_TRUE(ready(first)) << first.readAllStandardError().toStdString();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(lockFile()));        // nothing could remove it
    ASSERT_TRUE(socketAt(app::onecopy::socketPath())); // nor its socket

    ASSERT_TRUE(start(second));
    // Asserted: a copy that ended has no process to signal (a signal to process 0 goes to the tests).
    ASSERT_TRUE(ready(second)) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(lockedByAnyone(lockFile()));
    EXPECT_TRUE(
        readFile(platform::AppFolder::kLockName).startsWith(QByteArray::number(second.processId()) + '\n'));
    // The copy that holds the folder now is the one a later start reaches.
    QProcess third;
    third.start(QStringLiteral(SELVANE_ONECOPY_CHILD), {platform::AppFolder::path()});
    ASSERT_TRUE(third.waitForFinished(30000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(told(third), QString());
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_FALSE(socketAt(app::onecopy::socketPath()));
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

// The copy that holds the folder listens where only its user can make a socket: in $XDG_RUNTIME_DIR
// when that is a folder of this user's, reached without following a link, that no one else may
// open, and where the socket's name fits; else in a folder of its own in the temporary folder, made
// as that is. When that one is not fit either (another user's, a link, open to others), nothing
// else is used: the person is told once, over the welcome window, naming the folder and why. The
// socket goes when the program ends, and nothing is left beside it.
TEST_F(OneCopyTest, TheRunningCopyListensWhereOnlyItsUserCanMakeASocket)
{
    enum class Runtime { Fit, Unset, Link, OpenToOthers, AnotherUsers, AFile, TooLong, Relative };
    enum class Own { Missing, AnotherUsers, Link, OpenToOthers };
    struct Case
    {
        const char* what;
        Runtime runtime;
        Own own;
        const char* told; // why the program's own folder is not used; nothing when it listens
    };
    const Case cases[] = {
        {"a runtime folder", Runtime::Fit, Own::Missing, nullptr},
        {"no runtime folder", Runtime::Unset, Own::Missing, nullptr},
        {"a link to a runtime folder", Runtime::Link, Own::Missing, nullptr},
        {"a runtime folder others may open", Runtime::OpenToOthers, Own::Missing, nullptr},
        {"another user's runtime folder", Runtime::AnotherUsers, Own::Missing, nullptr},
        {"a file for the runtime folder", Runtime::AFile, Own::Missing, nullptr},
        {"a runtime folder too deep for a socket's name", Runtime::TooLong, Own::Missing, nullptr},
        {"a relative runtime folder", Runtime::Relative, Own::Missing, nullptr},
        {"its own folder made by another user", Runtime::Unset, Own::AnotherUsers,
         "it belongs to another user"},
        {"its own folder a link", Runtime::Unset, Own::Link, "it is a link"},
        {"its own folder open to others", Runtime::Unset, Own::OpenToOthers, "other users may open it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool anotherUser = c.runtime == Runtime::AnotherUsers || c.own == Own::AnotherUsers;
        if (anotherUser && ::getuid() != 0)
            continue; // only root can give a folder away
        const ListeningPlaces places;
        const QByteArray runtime = QFile::encodeName(places.runtime());
        const QByteArray own = QFile::encodeName(places.ownTemporary());
        const QString elsewhere = places.temporary() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QDir().mkdir(elsewhere));
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
        switch (c.runtime) {
        case Runtime::Fit:
            break;
        case Runtime::Unset:
            ListeningPlaces::setRuntime({});
            break;
        case Runtime::Link:
            ListeningPlaces::setRuntime(places.temporary() + QStringLiteral("/link"));
            ASSERT_TRUE(QFile::link(places.runtime(), places.temporary() + QStringLiteral("/link")));
            break;
        case Runtime::OpenToOthers:
            ASSERT_EQ(::chmod(runtime.constData(), 0755), 0);
            break;
        case Runtime::AnotherUsers:
            ASSERT_EQ(::chown(runtime.constData(), 65534, 65534), 0);
            break;
        case Runtime::AFile: {
            QFile file(places.temporary() + QStringLiteral("/file"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ListeningPlaces::setRuntime(file.fileName());
            break;
        }
        case Runtime::TooLong: {
            const QString deep =
                places.runtime() + QLatin1Char('/') + QString(100 - places.runtime().size(), u'd');
            ASSERT_TRUE(QDir().mkdir(deep));
            ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), 0700), 0);
            ListeningPlaces::setRuntime(deep);
            break;
        }
        case Runtime::Relative:
            ListeningPlaces::setRuntime(QStringLiteral("runtime"));
            break;
        }
        switch (c.own) {
        case Own::Missing:
            break;
        case Own::AnotherUsers:
            ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
            ASSERT_EQ(::chown(own.constData(), 65534, 65534), 0);
            break;
        case Own::Link:
            ASSERT_TRUE(QFile::link(elsewhere, places.ownTemporary()));
            break;
        case Own::OpenToOthers:
            ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
            ASSERT_EQ(::chmod(own.constData(), 0755), 0);
            break;
        }
        const QString expected = c.told                      ? QString()
                                 : c.runtime == Runtime::Fit ? places.runtime()
                                                             : places.ownTemporary();
        EXPECT_EQ(app::onecopy::socketPath().section(QLatin1Char('/'), 0, -2), expected);

        seams.messages->shown.clear();
        ASSERT_TRUE(app::takeAppFolder());
        QStringList sockets;
        for (const QString& folder : {places.runtime(), places.ownTemporary(), elsewhere})
            for (const QFileInfo& item :
                 QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::Hidden))
                sockets.append(item.filePath());
        if (c.told) {
            ASSERT_EQ(seams.messages->shown.size(), 1);
            EXPECT_TRUE(seams.messages->shown[0].contains(QLatin1Char('"') + places.ownTemporary() +
                                                          QLatin1Char('"')))
                << seams.messages->shown[0].toStdString();
            EXPECT_TRUE(seams.messages->shown[0].contains(QLatin1String(c.told)))
                << seams.messages->shown[0].toStdString();
            EXPECT_TRUE(shell::WindowAccessor<app::mainwindow>::exists() &&
                        app::mainwindow::get().isVisible());
            EXPECT_EQ(sockets, QStringList());
        } else {
            EXPECT_EQ(seams.messages->shown, QStringList());
            const QString path = app::onecopy::socketPath();
            EXPECT_EQ(sockets, QStringList{path});
            EXPECT_TRUE(listensAt(path));
            if (c.runtime != Runtime::Fit) {
                struct stat st;
                ASSERT_EQ(::lstat(own.constData(), &st), 0);
                EXPECT_TRUE(S_ISDIR(st.st_mode));
                EXPECT_EQ(st.st_mode & 07777, 0700u);
            }
        }
        {
            app::App app; // ends as the program does: it stops listening
        }
        for (const QString& folder : {places.runtime(), places.ownTemporary(), elsewhere})
            EXPECT_EQ(QDir(folder).entryList(QDir::System | QDir::Files | QDir::Hidden), QStringList())
                << folder.toStdString();
        ProgramTest::destroyAllWindows();
    }
}

// A start that reaches the running copy waits for its answer, however long that copy takes to start,
// within a bound, and then tells the truth: the copy did not answer in that time. A copy that does
// not even say that it heard (it is stopped) is waited for a few seconds; one that heard and cannot
// answer yet (its start-up keeps it busy), thirty. Nothing is shown but the message.
TEST_F(OneCopyTest, AStartTellsWhenTheRunningCopyDoesNotAnswerInTime)
{
    const ListeningPlaces places;
    const std::pair<const char*, bool> cases[] = {{"stopped", true}, {"busy starting", false}};
    for (const auto& [what, stopped] : cases) {
        SCOPED_TRACE(what);
        QProcess holder;
        holder.start(QStringLiteral(SELVANE_ONECOPY_CHILD),
                     {platform::AppFolder::path(), stopped ? QStringLiteral("0") : QStringLiteral("600000")});
        ASSERT_TRUE(holder.waitForStarted(10000));
        ASSERT_TRUE(held(holder)) << holder.readAllStandardError().toStdString();
        if (stopped)
            ::kill(pid_t(holder.processId()), SIGSTOP);
        const int bound = stopped ? app::onecopy::kHeardWaitMs : app::onecopy::kAnswerWaitMs;
        seams.messages->shown.clear();
        QElapsedTimer waited;
        waited.start();
        int status = 0;
        EXPECT_FALSE(app::takeAppFolder(&status));
        EXPECT_GE(waited.elapsed(), bound);
        EXPECT_LT(waited.elapsed(), bound + 10000);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(seams.messages->shown, QStringList{app::onecopy::unansweredMessage(bound)});
        EXPECT_TRUE(
            app::onecopy::unansweredMessage(bound).contains(QString::number(bound / 1000) + " seconds"));
        EXPECT_FALSE(shell::WindowAccessor<app::mainwindow>::exists());
        holder.kill();
        if (stopped)
            ::kill(pid_t(holder.processId()), SIGCONT);
        ASSERT_TRUE(holder.waitForFinished(30000));
    }
}

// A copy that ends while still starting (killed, or ended by a signal), with a later start waiting
// for its answer: that start comes up in its place, without a word.
TEST_F(OneCopyTest, AStartWaitingForACopyThatEndsWhileStartingComesUpInItsPlace)
{
    const ListeningPlaces places;
    QProcess holder;
    holder.start(QStringLiteral(SELVANE_ONECOPY_CHILD),
                 {platform::AppFolder::path(), QStringLiteral("3000"), QStringLiteral("end")});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(held(holder)) << holder.readAllStandardError().toStdString();
    int status = 0;
    EXPECT_TRUE(app::takeAppFolder(&status));
    EXPECT_EQ(seams.messages->shown, QStringList());
    EXPECT_TRUE(listensAt(app::onecopy::socketPath()));
    {
        app::App app;
    }
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
}

// Starts on one folder at the same moment, two or three of them, again and again: in every trial
// exactly one takes the folder, and every other has it come forward and ends without a word, even
// one that asks before the first listens, and while that one takes longer to start than a start
// used to wait for an answer.
TEST_P(OneCopyRaceTest, StartsAtTheSameMomentLeaveOneCopyAndTheRestHandOver)
{
    const QString folder = m_dir.path();
    const int copies = GetParam().copies;
    // Leaks are looked for in the program's other tests: here they would only slow the trials.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    for (int trial = 0; trial < GetParam().trials; ++trial) {
        SCOPED_TRACE(testing::Message() << copies << " copies, trial " << trial);
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < copies; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->start(QStringLiteral(SELVANE_ONECOPY_CHILD),
                                 {folder, QString::number(GetParam().startingMs)});
        }
        // The one that holds the folder runs on; every other ends by itself.
        const auto holds = [](QProcess& p) { return p.peek(64).contains("held"); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(starts.begin(), starts.end(), [&](const std::unique_ptr<QProcess>& p) {
                    return p->state() == QProcess::NotRunning || holds(*p);
                });
            },
            60000));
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

INSTANTIATE_TEST_SUITE_P(Copies, OneCopyRaceTest,
                         testing::Values(Race{2, 0, 200}, Race{3, 0, 200}, Race{3, 1500, 20}));

} // namespace
