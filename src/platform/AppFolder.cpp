#include "platform/AppFolder.h"

#include "platform/Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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
int& lastError()
{
    static int error = 0;
    return error;
}

using Lock = AppFolder::Lock;

Lock failed(Lock lock, int error)
{
    lastError() = error;
    return lock;
}

bool sameItem(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Holder { Process, None, Unknown };

// Whether the kernel's list of locks holds one on the file (by its inode number alone: a file
// system may name its device otherwise there, and a lock on another file of that number only makes
// this one look held, as a lock file was always believed). Unknown without the list.
Holder holderInKernelList(ino_t inode)
{
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return Holder::Unknown;
    // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234567 0 EOF"; a waiter's line has "->" after the number.
    const QByteArray wanted = ':' + QByteArray::number(quint64(inode));
    for (const QByteArray& line : list.readAll().split('\n')) {
        for (const QByteArray& field : line.simplified().split(' ')) {
            if (field.count(':') == 2 && field.endsWith(wanted))
                return Holder::Process;
        }
    }
    return Holder::None;
}

// Takes away `found`, what stands at the lock's name and cannot be the lock of a running copy:
// nothing when it is gone (the lock is then made anew), else what keeps the lock from being taken.
// A file this user may not open for writing (`openError`) may still be held by a running copy of
// another user: the kernel's list of locks tells.
std::optional<Lock> takeOver(const QByteArray& path, const struct stat& found, int openError)
{
    if (S_ISREG(found.st_mode)) {
        switch (holderInKernelList(found.st_ino)) {
        case Holder::Process:
            return Lock::Taken;
        case Holder::Unknown:
            return failed(Lock::Unknowable, openError);
        case Holder::None:
            break;
        }
    }
    // Only what was looked at is removed: a copy starting beside this one may have taken it away
    // and made its own lock there meanwhile.
    struct stat now;
    if (::lstat(path.constData(), &now) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(failed(Lock::Unknowable, errno));
    if (!sameItem(now, found))
        return std::nullopt;
    int removed = 0;
    if (S_ISDIR(found.st_mode)) {
        // Never a lock of the program's: an empty one is in no one's way, one with items is not
        // the program's to remove.
        removed = ::rmdir(path.constData());
        if (removed != 0 && (errno == ENOTEMPTY || errno == EEXIST))
            return Lock::FolderInTheWay;
    } else {
        removed = fileSystemCalls().unlink(path.constData());
    }
    if (removed == 0 || errno == ENOENT)
        return std::nullopt;
    // A folder that cannot be written keeps what is in it, and holds no lock.
    return failed(errno == EACCES || errno == EROFS ? Lock::Unusable : Lock::NotRemovable, errno);
}

// Why the lock file could not be opened for writing when the cause may stand at its name (a folder,
// a link, a file this user may not write) rather than in the disk.
bool mayBeInTheWay(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV:
        return true;
    default:
        return false;
    }
}

// What a lock file says of its holder, as Qt's lock files say it: the process, the program, the host.
QByteArray lockContents()
{
    return QByteArray::number(::getpid()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// Each turn either holds the lock, finds why not, or takes away one thing in the way (or finds that
// a copy starting beside this one changed the name meanwhile) and tries again.
constexpr int kTurns = 5;
} // namespace

const QString AppFolder::kLockName = QStringLiteral(".Selvane.lock");

AppFolder::Lock AppFolder::lock()
{
    if (heldLock().fd >= 0)
        return Lock::Held;
    lastError() = 0;
    FileSystemCalls& fs = fileSystemCalls();
    const QByteArray path = QFile::encodeName(child(kLockName));
    for (int turn = 0; turn < kTurns; ++turn) {
        // For reading and writing: a network disk (NFS) locks a file only through a descriptor open
        // for writing. Never through a link; a pipe at the name must not keep the open waiting.
        const int fd =
            fs.open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat found;
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            // A disk that is only read, a folder that is not there: nothing can be written in it.
            if (error == EROFS || error == ENOENT || error == ENOTDIR)
                return failed(Lock::Unusable, error);
            if (!mayBeInTheWay(error))
                return failed(Lock::NotMade, error); // a full disk, a quota, a failing device...
            if (::lstat(path.constData(), &found) != 0) {
                // Nothing there, and none may be made: the folder itself cannot be written.
                if (error == EACCES || error == EPERM)
                    return failed(Lock::Unusable, error);
                if (errno != ENOENT)
                    return failed(Lock::Unknowable, errno);
                continue;
            }
            if (const std::optional<Lock> inTheWay = takeOver(path, found, error))
                return *inTheWay;
            continue;
        }
        if (::fstat(fd, &found) != 0) {
            const int error = errno;
            fs.close(fd);
            return failed(Lock::NotMade, error);
        }
        if (!S_ISREG(found.st_mode)) { // a pipe, a device: no lock of the program's
            fs.close(fd);
            if (const std::optional<Lock> inTheWay = takeOver(path, found, 0))
                return *inTheWay;
            continue;
        }
        int locked = 0;
        while ((locked = fs.flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int error = errno;
            fs.close(fd);
            // Held means a copy runs; any other failure only says the disk keeps no locks.
            return error == EWOULDBLOCK ? Lock::Taken : failed(Lock::Unlockable, error);
        }
        // A copy taking over what it found at the name may have removed this file between the open
        // and the lock: a lock on a file no longer there keeps no one out.
        struct stat now;
        if (::lstat(path.constData(), &now) != 0 || !sameItem(now, found)) {
            fs.close(fd);
            continue;
        }
        // The words are for a person who looks; the lock is the file's lock, and holds when they
        // could not be written.
        const QByteArray says = lockContents();
        if (::ftruncate(fd, 0) == 0)
            fs.write(fd, says.constData(), size_t(says.size()));
        heldLock().fd = fd;
        return Lock::Held;
    }
    return Lock::Taken;
}

int AppFolder::lockError()
{
    return lastError();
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
