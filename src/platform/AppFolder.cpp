#include "platform/AppFolder.h"

#include "platform/Files.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}

struct HeldLock
{
    int fd = -1;
};
HeldLock& heldLock()
{
    static HeldLock held;
    return held;
}
struct LastFailure
{
    int error = 0;
    QByteArray item;
};
LastFailure& lastFailure()
{
    static LastFailure failure;
    return failure;
}

using Lock = AppFolder::Lock;

Lock failed(Lock lock, int error, const QByteArray& item)
{
    lastFailure() = {error, item};
    return lock;
}

bool sameItem(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gone since it was looked at (ESTALE: removed on a network disk).
bool isGone(int error)
{
    return error == ENOENT || error == ESTALE;
}

// Gone or another kind of item since it was looked at: a link, a folder, a socket.
bool hasChanged(int error)
{
    return isGone(error) || error == ELOOP || error == EISDIR || error == ENXIO;
}

void closeFile(int fd)
{
    fileSystemCalls().close(fd);
}

int flockRetried(int fd, int operation)
{
    int result = 0;
    while ((result = fileSystemCalls().flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

// The lock and the guard may be opened for writing by every user of the folder, whatever this
// user's umask: a network disk locks a file only through a descriptor open for writing.
constexpr mode_t kSharedMode = 0666;
void shareWithEveryUser(int fd, const struct stat& st)
{
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kSharedMode)
        (void)::fchmod(fd, kSharedMode);
}

// A start that finds the guard held waits for its turn, as long as a start may take to look at the
// lock's name: never without end.
constexpr int kGuardWaitMs = 5000;

// The guard, held by this start while it lives.
class Guard
{
public:
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard()
    {
        if (m_fd >= 0)
            closeFile(m_fd);
    }
    // Nothing once held, else why not.
    std::optional<Lock> take(const QByteArray& path, const QByteArray& folder);
    int fd() const { return m_fd; }
    const struct stat& status() const { return m_status; }

private:
    int m_fd = -1;
    struct stat m_status = {};
};

std::optional<Lock> Guard::take(const QByteArray& path, const QByteArray& folder)
{
    FileSystemCalls& fs = fileSystemCalls();
    const QDeadlineTimer deadline(kGuardWaitMs);
    int pauseMs = 1;
    for (;;) {
        Lock waitingFor = Lock::Busy; // what holds this start up, should its time run out
        int error = 0;
        // Made only where there is none: opening another user's file with O_CREAT is refused in a
        // folder with the sticky bit (fs.protected_regular).
        int fd = fs.open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0 && isGone(errno))
            fd = fs.open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         kSharedMode);
        if (fd < 0) {
            error = errno;
            if (error == EROFS || isGone(error) || error == ENOTDIR)
                return failed(Lock::Unusable, error, path);
            if (error == EEXIST) {
                // Made by another start this moment: its turn.
            } else if (error == EACCES || error == EPERM) {
                // A folder this user may not write in: nothing can be saved there.
                if (fs.access(folder.constData(), W_OK) != 0)
                    return failed(Lock::Unusable, errno, path);
                // Else a guard another user has made this moment, before that start let every user
                // write it, or one this user may never write; or gone since (taken away by hand).
                struct stat st;
                if (::lstat(path.constData(), &st) == 0)
                    waitingFor = Lock::InTheWay;
            } else if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV) {
                return failed(Lock::InTheWay, error, path); // a link, a folder, a socket, a device
            } else if (error != EINTR) {
                return failed(Lock::NotMade, error, path); // a full disk, a quota, a failing device...
            }
        } else {
            if (::fstat(fd, &m_status) != 0) {
                error = errno;
                closeFile(fd);
                return failed(Lock::NotMade, error, path);
            }
            if (!S_ISREG(m_status.st_mode)) { // a pipe
                closeFile(fd);
                return failed(Lock::InTheWay, 0, path);
            }
            shareWithEveryUser(fd, m_status);
            if (flockRetried(fd, LOCK_EX | LOCK_NB) == 0) {
                m_fd = fd;
                return std::nullopt;
            }
            error = errno;
            closeFile(fd);
            if (error != EWOULDBLOCK)
                return failed(Lock::Unlockable, error, path);
            error = 0; // held by another start, which looks at the lock's name: its turn
        }
        if (deadline.hasExpired())
            return failed(waitingFor, error, path);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        pauseMs = std::min(pauseMs * 2, 20);
    }
}

// Whether the disk is one whose every lock this machine's kernel knows: a local one, or one the
// kernel lays over a local one (overlayfs, ecryptfs), not a network disk where a copy on another
// machine may hold a lock that no list here shows.
bool locksAllKnownHere(int fd)
{
    return files::diskKindOf(fd) != files::DiskKind::Other;
}

// How the kernel's list of locks names the disk of `st`. The list names a disk by the device the
// kernel mounted, which need not be the one a file's status gives (btrfs gives each subvolume its
// own): the guard, on the same disk and held by this start, shows the kernel's name in the locks of
// its descriptor.
QByteArray deviceInKernelList(const struct stat& st, const Guard& guard)
{
    if (st.st_dev == guard.status().st_dev) {
        QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(guard.fd()));
        const QByteArray inode = ':' + QByteArray::number(quint64(guard.status().st_ino));
        if (info.open(QIODevice::ReadOnly)) {
            // "lock:\t1: FLOCK  ADVISORY  WRITE 4711 00:2f:1234567 0 EOF"
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (!line.startsWith("lock:"))
                    continue;
                for (const QByteArray& field : line.simplified().split(' ')) {
                    if (field.count(':') == 2 && field.endsWith(inode))
                        return field.chopped(inode.size());
                }
            }
        }
    }
    return QByteArray::number(::major(st.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(::minor(st.st_dev), 16).rightJustified(2, '0');
}

enum class Holder { Process, None, Unknown };

// Whether the kernel's list of locks holds one on the file `st`, by its disk and its inode number
// (an inode number alone may be a file's on another disk). Unknown without the list.
Holder holderInKernelList(const struct stat& st, const Guard& guard)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int fd = fs.open("/proc/locks", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return Holder::Unknown;
    QByteArray list;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        list.append(buffer, qMax<ssize_t>(got, 0));
    fs.close(fd);
    if (got < 0)
        return Holder::Unknown;
    // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234567 0 EOF"; a waiter's line has "->" after the number.
    const QByteArray wanted = deviceInKernelList(st, guard) + ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : list.split('\n')) {
        for (const QByteArray& field : line.simplified().split(' ')) {
            if (field == wanted)
                return Holder::Process;
        }
    }
    return Holder::None;
}

// Takes away `found`, what stands at the lock's name and no copy holds: nothing once it is gone,
// else what keeps it there.
std::optional<Lock> removeStale(const QByteArray& path, const struct stat& found)
{
    int removed = 0;
    if (S_ISDIR(found.st_mode)) {
        // Never a lock of the program's: an empty one is in no one's way, one with items is not
        // the program's to remove.
        removed = ::rmdir(path.constData());
        if (removed != 0 && (errno == ENOTEMPTY || errno == EEXIST))
            return failed(Lock::FolderInTheWay, 0, path);
    } else {
        removed = fileSystemCalls().unlink(path.constData());
    }
    if (removed == 0 || isGone(errno))
        return std::nullopt;
    // A folder that cannot be written keeps what is in it, and holds no lock.
    return failed(errno == EACCES || errno == EROFS ? Lock::Unusable : Lock::NotRemovable, errno, path);
}

// A lock file this user may not open for writing may be another user's, whose copy runs, here or
// on another machine. The disk is asked: a shared lock is refused while a copy holds the lock, on a
// network disk too. A file this user may not even read is looked up in the kernel's list of locks,
// which on a network disk does not show the copies of other machines. Nothing when it is taken
// away, or gone, so that the start looks again.
std::optional<Lock> takeOverUnwritable(const QByteArray& path, const struct stat& found, int openError,
                                       const Guard& guard)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int fd = fs.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd >= 0) {
        struct stat opened;
        const bool same = ::fstat(fd, &opened) == 0 && sameItem(opened, found);
        const int asked = same ? flockRetried(fd, LOCK_SH | LOCK_NB) : 0;
        const int error = errno;
        closeFile(fd);
        if (!same)
            return std::nullopt; // changed since it was looked at: look again
        if (asked != 0 && error == EWOULDBLOCK)
            return failed(Lock::Taken, 0, path);
        if (asked != 0)
            return failed(Lock::Unknowable, error, path);
        return removeStale(path, found);
    }
    const int error = errno;
    if (hasChanged(error))
        return std::nullopt;
    if (error != EACCES && error != EPERM)
        return failed(Lock::Unknowable, error, path);
    switch (holderInKernelList(found, guard)) {
    case Holder::Process:
        return failed(Lock::Taken, 0, path);
    case Holder::None:
        if (locksAllKnownHere(guard.fd()))
            return removeStale(path, found);
        [[fallthrough]];
    case Holder::Unknown:
        break;
    }
    return failed(Lock::Unknowable, openError, path);
}

// What a lock file says of its holder, as Qt's lock files say it: the process, the program, the host.
QByteArray lockContents()
{
    return QByteArray::number(::getpid()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// Under the guard, no other start changes what stands at the lock's name; each turn holds the lock,
// finds why not, or takes away one thing in the way (or finds what changed it meanwhile, which no
// start did) and looks again.
constexpr int kTurns = 5;

Lock lockUnderGuard(const QByteArray& path, const QByteArray& folder, const Guard& guard,
                    const QByteArray& says)
{
    FileSystemCalls& fs = fileSystemCalls();
    for (int turn = 0; turn < kTurns; ++turn) {
        struct stat found;
        int fd = -1;
        if (::lstat(path.constData(), &found) != 0) {
            if (!isGone(errno))
                return failed(Lock::Unknowable, errno, path);
            fd = fs.open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         kSharedMode);
            if (fd < 0) {
                const int error = errno;
                if (error == EEXIST || error == EINTR)
                    continue;
                // A disk that is only read, a folder that is not there or may not be written in.
                if (error == EROFS || error == EACCES || error == EPERM || isGone(error) || error == ENOTDIR)
                    return failed(Lock::Unusable, error, path);
                return failed(Lock::NotMade, error, path); // a full disk, a quota, a failing device...
            }
        } else if (!S_ISREG(found.st_mode)) {
            // A link, a pipe, a folder: no lock of the program's, and never opened (a link is not
            // followed; a device may do something when opened).
            if (const std::optional<Lock> inTheWay = removeStale(path, found))
                return *inTheWay;
            continue;
        } else {
            fd = fs.open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
            if (fd < 0) {
                const int error = errno;
                if (error == EACCES || error == EPERM) {
                    if (const std::optional<Lock> taken = takeOverUnwritable(path, found, error, guard))
                        return *taken;
                    continue;
                }
                if (error == EROFS)
                    return failed(Lock::Unusable, error, path);
                if (hasChanged(error) || error == EINTR)
                    continue;
                return failed(Lock::NotMade, error, path);
            }
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            closeFile(fd);
            return failed(Lock::NotMade, error, path);
        }
        if (!S_ISREG(opened.st_mode)) { // changed since it was looked at
            closeFile(fd);
            continue;
        }
        if (flockRetried(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            closeFile(fd);
            // Held means a copy runs; any other failure only says the disk keeps no locks.
            return error == EWOULDBLOCK ? failed(Lock::Taken, 0, path)
                                        : failed(Lock::Unlockable, error, path);
        }
        // Removed between the open and the lock (by hand: no start does it while this one holds the
        // guard), a lock on a file no longer there keeps no one out.
        struct stat now;
        if (::lstat(path.constData(), &now) != 0 || !sameItem(now, opened)) {
            closeFile(fd);
            continue;
        }
        // A folder that cannot be written holds no lock, though the lock file an earlier run left
        // there opens for writing: nothing could be saved there. Asked only now, so that a copy
        // that runs in a folder made read-only since it started is still found, and brought forward.
        if (fs.access(folder.constData(), W_OK) != 0) {
            const int error = errno;
            closeFile(fd);
            return failed(Lock::Unusable, error, path);
        }
        shareWithEveryUser(fd, opened);
        // The words are for a person who looks; the lock is the file's lock, and holds when they
        // could not be written.
        if (::ftruncate(fd, 0) == 0)
            fs.write(fd, says.constData(), size_t(says.size()));
        heldLock().fd = fd;
        return Lock::Held;
    }
    return failed(Lock::Busy, 0, path);
}
} // namespace

const QString AppFolder::kLockName = QStringLiteral(".Selvane.lock");
const QString AppFolder::kGuardName = QStringLiteral(".Selvane.lock.guard");

AppFolder::Lock AppFolder::lock()
{
    if (heldLock().fd >= 0)
        return Lock::Held;
    lastFailure() = {};
    const QByteArray says = lockContents();
    Guard guard;
    const QByteArray folder = QFile::encodeName(path());
    if (const std::optional<Lock> notTaken = guard.take(QFile::encodeName(child(kGuardName)), folder))
        return *notTaken;
    return lockUnderGuard(QFile::encodeName(child(kLockName)), folder, guard, says);
}

int AppFolder::lockError()
{
    return lastFailure().error;
}

QString AppFolder::lockItem()
{
    return QFile::decodeName(lastFailure().item);
}

void AppFolder::unlock()
{
    HeldLock& held = heldLock();
    if (held.fd < 0)
        return;
    // The file stays, unlocked: taking its name away would let a copy that has just opened it hold
    // a file no longer there while the next one makes a new one.
    fileSystemCalls().close(held.fd);
    held = {};
}

QString AppFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (the song file is read while the program starts):
    // the folder Qt takes it from on Linux.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QDir AppFolder::dir()
{
    return QDir(path());
}

QString AppFolder::child(const QString& name)
{
    return dir().filePath(name);
}

bool AppFolder::exists(const QString& name)
{
    return QFileInfo::exists(child(name));
}

void AppFolder::setPath(const QString& path)
{
    overridePath() = path;
}

} // namespace platform
