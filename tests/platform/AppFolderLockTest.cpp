#include "FaultyDisk.h"
#include "RefusingDisk.h"
#include "CoreSupport.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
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
    bool heldHere() const
    {
        const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return locked &&
               readFile(platform::AppFolder::kLockName).startsWith(QByteArray::number(::getpid()) + '\n');
    }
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
        bool unreadable; // for this user
        int removeError; // 0: this user may remove it
        Lock result;
        int error; // for a lock not taken
    };
    QLockFile running(lockPath() + QStringLiteral(".running")); // a copy that runs holds this one
    const QString runningPath = lockPath() + QStringLiteral(".running");
    const Case cases[] = {
        {"a lock of mode 444", [&] { leftLock(0444); }, false, 0, Lock::Held, 0},
        {"a lock of mode 000", [&] { leftLock(0000); }, false, 0, Lock::Held, 0},
        {"another user's lock, which this user may not read", [&] { leftLock(0600); }, true, 0, Lock::Held,
         0},
        {"an empty folder", [&] { QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName); }, false, 0,
         Lock::Held, 0},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(lockPath()).constData(), 0600); }, false, 0, Lock::Held,
         0},
        {"a link to nothing", [&] { QFile::link(appPath(QStringLiteral("gone")), lockPath()); }, false, 0,
         Lock::Held, 0},
        {"a folder with an item",
         [&] {
             QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName);
             writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
         },
         false, 0, Lock::FolderInTheWay, 0},
        {"a lock this user may not remove", [&] { leftLock(0644); }, false, EPERM, Lock::NotRemovable, EPERM},
        {"a lock left in a folder this user may not write", [&] { leftLock(0644); }, false, EACCES,
         Lock::Unusable, EACCES},
        {"a lock left in a folder on a disk that cannot be written", [&] { leftLock(0644); }, false, EROFS,
         Lock::Unusable, EROFS},
        {"a lock a running copy holds, which this user may not read",
         [&] {
             ASSERT_TRUE(running.tryLock(0));
             ASSERT_TRUE(QFile::rename(runningPath, lockPath())); // held by inode, whatever its name
         },
         true, 0, Lock::Taken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const QString before = standing();
        {
            const ScopedRefusingDisk refusing(lockPath(), c.unreadable, c.removeError);
            EXPECT_EQ(platform::AppFolder::lock(), c.result);
        }
        if (c.result == Lock::Held) {
            EXPECT_TRUE(heldHere());
            platform::AppFolder::unlock();
            EXPECT_EQ(standing(), QStringLiteral("nothing"));
        } else {
            EXPECT_EQ(platform::AppFolder::lockError(), c.error);
            EXPECT_EQ(standing(), before); // what stands in the way is left as it is
            if (c.result == Lock::Taken) {
                EXPECT_TRUE(QFile::rename(lockPath(), runningPath));
                running.unlock();
            }
            QDir(lockPath()).removeRecursively();
            QFile::remove(lockPath());
        }
    }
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
