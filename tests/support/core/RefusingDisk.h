#pragma once

#include "platform/Seams.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

// File-system calls that refuse one item as a user other than root is refused, root being refused
// nothing: opening it while it is there (another user's file, one no one may write) fails with
// EACCES, removing it with `removeError` (EPERM: another user's file in a folder that keeps each
// user's own, a file made immutable; EACCES or EROFS: a folder that cannot be written). Once it is
// gone, a file of its name is made as usual. Everything else is the real call.
class RefusingDisk : public platform::FileSystemCalls
{
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        struct stat st;
        if (path == unreadable && ::lstat(path, &st) == 0)
            return refuse(EACCES);
        return platform::FileSystemCalls::open(path, flags, mode);
    }
    int unlink(const char* path) override
    {
        if (path == unremovable)
            return refuse(removeError);
        return platform::FileSystemCalls::unlink(path);
    }

    QByteArray unreadable;
    QByteArray unremovable;
    int removeError = EPERM;

private:
    static int refuse(int error)
    {
        errno = error;
        return -1;
    }
};

// Installs a RefusingDisk for its lifetime, refusing `path` as asked, and puts the real calls back.
class ScopedRefusingDisk
{
public:
    // `removeError` 0: removable.
    ScopedRefusingDisk(const QString& path, bool unreadable, int removeError)
    {
        auto disk = std::make_unique<RefusingDisk>();
        if (unreadable)
            disk->unreadable = QFile::encodeName(path);
        if (removeError) {
            disk->unremovable = QFile::encodeName(path);
            disk->removeError = removeError;
        }
        platform::install(std::unique_ptr<platform::FileSystemCalls>(std::move(disk)));
    }
    ~ScopedRefusingDisk() { platform::install(std::unique_ptr<platform::FileSystemCalls>()); }
    ScopedRefusingDisk(const ScopedRefusingDisk&) = delete;
    ScopedRefusingDisk& operator=(const ScopedRefusingDisk&) = delete;
};
