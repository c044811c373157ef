#pragma once

#include "FaultyDisk.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// File-system calls that refuse one item as a user other than root is refused, root being refused
// nothing. While the item is there, opening it for writing fails with EACCES (another user's file,
// one no one may write), or opening it at all (Refused::Opening: one this user may not read either),
// or opening it with O_CREAT (Refused::Making: another user's file in a folder with the sticky bit,
// under fs.protected_regular);
// removing it fails with `removeError` (EPERM: another user's file in a folder that keeps each
// user's own, a file made immutable; EACCES or EROFS: a folder that cannot be written). Once it is
// gone, a file of its name is made as usual. Everything else is a FaultyDisk's.
class RefusingDisk : public FaultyDisk
{
public:
    enum class Refused { Nothing, Writing, Opening, Making };

    int open(const char* path, int flags, mode_t mode) override
    {
        struct stat st;
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        const bool refuses = refused == Refused::Opening || (refused == Refused::Writing && writing) ||
                             (refused == Refused::Making && (flags & O_CREAT));
        if (path == item && refuses && ::lstat(path, &st) == 0) {
            if (goneWhenRefused)
                ::unlink(path);
            return refuse(EACCES);
        }
        return FaultyDisk::open(path, flags, mode);
    }
    int unlink(const char* path) override
    {
        if (path == item && removeError != 0)
            return refuse(removeError);
        return FaultyDisk::unlink(path);
    }

    QByteArray item;
    Refused refused = Refused::Nothing;
    int removeError = 0; // 0: removable
    // Taken away by something else the moment its opening is refused: gone when looked at again.
    bool goneWhenRefused = false;

private:
    static int refuse(int error)
    {
        errno = error;
        return -1;
    }
};

// File-system calls under which something other than a start of the program changes the item
// `item` whenever a start opens it: it is made the moment a start would make it, and taken away the
// moment a start would open it. Everything else is a FaultyDisk's.
class ChangingDisk : public FaultyDisk
{
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        if (path != item)
            return FaultyDisk::open(path, flags, mode);
        if (flags & O_EXCL) {
            ::close(::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            errno = EEXIST;
        } else {
            ::unlink(path);
            errno = ENOENT;
        }
        return -1;
    }

    QByteArray item;
};

// Installs a RefusingDisk for its lifetime, refusing `path` as asked, and puts the real calls back.
class ScopedRefusingDisk
{
public:
    ScopedRefusingDisk(const QString& path, RefusingDisk::Refused refused, int removeError)
    {
        auto disk = std::make_unique<RefusingDisk>();
        disk->item = QFile::encodeName(path);
        disk->refused = refused;
        disk->removeError = removeError;
        m_disk = disk.get();
        platform::install(std::unique_ptr<platform::FileSystemCalls>(std::move(disk)));
    }
    ~ScopedRefusingDisk() { platform::install(std::unique_ptr<platform::FileSystemCalls>()); }
    ScopedRefusingDisk(const ScopedRefusingDisk&) = delete;
    ScopedRefusingDisk& operator=(const ScopedRefusingDisk&) = delete;
    RefusingDisk* operator->() const { return m_disk; }

private:
    RefusingDisk* m_disk;
};
