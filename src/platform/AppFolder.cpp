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
    QByteArray path;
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

// Two copies started at once look at the lock one after the other: each holds the folder itself
// locked while it does. A folder that cannot be opened is looked at without it.
class FolderGuard
{
public:
    explicit FolderGuard(const QByteArray& folder)
        : m_fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and with it the folder's lock
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    int m_fd;
};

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

// Whether a running process holds what stands at the lock's name: the program keeps its lock file
// locked (flock) while it runs, as earlier versions did, so a file that no process holds locked was
// copied (with the folder, a backup put back) or outlived its owner, whatever it says. One that
// cannot be opened (another user's, one no one may read) is looked up in the kernel's list.
Holder holderOf(const QByteArray& path, const struct stat& st)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int fd = fs.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        const int cannotRead = errno;
        const Holder holder = holderInKernelList(st.st_ino);
        if (holder == Holder::Unknown)
            lastError() = cannotRead;
        return holder;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    fs.close(fd); // and with it the lock just taken
    return free ? Holder::None : Holder::Process;
}

// An error that says the folder itself cannot be written.
bool folderUnwritable(int error)
{
    return error == EACCES || error == EROFS;
}

// Takes away what stands at the lock's name when no process holds it: nothing when it is gone, else
// what keeps the lock from being taken.
std::optional<AppFolder::Lock> removeLeftLock(const QByteArray& path)
{
    using Lock = AppFolder::Lock;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        lastError() = errno;
        return errno == ENOENT ? std::nullopt : std::optional(Lock::Unknowable);
    }
    int removed = 0;
    if (S_ISDIR(st.st_mode)) {
        // Never a lock of the program's: an empty one is in no one's way, one with items is not
        // the program's to remove.
        removed = ::rmdir(path.constData());
        if (removed != 0 && (errno == ENOTEMPTY || errno == EEXIST))
            return Lock::FolderInTheWay;
    } else {
        switch (holderOf(path, st)) {
        case Holder::Process:
            return Lock::Taken;
        case Holder::Unknown:
            return Lock::Unknowable;
        case Holder::None:
            break;
        }
        removed = fileSystemCalls().unlink(path.constData());
    }
    if (removed == 0 || errno == ENOENT)
        return std::nullopt;
    lastError() = errno;
    return folderUnwritable(errno) ? Lock::Unusable : Lock::NotRemovable;
}

// What a lock file says of its holder, as Qt's lock files say it: the process, the program, the host.
QByteArray lockContents()
{
    return QByteArray::number(::getpid()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}
} // namespace

const QString AppFolder::kLockName = QStringLiteral(".Selvane.lock");

AppFolder::Lock AppFolder::lock()
{
    if (heldLock().fd >= 0)
        return Lock::Held;
    lastError() = 0;
    FileSystemCalls& fs = fileSystemCalls();
    const QByteArray path = QFile::encodeName(child(kLockName));
    const FolderGuard guard(QFile::encodeName(AppFolder::path()));
    // Made anew once what was left there is gone; a copy that comes between takes it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = fs.open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            // The lock is the file's lock, not its words: one that could not be written holds too.
            const QByteArray says = lockContents();
            fs.write(fd, says.constData(), size_t(says.size()));
            heldLock() = {fd, path};
            return Lock::Held;
        }
        if (errno != EEXIST) {
            lastError() = errno;
            return Lock::Unusable;
        }
        if (const std::optional<Lock> inTheWay = removeLeftLock(path))
            return *inTheWay;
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
    // Removed while still locked, so that no copy takes a lock that is going.
    FileSystemCalls& fs = fileSystemCalls();
    fs.unlink(held.path.constData());
    fs.close(held.fd);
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
