#include "AnotherUser.h"
#include "DesktopTest.h"
#include "ListeningPlaces.h"
#include "LockHolders.h"
#include "OnScreen.h"

#include "app/OneCopy.h"
#include "app/Quit.h"
#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using OneCopyDesktopTest = DesktopTest;

namespace {

const QString kWelcome = QStringLiteral("Welcome to Selvane");

// A window of another program, in front with the keyboard, a key typed into it: the window the
// person last used.
class AnotherProgram
{
public:
    AnotherProgram()
    {
        m_window.setWindowTitle(QStringLiteral("Another program"));
        m_window.resize(400, 300);
        m_window.show();
    }
    bool inFront()
    {
        onscreen::activateByWindowManager(m_window.winId());
        if (!desktop::waitFor([&] { return hasKeyboard(); }))
            return false;
        desktop::pressKey(Qt::Key_A);
        return true;
    }
    bool hasKeyboard() const { return desktop::windowWithKeyboard() == &m_window; }

private:
    QWidget m_window;
};

// Items another user may reach while this lives (a folder searched, a socket connected to, or a
// folder written in): the modes given, then 0700 again.
class OpenToOthers
{
public:
    OpenToOthers(std::initializer_list<std::pair<QString, mode_t>> items)
    {
        for (const auto& [path, mode] : items) {
            m_paths.append(QFile::encodeName(path));
            EXPECT_EQ(::chmod(m_paths.back().constData(), mode), 0) << path.toStdString();
        }
    }
    ~OpenToOthers()
    {
        for (const QByteArray& path : std::as_const(m_paths))
            ::chmod(path.constData(), 0700);
    }
    OpenToOthers(const OpenToOthers&) = delete;
    OpenToOthers& operator=(const OpenToOthers&) = delete;

private:
    QList<QByteArray> m_paths;
};

} // namespace

// A second start on a folder a running copy holds brings that copy's window forward with the
// keyboard: the window in front of it (a message while one is up, the song window the person went
// to), from behind another program's window or out of the task bar. The second start ends at once
// without a window of its own ever mapped, having written nothing, and no second welcome window
// comes on screen. The lock file stays in the folder; only its lock says that a copy runs.
TEST_F(OneCopyDesktopTest, ASecondStartBringsTheRunningCopysWindowForward)
{
    struct Case
    {
        const char* what;
        bool keptWork;  // the first start tells of it: a message up
        bool songs;     // the person went to the song window
        bool minimised; // and put the window into the task bar
        QString front;
    };
    const Case cases[] = {
        {"the welcome window behind another program", false, false, false, kWelcome},
        {"the welcome window minimised", false, false, true, kWelcome},
        {"the song window behind another program", false, true, false,
         QStringLiteral("Selvane - Song Window")},
        {"a message up, minimised with its window", true, false, true, QStringLiteral("Selvane")},
    };
    copyFixtureFolder(QStringLiteral("full"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keptWork) {
            writeFile(QStringLiteral("Unsaved rota.Rta"), "");
            writeFile(app::kKeptNoteName, "Unsaved rota.Rta\n");
        }
        onscreen::MappedWindows mapped;
        onscreen::Program first(m_dir.path());
        onscreen::Program second(m_dir.path());
        ASSERT_TRUE(first.start());
        const QString startsWith = c.keptWork ? QStringLiteral("Selvane") : kWelcome;
        ASSERT_TRUE(first.waitForKeyboardIn(startsWith, 30000)); // it holds the folder
        // Its start-up is done once it answers a start: it ends by bringing the welcome window to the
        // front itself.
        onscreen::Program probe(m_dir.path());
        ASSERT_TRUE(probe.start());
        ASSERT_TRUE(probe.hasEnded());
        ASSERT_EQ(probe.process.exitCode(), 0);
        if (c.songs) {
            // The "Songs" launcher, 307 below the top of the window's own 553, under its menu bar.
            const QRect welcome = onscreen::insideOnScreen(onscreen::windowWithKeyboard().id);
            desktop::clickAt(QPoint(welcome.left() + 294 + 50, welcome.bottom() + 1 - 553 + 307 + 10));
            ASSERT_TRUE(first.waitForKeyboardIn(c.front, 30000));
        }
        if (c.minimised) {
            // A message goes into the task bar with the window it belongs to.
            const unsigned long front = onscreen::windowWithKeyboard().id;
            const unsigned long owner = onscreen::transientFor(front);
            ASSERT_TRUE(onscreen::minimiseByWindowManager(owner ? owner : front));
        }
        AnotherProgram other;
        ASSERT_TRUE(other.inFront());
        const QStringList before = folderListing();

        ASSERT_TRUE(second.start());
        ASSERT_TRUE(second.hasEnded());
        EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process.exitCode(), 0);
        EXPECT_TRUE(first.waitForKeyboardIn(c.front))
            << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
        EXPECT_EQ(folderListing(), before);
        EXPECT_EQ(mapped.namesOf(second.pid()), QStringList());
        EXPECT_EQ(mapped.namesOf(probe.pid()), QStringList());
        EXPECT_EQ(mapped.namesOf(first.pid()).count(kWelcome), 1);
        EXPECT_EQ(first.process.state(), QProcess::Running);
        EXPECT_TRUE(lockedByAnyone(appPath(platform::AppFolder::kLockName)));
        ASSERT_TRUE(first.endBySignal());
        if (HasFatalFailure())
            return;
    }
}

// A start while the running copy says goodbye (Quit) waits for it to go, and comes up in its place.
TEST_F(OneCopyDesktopTest, AStartWhileTheRunningCopySaysGoodbyeComesUpOnceItHasGone)
{
    copyFixtureFolder(QStringLiteral("full"));
    onscreen::MappedWindows mapped;
    onscreen::Program first(m_dir.path());
    onscreen::Program second(m_dir.path());
    ASSERT_TRUE(first.start());
    const qint64 firstPid = first.process.processId();
    ASSERT_TRUE(first.waitForKeyboardIn(kWelcome, 30000));
    // "Quit", 364 below the top of the window's own 553, under its menu bar.
    const QRect welcome = onscreen::insideOnScreen(onscreen::windowWithKeyboard().id);
    desktop::clickAt(QPoint(welcome.left() + 361 + 34, welcome.bottom() + 1 - 553 + 364 + 10));
    ASSERT_TRUE(mapped.waitForMapped(firstPid, QStringLiteral("Untitled (modal)"))); // goodbye

    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.waitForKeyboardIn(kWelcome, 30000));
    // Ended, however that came about: Qt may have seen it end while the test waited for the second.
    EXPECT_TRUE(first.hasEnded());
    EXPECT_EQ(second.process.state(), QProcess::Running);
    EXPECT_EQ(mapped.namesOf(second.pid()), QStringList{kWelcome});
    EXPECT_TRUE(second.endBySignal());
}

// Only a copy that cannot be reached is told of, in a message alone with the keyboard, and the start
// ends once it is answered, having written nothing: a holder of the folder that does not listen
// (another user's copy, one on another machine), one that listens but does not answer, and another
// user's process that answers in its place (should it ever get there).
TEST_F(OneCopyDesktopTest, ACopyThatCannotBeReachedIsToldOfInAMessageAlone)
{
    copyFixtureFolder(QStringLiteral("full"));
    const ListeningPlaces places;
    writeFile(platform::AppFolder::kLockName, "4194304\nSelvane\nelsewhere\n");
    const ChildHolding holder(appPath(platform::AppFolder::kLockName));
    ASSERT_TRUE(holder.holds());
    const QString path = app::onecopy::socketPath();
    ASSERT_TRUE(path.startsWith(places.runtime() + QLatin1Char('/'))) << path.toStdString();
    enum class Listening { No, WithoutAnswer, AnotherUser };
    const std::pair<const char*, Listening> cases[] = {
        {"a holder that does not listen", Listening::No},
        {"a holder that does not answer", Listening::WithoutAnswer},
        {"another user's process answering in its place", Listening::AnotherUser},
    };
    for (const auto& [what, listening] : cases) {
        SCOPED_TRACE(what);
        QLocalServer silent;
        std::optional<anotheruser::Listener> anotherUser;
        if (listening == Listening::WithoutAnswer) {
            ASSERT_TRUE(silent.listen(path));
        } else if (listening == Listening::AnotherUser) {
            if (!anotheruser::possible())
                continue;
            // Only while the folder lets it in can it make its socket there.
            const OpenToOthers open{{places.runtime(), 0733}};
            anotherUser.emplace(path, 'F');
            ASSERT_TRUE(anotherUser->listens());
        }
        onscreen::MappedWindows mapped;
        onscreen::Program second(m_dir.path());
        const QStringList before = listingBesideTheGuard();
        ASSERT_TRUE(second.start());
        ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Selvane"), 30000)) << "no message";
        EXPECT_EQ(mapped.namesOf(second.pid()), QStringList{QStringLiteral("Selvane (modal)")});
        desktop::pressKey(Qt::Key_Return);
        ASSERT_TRUE(second.hasEnded());
        EXPECT_EQ(second.process.exitCode(), 1);
        EXPECT_EQ(listingBesideTheGuard(), before);
    }
}

// The running copy answers nothing but a start of its own user on its own folder: another user's
// process that sends it the very request a start sends (as the program sent it, caught on the way) is
// not answered, should it reach the socket at all, nor is that request changed to name another
// folder, and the window stays where it is; the request itself from this user brings it forward.
TEST_F(OneCopyDesktopTest, TheRunningCopyAnswersNoOtherUser)
{
    if (!anotheruser::possible())
        GTEST_SKIP() << "only root can be another user";
    copyFixtureFolder(QStringLiteral("full"));
    const ListeningPlaces places;
    const QString path = app::onecopy::socketPath();
    QByteArray request;
    {
        SCOPED_TRACE("a start's request, caught");
        writeFile(platform::AppFolder::kLockName, "4194304\nSelvane\nelsewhere\n");
        const ChildHolding holder(appPath(platform::AppFolder::kLockName));
        ASSERT_TRUE(holder.holds());
        QLocalServer catcher;
        ASSERT_TRUE(catcher.listen(path));
        onscreen::Program second(m_dir.path());
        ASSERT_TRUE(second.start());
        QLocalSocket* caught = nullptr;
        ASSERT_TRUE(desktop::waitFor(
            [&] {
                if (!caught)
                    caught = catcher.nextPendingConnection();
                if (caught)
                    request += caught->readAll();
                return caught && caught->state() != QLocalSocket::ConnectedState;
            },
            30000));
        ASSERT_FALSE(request.isEmpty());
        ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Selvane"), 30000));
        desktop::pressKey(Qt::Key_Return);
        ASSERT_TRUE(second.hasEnded());
    }

    onscreen::Program first(m_dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForKeyboardIn(kWelcome, 30000));
    EXPECT_EQ(anotheruser::ask(::getuid(), path, request), 'F');
    AnotherProgram other;
    ASSERT_TRUE(other.inFront());
    {
        const OpenToOthers open{{places.runtime(), 0711}, {path, 0777}};
        EXPECT_EQ(anotheruser::ask(anotheruser::kUser, path, request), std::nullopt);
    }
    QByteArray forAnotherFolder = request;
    forAnotherFolder.back() = char(forAnotherFolder.back() ^ 1);
    EXPECT_EQ(anotheruser::ask(::getuid(), path, forAnotherFolder), std::nullopt);
    EXPECT_TRUE(other.hasKeyboard());
    EXPECT_EQ(anotheruser::ask(::getuid(), path, request), 'F');
    EXPECT_TRUE(first.waitForKeyboardIn(kWelcome));
    ASSERT_TRUE(first.endBySignal());
}

// Another user cannot switch the hand-over off: listening first where a socket of no folder of its
// own would be (the abstract namespace, where anyone may listen at a name anyone can compute), or
// trying to make the socket file first, leaves the running copy reached, in $XDG_RUNTIME_DIR or in
// the folder the program makes in the temporary folder when there is none. A folder of that name
// made by another user beforehand is never used: the running copy says once, over its welcome
// window, that it cannot listen, and a second start says that Selvane is already running.
TEST_F(OneCopyDesktopTest, AnotherUserCannotSwitchTheHandOverOff)
{
    if (!anotheruser::possible())
        GTEST_SKIP() << "only root can be another user";
    copyFixtureFolder(QStringLiteral("full"));
    struct Case
    {
        const char* what;
        bool runtime;     // $XDG_RUNTIME_DIR is set
        bool folderTaken; // another user made the program's own folder first
    };
    const Case cases[] = {
        {"in the runtime folder", true, false},
        {"in the program's own folder", false, false},
        {"the program's own folder made by another user", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListeningPlaces places(c.runtime);
        if (c.folderTaken) {
            const QByteArray own = QFile::encodeName(places.ownTemporary());
            ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
            ASSERT_EQ(::chown(own.constData(), anotheruser::kUser, anotheruser::kUser), 0);
        }
        const QString path = app::onecopy::socketPath();
        ASSERT_EQ(path.isEmpty(), c.folderTaken) << path.toStdString();
        std::optional<anotheruser::Listener> abstract;
        if (!c.folderTaken) {
            // The socket's name, which anyone can compute, in the abstract namespace.
            abstract.emplace(QFileInfo(path).fileName(), 'F');
            ASSERT_TRUE(abstract->listens());
            const anotheruser::Listener atThePath(path, 'F');
            EXPECT_FALSE(atThePath.listens());
        }

        onscreen::MappedWindows mapped;
        onscreen::Program first(m_dir.path());
        onscreen::Program second(m_dir.path());
        ASSERT_TRUE(first.start());
        if (c.folderTaken) {
            ASSERT_TRUE(first.waitForKeyboardIn(QStringLiteral("Selvane"), 30000)) << "not told";
            const QList<onscreen::MappedWindows::Mapped> shown = mapped.of(first.pid());
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.first().title, kWelcome);
            EXPECT_EQ(onscreen::transientFor(onscreen::windowWithKeyboard().id), shown.first().id);
            desktop::pressKey(Qt::Key_Return);
            ASSERT_TRUE(first.waitForKeyboardIn(kWelcome, 30000));
        } else {
            ASSERT_TRUE(first.waitForKeyboardIn(kWelcome, 30000));
        }
        AnotherProgram other;
        ASSERT_TRUE(other.inFront());
        ASSERT_TRUE(second.start());
        if (c.folderTaken) {
            ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Selvane"), 30000)) << "not told";
            desktop::pressKey(Qt::Key_Return);
            ASSERT_TRUE(second.hasEnded());
            EXPECT_EQ(second.process.exitCode(), 1);
            EXPECT_EQ(mapped.namesOf(first.pid()),
                      (QStringList{kWelcome, QStringLiteral("Selvane (modal)")}));
            EXPECT_EQ(mapped.namesOf(second.pid()), QStringList{QStringLiteral("Selvane (modal)")});
        } else {
            ASSERT_TRUE(second.hasEnded());
            EXPECT_EQ(second.process.exitCode(), 0);
            EXPECT_TRUE(first.waitForKeyboardIn(kWelcome));
            EXPECT_EQ(mapped.namesOf(first.pid()), QStringList{kWelcome});
            EXPECT_EQ(mapped.namesOf(second.pid()), QStringList());
        }
        ASSERT_TRUE(first.endBySignal());
        if (c.folderTaken)
            QDir(places.ownTemporary()).removeRecursively();
        if (HasFatalFailure())
            return;
    }
}

// A copy killed outright (a crash, a power cut) leaves its lock file and its socket file: the next
// start comes up without a word, holds the folder, and is the copy a start after it hands over to.
TEST_F(OneCopyDesktopTest, AStartAfterACopyWasKilledComesUp)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QString lock = appPath(platform::AppFolder::kLockName);
    onscreen::Program first(m_dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    first.process.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(first.hasEnded());
    ASSERT_TRUE(QFileInfo(lock).isFile());
    struct stat left;
    ASSERT_EQ(::lstat(QFile::encodeName(app::onecopy::socketPath()).constData(), &left), 0);
    ASSERT_TRUE(S_ISSOCK(left.st_mode));

    onscreen::MappedWindows mapped;
    onscreen::Program second(m_dir.path());
    ASSERT_TRUE(second.start());
    const qint64 pid = second.process.processId();
    const QByteArray says = QByteArray::number(pid) + '\n';
    ASSERT_TRUE(desktop::waitFor([&] {
        return lockedByAnyone(lock) && readFile(platform::AppFolder::kLockName).startsWith(says);
    })) << "the second start did not take the folder";
    ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")))
        << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
    EXPECT_EQ(mapped.namesOf(pid), QStringList{QStringLiteral("Welcome to Selvane")}); // not a word

    onscreen::Program third(m_dir.path());
    ASSERT_TRUE(third.start());
    const qint64 thirdPid = third.process.processId();
    ASSERT_TRUE(third.hasEnded());
    EXPECT_EQ(third.process.exitCode(), 0);
    EXPECT_EQ(mapped.namesOf(thirdPid), QStringList());
    ASSERT_TRUE(second.endBySignal());
}

namespace {
// The application folder made one that cannot be written, for root as for anyone else (root writes
// into a folder of any mode, not into one marked immutable); put back as it was at the end.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString& folder) : m_path(QFile::encodeName(folder))
    {
        ::chmod(m_path.constData(), 0555);
        if (::access(m_path.constData(), W_OK) == 0)
            m_immutable = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.constData(), 0700);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool holds() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QByteArray m_path;
    bool m_immutable = false;
};
} // namespace

// What stands at the lock's name and no copy holds is taken over: an empty folder of that name. A
// folder with items in it cannot be: the start says so in a message that has the keyboard, and ends
// having written nothing.
TEST_F(OneCopyDesktopTest, WhatStandsAtTheLocksNameIsTakenOverOrTold)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QString lock = appPath(platform::AppFolder::kLockName);
    for (const bool withItems : {false, true}) {
        SCOPED_TRACE(withItems ? "a folder with items" : "an empty folder");
        ASSERT_TRUE(QDir().mkdir(lock));
        if (withItems)
            writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
        const QStringList before = folderListing();
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        if (withItems) {
            ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Selvane"))) << "no message";
            desktop::pressKey(Qt::Key_Return);
            ASSERT_TRUE(program.hasEnded());
            EXPECT_EQ(program.process.exitCode(), 1);
            EXPECT_EQ(folderListing(), before);
            QDir(lock).removeRecursively();
        } else {
            ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
            EXPECT_TRUE(QFileInfo(lock).isFile());
            EXPECT_TRUE(lockedByAnyone(lock));
            ASSERT_TRUE(program.endBySignal());
            QFile::remove(lock);
        }
    }
}

// A folder that cannot be written takes no lock: each start says once that nothing will be saved
// there, in a message that has the keyboard, and then runs, a second copy as well.
TEST_F(OneCopyDesktopTest, AFolderThatCannotBeWrittenIsToldOnceAtEachStart)
{
    copyFixtureFolder(QStringLiteral("full"));
    onscreen::Program first(m_dir.path());
    onscreen::Program second(m_dir.path());
    const UnwritableFolder unwritable(m_dir.path());
    if (!unwritable.holds())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    for (onscreen::Program* program : {&first, &second}) {
        ASSERT_TRUE(program->start());
        ASSERT_TRUE(program->waitForKeyboardIn(QStringLiteral("Selvane"))) << "no message";
        desktop::pressKey(Qt::Key_Return);
        ASSERT_TRUE(program->waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    }
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_TRUE(first.endBySignal());
    EXPECT_TRUE(second.endBySignal());
}
