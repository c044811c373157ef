#include "CoreSupport.h"
#include "FaultyDisk.h"
#include "LockHolders.h"
#include "RefusingDisk.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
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
    struct Case
    {
        const char* what;
        std::function<void()> make;
        bool unwritable; // this user may not open it for writing
        int removeError; // 0: this user may remove it
        Lock result;
        int error; // for a lock not taken
    };
    QLockFile running(lockPath() + QStringLiteral(".running")); // a copy that runs holds this one
    const QString runningPath = lockPath() + QStringLiteral(".running");
    const QString elsewhere = appPath(QStringLiteral("notes.txt"));
    const Case cases[] = {
        {"a lock of mode 444", [&] { leftLock(0444); }, false, 0, Lock::Held, 0},
        {"a lock of mode 000", [&] { leftLock(0000); }, false, 0, Lock::Held, 0},
        {"a lock left behind, which this user may not remove", [&] { leftLock(0644); }, false, EPERM,
         Lock::Held, 0},
        {"another user's lock, which this user may not write", [&] { leftLock(0600); }, true, 0, Lock::Held,
         0},
        {"an empty folder", [&] { QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName); }, false, 0,
         Lock::Held, 0},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(lockPath()).constData(), 0600); }, false, 0, Lock::Held,
         0},
        {"a link to nothing", [&] { QFile::link(appPath(QStringLiteral("gone")), lockPath()); }, false, 0,
         Lock::Held, 0},
        {"a link to a file of the person's", [&] { QFile::link(elsewhere, lockPath()); }, false, 0,
         Lock::Held, 0},
        {"a folder with an item",
         [&] {
             QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName);
             writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
         },
         false, 0, Lock::FolderInTheWay, 0},
        {"a lock this user may neither write nor remove", [&] { leftLock(0644); }, true, EPERM,
         Lock::NotRemovable, EPERM},
        {"a lock this user may not write, in a folder this user may not write", [&] { leftLock(0644); }, true,
         EACCES, Lock::Unusable, EACCES},
        {"a lock this user may not write, on a disk that cannot be written", [&] { leftLock(0644); }, true,
         EROFS, Lock::Unusable, EROFS},
        {"a lock a running copy holds, which this user may not write",
         [&] {
             ASSERT_TRUE(running.tryLock(0));
             ASSERT_TRUE(QFile::rename(runningPath, lockPath())); // held by inode, whatever its name
         },
         true, 0, Lock::Taken, 0},
    };
    writeFile(QStringLiteral("notes.txt"), "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QString before = standing();
        {
            const ScopedRefusingDisk refusing(lockPath(), c.unwritable, c.removeError);
            EXPECT_EQ(platform::AppFolder::lock(), c.result);
        }
        if (c.result == Lock::Held) {
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
            EXPECT_TRUE(leftUnlocked());
        } else {
            EXPECT_EQ(platform::AppFolder::lockError(), c.error);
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
// copy that runs keeps its own: the second start says so.
TEST_F(AppFolderTakeOverTest, OnADiskThatLocksAsNfsDoesALeftLockIsTakenOverAndARunningCopyKeepsItsOwn)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::function<void()>& start)> around; // makes the case, then starts
        Lock result;
    };
    const Case cases[] = {
        {"nothing there", [](const std::function<void()>& start) { start(); }, Lock::Held},
        {"a lock left by a copy that was killed",
         [&](const std::function<void()>& start) {
             leftLock(0644);
             start();
         },
         Lock::Held},
        {"a lock a running copy holds in this process",
         [&](const std::function<void()>& start) {
             leftLock(0644);
             const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
             ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
             start();
             ::close(fd);
         },
         Lock::Taken},
        {"a lock a running copy holds in another process",
         [&](const std::function<void()>& start) {
             leftLock(0644);
             ChildHolding copy(lockPath());
             ASSERT_TRUE(copy.holds());
             start();
         },
         Lock::Taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFaultyDisk disk;
        disk->locksAsOnNfs = true;
        c.around([&] { EXPECT_EQ(platform::AppFolder::lock(), c.result); });
        EXPECT_EQ(platform::AppFolder::lockError(), 0);
        if (c.result == Lock::Held) {
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
        }
        EXPECT_TRUE(leftUnlocked());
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
        disk->createError = error;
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
        EXPECT_TRUE(leftUnlocked());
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

// A folder that cannot be written takes no lock file and keeps nothing out; a lock left in it stays.
TEST_F(AppFolderTakeOverTest, AFolderThatCannotBeWrittenIsNotHeld)
{
    for (const bool leftBehind : {false, true}) {
        SCOPED_TRACE(leftBehind ? "a lock left in it" : "nothing in it");
        if (leftBehind)
            leftLock(0644);
        const QString before = standing();
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();
        EXPECT_EQ(platform::AppFolder::lock(), Lock::Unusable);
        EXPECT_EQ(platform::AppFolder::lockError(), EROFS);
        EXPECT_EQ(standing(), before);
        platform::AppFolder::unlock(); // holds nothing: removes nothing
        EXPECT_EQ(standing(), before);
    }
}
