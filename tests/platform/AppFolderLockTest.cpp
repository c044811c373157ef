#include "CoreSupport.h"
#include "FaultyDisk.h"
#include "LockHolders.h"
#include "RefusingDisk.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lock = platform::AppFolder::Lock;

// What stands at the lock's name when the program starts, and whether it is taken over. The
// refusals a user other than root meets (a file that user may not read or remove) come from the
// file-system seam, so that they hold for root too.
class AppFolderTakeOverTest : public CoreTest
{
protected:
    ~AppFolderTakeOverTest() override
    {
        platform::AppFolder::unlock();
        ::chmod(QFile::encodeName(lockPath()).constData(), 0700); // so that the folder can go
    }
    QString lockPath() const { return appPath(platform::AppFolder::kLockName); }
    // Left by a copy that no longer runs: what such a copy wrote, in a file of the mode given.
    void leftLock(mode_t mode) const
    {
        writeFile(platform::AppFolder::kLockName, "4194304\nSelvane\nhost\n");
        ASSERT_EQ(::chmod(QFile::encodeName(lockPath()).constData(), mode), 0);
    }
    // Held by this process: the file at the lock's name is locked, and says so.
    bool heldHere() const
    {
        return lockedByAnyone(lockPath()) &&
               readFile(platform::AppFolder::kLockName).startsWith(QByteArray::number(::getpid()) + '\n');
    }
    // Let go: the file stays at the lock's name, and no one holds it.
    bool leftUnlocked() const { return QFileInfo(lockPath()).isFile() && !lockedByAnyone(lockPath()); }
    // What stands at the lock's name: its kind, mode and contents, or its items.
    QString standing() const
    {
        const QFileInfo info(lockPath());
        if (info.isDir())
            return QStringLiteral("folder of ") +
                   QDir(lockPath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(',');
        if (!info.exists() && !info.isSymLink())
            return QStringLiteral("nothing");
        QFile file(lockPath()); // a pipe is not opened: that would wait for a writer
        const QString contents = info.isFile() && file.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(file.readAll())
                                     : QStringLiteral("(not read)");
        return QString::number(int(info.permissions()), 16) + QLatin1Char(' ') + contents;
    }
};

} // namespace

TEST_F(AppFolderTakeOverTest, WhatNoRunningCopyHoldsIsTakenOverAndTheRestSaysWhatStandsInTheWay)
{
    using Refused = RefusingDisk::Refused;
    struct Case
    {
        const char* what;
        std::function<void()> make;
        Refused refused; // what this user may not do with it
        int removeError; // 0: this user may remove it
        Lock result;
        int error; // for a lock not taken
    };
    QLockFile running(lockPath() + QStringLiteral(".running")); // a copy that runs holds this one
    const QString runningPath = lockPath() + QStringLiteral(".running");
    const auto runningCopysLock = [&] {
        ASSERT_TRUE(running.tryLock(0));
        ASSERT_TRUE(QFile::rename(runningPath, lockPath())); // held by inode, whatever its name
    };
    const QString elsewhere = appPath(QStringLiteral("notes.txt"));
    const Case cases[] = {
        {"a lock of mode 444", [&] { leftLock(0444); }, Refused::Nothing, 0, Lock::Held, 0},
        {"a lock of mode 000", [&] { leftLock(0000); }, Refused::Nothing, 0, Lock::Held, 0},
        {"a lock left behind, which this user may not remove", [&] { leftLock(0644); }, Refused::Nothing,
         EPERM, Lock::Held, 0},
        {"another user's lock, which this user may not write", [&] { leftLock(0644); }, Refused::Writing, 0,
         Lock::Held, 0},
        {"another user's lock, which this user may not read either", [&] { leftLock(0600); },
         Refused::Opening, 0, Lock::Held, 0},
        {"an empty folder", [&] { QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName); },
         Refused::Nothing, 0, Lock::Held, 0},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(lockPath()).constData(), 0600); }, Refused::Nothing, 0,
         Lock::Held, 0},
        {"a link to nothing", [&] { QFile::link(appPath(QStringLiteral("gone")), lockPath()); },
         Refused::Nothing, 0, Lock::Held, 0},
        {"a link to a file of the person's", [&] { QFile::link(elsewhere, lockPath()); }, Refused::Nothing, 0,
         Lock::Held, 0},
        {"a folder with an item",
         [&] {
             QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName);
             writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
         },
         Refused::Nothing, 0, Lock::FolderInTheWay, 0},
        {"a lock this user may neither write nor remove", [&] { leftLock(0644); }, Refused::Writing, EPERM,
         Lock::NotRemovable, EPERM},
        {"a lock this user may not write, in a folder this user may not write", [&] { leftLock(0644); },
         Refused::Writing, EACCES, Lock::Unusable, EACCES},
        {"a lock this user may not write, on a disk that cannot be written", [&] { leftLock(0644); },
         Refused::Writing, EROFS, Lock::Unusable, EROFS},
        {"a lock a running copy holds, which this user may not write", runningCopysLock, Refused::Writing, 0,
         Lock::Taken, 0},
        {"a lock a running copy holds, which this user may not read either", runningCopysLock,
         Refused::Opening, 0, Lock::Taken, 0},
    };
    writeFile(QStringLiteral("notes.txt"), "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QString before = standing();
        {
            const ScopedRefusingDisk refusing(lockPath(), c.refused, c.removeError);
            EXPECT_EQ(platform::AppFolder::lock(), c.result);
        }
        if (c.result == Lock::Held) {
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
            EXPECT_TRUE(leftUnlocked());
        } else {
            EXPECT_EQ(platform::AppFolder::lockError(), c.error);
            EXPECT_EQ(platform::AppFolder::lockItem(), lockPath());
            EXPECT_EQ(standing(), before); // what stands in the way is left as it is
            if (c.result == Lock::Taken) {
                EXPECT_TRUE(QFile::rename(lockPath(), runningPath));
                running.unlock();
            }
        }
        QDir(lockPath()).removeRecursively();
        QFile::remove(lockPath());
        EXPECT_EQ(readFile(QStringLiteral("notes.txt")), "mine"); // a link is never followed
    }
}

// On a disk that locks as a network one (NFS) does, where an exclusive lock needs a file open for
// writing and a folder cannot be locked, a lock left by a copy that was killed is taken over, and a
// copy that runs keeps its own, though this machine's list of locks does not show it (it may run on
// another machine): the second start says so. A lock of another user, which this user may only
// read, is asked after on the disk; one this user may not even read cannot be told of, and is left.
TEST_F(AppFolderTakeOverTest, OnADiskThatLocksAsNfsDoesALeftLockIsTakenOverAndARunningCopyKeepsItsOwn)
{
    using Refused = RefusingDisk::Refused;
    struct Case
    {
        const char* what;
        Refused refused; // the lock is this user's, or another user's that this user may not write
        bool holder;     // a copy that runs holds it, in another process
        Lock result;
        int error;
    };
    const Case cases[] = {
        {"nothing there", Refused::Nothing, false, Lock::Held, 0},
        {"a lock left by a copy that was killed", Refused::Nothing, false, Lock::Held, 0},
        {"a lock a running copy holds", Refused::Nothing, true, Lock::Taken, 0},
        {"another user's lock, left by a copy that was killed", Refused::Writing, false, Lock::Held, 0},
        {"another user's lock, which a running copy holds", Refused::Writing, true, Lock::Taken, 0},
        {"another user's lock this user may not read, left by a copy that was killed", Refused::Opening,
         false, Lock::Unknowable, EACCES},
        {"another user's lock this user may not read, which a running copy holds", Refused::Opening, true,
         Lock::Unknowable, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what != std::string_view("nothing there"))
            leftLock(0644);
        std::optional<ChildHolding> copy;
        if (c.holder) {
            copy.emplace(lockPath());
            ASSERT_TRUE(copy->holds());
        }
        const QString before = standing();
        {
            ScopedRefusingDisk disk(lockPath(), c.refused, 0);
            disk->locksAsOnNfs = true;
            EXPECT_EQ(platform::AppFolder::lock(), c.result);
        }
        EXPECT_EQ(platform::AppFolder::lockError(), c.error);
        if (c.result == Lock::Held) {
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
            EXPECT_TRUE(leftUnlocked());
        } else {
            EXPECT_EQ(standing(), before);
        }
        copy.reset();
        QFile::remove(lockPath());
    }
}

// An error while the lock file is made is told for what it is: only a folder that cannot be
// written runs without a lock; a full disk, a quota used up, a failing device or too many open files
// end the start, having made nothing.
TEST_F(AppFolderTakeOverTest, EachErrorWhileTheLockIsMadeHasItsOwnOutcome)
{
    const std::pair<int, Lock> cases[] = {
        {ENOSPC, Lock::NotMade}, {EDQUOT, Lock::NotMade},  {EIO, Lock::NotMade},    {EMFILE, Lock::NotMade},
        {ENFILE, Lock::NotMade}, {EACCES, Lock::Unusable}, {EPERM, Lock::Unusable}, {EROFS, Lock::Unusable},
    };
    for (const auto& [error, result] : cases) {
        SCOPED_TRACE(std::strerror(error));
        ScopedFaultyDisk disk;
        if (result == Lock::Unusable) { // a folder this user may not write in, or a read-only disk
            disk->readOnlyFolder = m_dir.path();
            disk->readOnlyError = error;
        } else {
            disk->createError = error;
        }
        EXPECT_EQ(platform::AppFolder::lock(), result);
        EXPECT_EQ(platform::AppFolder::lockError(), error);
        EXPECT_EQ(standing(), QStringLiteral("nothing"));
    }
}

// A lock that fails for another reason than a copy holding it (a disk without locks) never says
// that a copy runs: nothing is held, and why is told.
TEST_F(AppFolderTakeOverTest, ALockRefusedForAnotherReasonThanAHolderIsNotTakenForARunningCopy)
{
    for (const int error : {ENOLCK, EOPNOTSUPP, EBADF, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        ScopedFaultyDisk disk;
        disk->lockError = error;
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Unlockable);
        EXPECT_EQ(platform::AppFolder::lockError(), error);
        EXPECT_FALSE(lockedByAnyone(lockPath()));
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Unlockable); // nothing was held
    }
}

// Another program that holds the application folder itself locked never keeps a start waiting.
TEST_F(AppFolderTakeOverTest, AFolderHeldByAnotherProgramNeverKeepsAStartWaiting)
{
    ChildHolding other(m_dir.path());
    ASSERT_TRUE(other.holds());
    auto started = std::async(std::launch::async, [] { return platform::AppFolder::lock(); });
    const bool returned = started.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    other.end(); // lets a start that waits go on, so that the test ends
    EXPECT_TRUE(returned) << "the start waited for the folder's holder";
    EXPECT_EQ(started.get(), Lock::Held);
    EXPECT_TRUE(heldHere());
}

// A copy taking over what it found at the lock's name may remove the file this start has opened,
// before this start locks it: the lock is then taken again, on the file at the name.
TEST_F(AppFolderTakeOverTest, AFileRemovedBeforeItIsLockedIsNotTakenForTheLock)
{
    class RemovedBeforeTheLock : public platform::FileSystemCalls
    {
    public:
        explicit RemovedBeforeTheLock(QByteArray path) : m_path(std::move(path)) {}
        int flock(int fd, int operation) override
        {
            if (!m_removed)
                m_removed = ::unlink(m_path.constData()) == 0;
            return platform::FileSystemCalls::flock(fd, operation);
        }

    private:
        QByteArray m_path;
        bool m_removed = false;
    };
    platform::install(std::make_unique<RemovedBeforeTheLock>(QFile::encodeName(lockPath())));
    EXPECT_EQ(platform::AppFolder::lock(), Lock::Held);
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
    EXPECT_TRUE(heldHere());
}

// A folder that cannot be written takes no lock file and keeps nothing out, whatever earlier runs left
// in it: a lock and a guard that every user may still open for writing stay as they are, unlocked.
// Once the folder may be written again, the next start holds it.
TEST_F(AppFolderTakeOverTest, AFolderThatCannotBeWrittenIsNotHeldButACopyRunningThereIsFound)
{
    const QString guardPath = appPath(platform::AppFolder::kGuardName);
    const struct
    {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"nothing in it", [] {}},
        {"a lock left in it", [&] { leftLock(0644); }},
        {"the lock and the guard of an earlier run",
         [] {
             ASSERT_EQ(platform::AppFolder::lock(), Lock::Held);
             platform::AppFolder::unlock();
         }},
    };
    for (const auto& c : cases) {
        for (const int error : {EROFS, EACCES}) { // a read-only disk, a folder this user may not write
            SCOPED_TRACE(std::string(c.what) + ", " + std::strerror(error));
            c.leave();
            const QString before = standing();
            const QStringList folder = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
            {
                ScopedFaultyDisk disk;
                disk->readOnlyFolder = m_dir.path();
                disk->readOnlyError = error;
                EXPECT_EQ(platform::AppFolder::lock(), Lock::Unusable);
                EXPECT_EQ(platform::AppFolder::lockError(), error);
                EXPECT_FALSE(lockedByAnyone(lockPath()));
                EXPECT_FALSE(lockedByAnyone(guardPath));
                platform::AppFolder::unlock(); // holds nothing: removes nothing
            }
            EXPECT_EQ(standing(), before);
            EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), folder);
            EXPECT_EQ(platform::AppFolder::lock(), Lock::Held); // writable again
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
            QFile::remove(lockPath());
            QFile::remove(guardPath);
        }
    }
    // A copy that started while the folder could be written, and runs, still keeps it: the next
    // start finds it (to bring it forward) instead of running beside it.
    ASSERT_EQ(platform::AppFolder::lock(), Lock::Held); // leaves the guard
    platform::AppFolder::unlock();
    QFile::remove(lockPath());
    const QString runningPath = lockPath() + QStringLiteral(".running");
    QLockFile running(runningPath);
    ASSERT_TRUE(running.tryLock(0));
    ASSERT_TRUE(QFile::rename(runningPath, lockPath())); // held by inode, whatever its name
    ScopedFaultyDisk disk;
    disk->readOnlyFolder = m_dir.path();
    disk->readOnlyError = EACCES;
    EXPECT_EQ(platform::AppFolder::lock(), Lock::Taken);
    EXPECT_TRUE(QFile::rename(lockPath(), runningPath));
}

// What refused this start and is gone when it is looked at again was taken away by another start
// beside it: the start looks again, and takes the folder, instead of taking it for a folder that
// cannot be written.
TEST_F(AppFolderTakeOverTest, WhatIsGoneWhenLookedAtAgainIsLookedForAgain)
{
    leftLock(0644);
    {
        ScopedRefusingDisk disk(lockPath(), RefusingDisk::Refused::Writing, 0);
        disk->goneWhenRefused = true;
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Held);
    }
    EXPECT_TRUE(heldHere());
}

// What keeps changing at the lock's name whenever this start looks (something other than a start,
// as no start changes it while another looks) is told for that: never as a copy that runs, and
// nothing is held.
TEST_F(AppFolderTakeOverTest, ALockThatKeepsChangingIsToldSoAndNotTakenForARunningCopy)
{
    auto disk = std::make_unique<ChangingDisk>();
    disk->item = QFile::encodeName(lockPath());
    platform::install(std::unique_ptr<platform::FileSystemCalls>(std::move(disk)));
    EXPECT_EQ(platform::AppFolder::lock(), Lock::Busy);
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
    EXPECT_EQ(platform::AppFolder::lockError(), 0);
    EXPECT_FALSE(lockedByAnyone(lockPath()));
    EXPECT_EQ(platform::AppFolder::lock(), Lock::Held); // nothing was held
}

// A lock this user may not even read is looked up in the kernel's list of locks by its disk and its
// inode: a lock on a file of the same inode number on another disk is no lock on it.
TEST_F(AppFolderTakeOverTest, TheKernelsListOfLocksIsReadByDiskAndInode)
{
    leftLock(0600);
    // How the kernel names this folder's disk in its list: as it names a file of it that is held.
    const QString held = appPath(QStringLiteral("held"));
    writeFile(QStringLiteral("held"), "");
    QByteArray disk;
    {
        ChildHolding holder(held);
        ASSERT_TRUE(holder.holds());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(held).constData(), &st), 0);
        QFile list(QStringLiteral("/proc/locks"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
        for (const QByteArray& field : list.readAll().simplified().split(' '))
            if (field.count(':') == 2 && field.endsWith(inode))
                disk = field.chopped(inode.size());
    }
    ASSERT_FALSE(disk.isEmpty());
    const QByteArray otherDisk = disk.endsWith('0') ? disk.chopped(1) + '1' : disk.chopped(1) + '0';
    struct Case
    {
        const char* what;
        std::function<QByteArray(const QByteArray& inode)> lines; // of the list, for the lock's inode
        Lock result;
    };
    const Case cases[] = {
        {"a lock on a file of its inode number on another disk",
         [&](const QByteArray& inode) {
             return "1: FLOCK  ADVISORY  WRITE 4711 " + otherDisk + ':' + inode + " 0 EOF\n";
         },
         Lock::Held},
        {"a lock on another file of its disk",
         [&](const QByteArray& inode) {
             return "1: FLOCK  ADVISORY  WRITE 4711 " + disk + ':' + inode + "1 0 EOF\n";
         },
         Lock::Held},
        {"a lock on it, after one on another disk",
         [&](const QByteArray& inode) {
             return "1: POSIX  ADVISORY  WRITE 4711 " + otherDisk + ':' + inode + " 0 EOF\n" +
                    "2: FLOCK  ADVISORY  WRITE 4712 " + disk + ':' + inode + " 0 EOF\n";
         },
         Lock::Taken},
    };
    const QString list = appPath(QStringLiteral("locks"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leftLock(0600);
        struct stat lock;
        ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &lock), 0);
        writeFile(QStringLiteral("locks"), c.lines(QByteArray::number(quint64(lock.st_ino))));
        {
            ScopedRefusingDisk refusing(lockPath(), RefusingDisk::Refused::Opening, 0);
            refusing->lockList = list;
            EXPECT_EQ(platform::AppFolder::lock(), c.result);
        }
        platform::AppFolder::unlock();
        QFile::remove(lockPath());
    }
}

// Every start takes the guard in turn while it looks at the lock's name. One that finds it held
// for longer than any start takes to look (a start stopped half-way) says so before long, having
// taken nothing: it never waits without end.
TEST_F(AppFolderTakeOverTest, AGuardHeldForLongKeepsAStartWaitingOnlyAWhile)
{
    const QString guard = appPath(platform::AppFolder::kGuardName);
    writeFile(platform::AppFolder::kGuardName, "");
    ChildHolding other(guard);
    ASSERT_TRUE(other.holds());
    auto started = std::async(std::launch::async, [] { return platform::AppFolder::lock(); });
    const bool returned = started.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    other.end(); // lets a start that waits go on, so that the test ends
    ASSERT_TRUE(returned) << "the start waited for the guard's holder";
    EXPECT_EQ(started.get(), Lock::Busy);
    EXPECT_EQ(standing(), QStringLiteral("nothing"));
}

// What stands at the guard's name and cannot be used is told, naming it, and left as it is: the
// start takes nothing. Never followed, never removed: a guard removed by its name may be the one
// another start holds.
TEST_F(AppFolderTakeOverTest, WhatCannotBeUsedAtTheGuardsNameIsToldAndLeft)
{
    const QString guard = appPath(platform::AppFolder::kGuardName);
    struct Case
    {
        const char* what;
        std::function<void()> make;
        bool unwritable;
        int error;
    };
    const Case cases[] = {
        {"a folder", [&] { QDir(m_dir.path()).mkdir(platform::AppFolder::kGuardName); }, false, EISDIR},
        {"a link", [&] { QFile::link(appPath(QStringLiteral("notes.txt")), guard); }, false, ELOOP},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(guard).constData(), 0600); }, false, 0},
        {"another user's file, which this user may not write",
         [&] { writeFile(platform::AppFolder::kGuardName, ""); }, true, EACCES},
    };
    writeFile(QStringLiteral("notes.txt"), "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QStringList before = folderListing();
        {
            const ScopedRefusingDisk refusing(
                guard, c.unwritable ? RefusingDisk::Refused::Writing : RefusingDisk::Refused::Nothing, 0);
            EXPECT_EQ(platform::AppFolder::lock(), Lock::InTheWay);
        }
        EXPECT_EQ(platform::AppFolder::lockError(), c.error);
        EXPECT_EQ(platform::AppFolder::lockItem(), guard);
        EXPECT_EQ(folderListing(), before);
        QDir(guard).removeRecursively();
        QFile::remove(guard);
    }
    EXPECT_EQ(readFile(QStringLiteral("notes.txt")), "mine");
}

// In a folder with the sticky bit, where another user's file may not be opened with O_CREAT, the
// guard another user made is opened all the same.
TEST_F(AppFolderTakeOverTest, AGuardOfAnotherUserIsTakenInAFolderWithTheStickyBit)
{
    writeFile(platform::AppFolder::kGuardName, "");
    {
        const ScopedRefusingDisk refusing(appPath(platform::AppFolder::kGuardName),
                                          RefusingDisk::Refused::Making, 0);
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Held);
    }
    EXPECT_TRUE(heldHere());
}

// The lock and the guard are files every user of the folder may open for writing, whatever this
// user's umask: a network disk locks a file only through a descriptor open for writing. A lock of
// this user's that others may not write becomes one they may, once held.
TEST_F(AppFolderTakeOverTest, TheLockAndTheGuardMayBeWrittenByEveryUserOfTheFolder)
{
    const mode_t umask = ::umask(077);
    const auto modeOf = [this](const QString& name) {
        struct stat st;
        return ::lstat(QFile::encodeName(appPath(name)).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    for (const bool leftBehind : {false, true}) {
        SCOPED_TRACE(leftBehind ? "a lock of this user's left behind" : "nothing there");
        if (leftBehind)
            leftLock(0600);
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Held);
        EXPECT_EQ(modeOf(platform::AppFolder::kLockName), 0666u);
        EXPECT_EQ(modeOf(platform::AppFolder::kGuardName), 0666u);
        platform::AppFolder::unlock();
        QFile::remove(lockPath());
        QFile::remove(appPath(platform::AppFolder::kGuardName));
    }
    ::umask(umask);
}

namespace {

// Starts of the program at the same moment, each a process of its own (and, run by root, a user of
// its own), over what stands at the lock's name.
class AppFolderRaceTest : public AppFolderTakeOverTest
{
protected:
    AppFolderRaceTest()
    {
        // A folder every user of it may write in, as a shared one is.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    }
    // SELVANE_LOCK_RACE_TRIALS sets how many; make test runs a few of each.
    static int trials()
    {
        const char* set = std::getenv("SELVANE_LOCK_RACE_TRIALS");
        return set && std::atoi(set) > 0 ? std::atoi(set) : 30;
    }
    // A file at the lock's name, of `mode`, of the first start's user or (`others`) of root, whom no
    // start runs as.
    void leftBy(mode_t mode, bool others) const
    {
        leftLock(mode);
        if (!others)
            (void)!::chown(QFile::encodeName(lockPath()).constData(), StartsTogether::userOf(0), gid_t(-1));
    }
    void clear() const
    {
        QDir(lockPath()).removeRecursively();
        QFile::remove(lockPath());
    }
    void race(int starts);
};

void AppFolderRaceTest::race(int starts)
{
    const bool root = ::geteuid() == 0;
    struct Kind
    {
        const char* what;
        std::function<void()> make;
        bool needsRoot; // a file of another user
    };
    const QString guard = appPath(platform::AppFolder::kGuardName);
    const Kind kinds[] = {
        {"nothing", [] {}, false},
        {"a lock left by a copy that was killed", [&] { leftBy(0644, false); }, false},
        {"a lock of mode 444", [&] { leftBy(0444, false); }, false},
        {"a lock of mode 000", [&] { leftBy(0000, false); }, false},
        {"another user's lock", [&] { leftBy(0644, true); }, true},
        {"another user's lock, which may not be read", [&] { leftBy(0600, true); }, true},
        {"a link to nothing", [&] { QFile::link(appPath(QStringLiteral("gone")), lockPath()); }, false},
        {"a link to a file of the person's",
         [&] { QFile::link(appPath(QStringLiteral("notes.txt")), lockPath()); }, false},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(lockPath()).constData(), 0666); }, false},
        {"an empty folder", [&] { QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName); }, false},
    };
    writeFile(QStringLiteral("notes.txt"), "mine");
    StartsTogether::Starter starter;
    const int count = trials();
    for (const Kind& kind : kinds) {
        if (kind.needsRoot && !root)
            continue; // no other user to be
        SCOPED_TRACE(kind.what);
        QMap<QString, int> outcomes; // "Held Taken", ... : how many trials had it
        int wrong = 0;
        for (int trial = 0; trial < count; ++trial) {
            clear();
            if (trial % 2 == 1)
                QFile::remove(guard); // the first starts ever on the folder, every other trial
            kind.make();
            const StartsTogether together(starter, starts);
            ASSERT_TRUE(together.starterAlone()) << "a thread ran beside the starter: it made no start";
            QStringList told;
            pid_t holder = -1;
            int held = 0;
            for (const StartsTogether::Answer& answer : together.answers()) {
                told.append(
                    answer.lock == Lock::Held || answer.lock == Lock::Taken
                        ? QLatin1String(nameOf(answer.lock))
                        : QStringLiteral("%1(%2)").arg(QLatin1String(nameOf(answer.lock)),
                                                       QString::fromLocal8Bit(std::strerror(answer.error))));
                if (answer.lock == Lock::Held) {
                    ++held;
                    holder = answer.pid;
                }
            }
            told.sort();
            // Exactly one holds, and holds the file at the lock's name; the others are told a copy runs.
            const bool right =
                together.ready() == starts && int(together.answers().size()) == starts && held == 1 &&
                told.count(QStringLiteral("Taken")) == starts - 1 && lockedByAnyone(lockPath()) &&
                readFile(platform::AppFolder::kLockName).startsWith(QByteArray::number(holder) + '\n');
            ++outcomes[told.join(' ') + (right ? QString() : QStringLiteral(" (wrong)"))];
            wrong += right ? 0 : 1;
        }
        QStringList counts;
        for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
            counts.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
        std::printf("%d starts over %s, %d trials: %s\n", starts, kind.what, count,
                    qPrintable(counts.join(QStringLiteral("; "))));
        std::fflush(stdout);
        EXPECT_EQ(wrong, 0) << qPrintable(counts.join(QStringLiteral("; ")));
    }
    clear();
    EXPECT_EQ(readFile(QStringLiteral("notes.txt")), "mine"); // a link is never followed
}

} // namespace

// What makes the starts of the races above, in a copy of this program of its own.
TEST(StartsTogether, DISABLED_Starter)
{
    StartsTogether::Starter::serve();
}

// Two or three starts at the same moment over whatever stands at the lock's name: in every trial
// exactly one holds the folder, and the others say that a copy runs. None removes the lock another
// has just made, of the inode number the item it found had.
TEST_F(AppFolderRaceTest, OfTwoStartsTogetherExactlyOneHoldsTheFolder)
{
    race(2);
}

TEST_F(AppFolderRaceTest, OfThreeStartsTogetherExactlyOneHoldsTheFolder)
{
    race(3);
}
