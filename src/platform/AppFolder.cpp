#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> held;
    return held;
}

// QLockFile keeps its file locked (flock) while its owner runs: a lock file that no process holds
// locked was copied (with the folder, a backup put back) or outlived its owner, even one that says
// a running copy holds it, or one a power cut left empty. When that cannot be told (a file system
// without such locks), the lock file is believed.
bool heldByNoProcess(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd); // and with it the lock just taken
    return free;
}
} // namespace

const QString AppFolder::kLockName = QStringLiteral(".Selvane.lock");

AppFolder::Lock AppFolder::lock()
{
    if (heldLock())
        return Lock::Held;
    auto file = std::make_unique<QLockFile>(child(kLockName));
    // Only a process that has ended lets its lock go, however long the program has been running.
    file->setStaleLockTime(0);
    if (!file->tryLock(0) && file->error() == QLockFile::LockFailedError &&
        heldByNoProcess(child(kLockName)) && file->removeStaleLockFile())
        file->tryLock(0);
    switch (file->error()) {
    case QLockFile::NoError:
        heldLock() = std::move(file);
        return Lock::Held;
    case QLockFile::LockFailedError:
        return Lock::Taken;
    default:
        return Lock::Unusable;
    }
}

void AppFolder::unlock()
{
    heldLock().reset();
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
