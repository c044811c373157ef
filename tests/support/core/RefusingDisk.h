#pragma once

#include "platform/Seams.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <memory>

// File-system calls that refuse one item as a user other than root is refused, root being refused
// nothing: opening it without creating it (another user's file, one no one may read) fails with
// EACCES, removing it with `removeError` (EPERM: another user's file in a folder that keeps each
// user's own, a file made immutable; EACCES or EROFS: a folder that cannot be written, where making
// a file of a name that is there still says that it is there). Everything else is the real call.
class RefusingDisk : public platform::FileSystemCalls
{
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        if (!(flags & O_CREAT) && path == unreadable)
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
