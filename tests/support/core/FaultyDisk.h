#pragma once

#include "platform/Seams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <map>
#include <vector>

// File-system calls that fail where a failing device, a full disk or a read-only folder would, or
// lock as a network disk does, and pass everything else to the real ones. Root ignores permissions, so faults
// cannot be made with them. Records every call.
class FaultyDisk : public platform::FileSystemCalls
{
public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int link(int fd, const char* path) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int flock(int fd, int operation) override;
    int fstatfs(int fd, struct statfs* out) override;
    int access(const char* path, int mode) override;
    ssize_t pread(int fd, void* to, size_t size, off_t offset) override;

    // Writes pass until `writeLimit` bytes have been written in all; the write that crosses it
    // writes what fits, and every write after it fails with `writeError`. -1: no limit.
    qint64 writeLimit = -1;
    int writeError = 0;
    int fileSyncError = 0;     // a file's sync fails with this
    int folderSyncError = 0;   // a folder's sync fails with this
    QString readOnlyFolder;    // nothing is created, renamed or removed in it, nor may be (access)
    int readOnlyError = EROFS; // what its refusals give: EACCES for a folder without permission
    // Off: files cannot be opened without a name, as on file systems that have no such files.
    bool unnamedFiles = true;
    // An open that may make the file fails with this (ENOSPC, EDQUOT, EIO, EMFILE, ...), as though
    // the file were not there yet. 0: none does.
    int createError = 0;
    // Locks as on a network disk (NFS): an exclusive lock needs a descriptor open for writing, and a
    // folder cannot be locked at all (EBADF); the disk tells it is NFS, and the kernel's list of
    // locks (/proc/locks) shows none of its locks, as they may be held by other machines (the
    // test's other processes stand for those).
    bool locksAsOnNfs = false;
    QString lockList;  // a file read in place of the kernel's list of locks; empty: the real one
    int lockError = 0; // every lock fails with this (ENOLCK: a disk that keeps no locks)
    // The kind of disk the kernel names (statfs's f_type: OVERLAYFS_SUPER_MAGIC, FUSE_SUPER_MAGIC,
    // ...); 0: the real one's.
    long diskType = 0;

    // The reads of a file kept open (pread), as a disk written from elsewhere, or a failing one,
    // gives them: from `readsFrom` on in the file, other bytes (`otherBytes`, laid over what the
    // file holds there), the file's end (cut short beneath), or a failure (`readError`, after the
    // bytes before it, as a disk gives them before a bad sector). Not recorded in `calls`.
    enum class Reads { AsTheyAre, OtherBytes, EndAt, FailFrom };
    Reads reads = Reads::AsTheyAre;
    qint64 readsFrom = 0;
    QByteArray otherBytes;
    int readError = EIO;

    // "open NAME", "write NAME", "fsync NAME", "close NAME", "link NAME", "rename FROM TO", "unlink
    // NAME", "flock NAME", by file name; a file without a name is "(unnamed)", a folder its own name.
    QStringList calls;
    qint64 written = 0;

private:
    bool isReadOnly(const QString& folder) const;
    bool inReadOnlyFolder(const char* path) const;
    QString nameOf(int fd) const;
    std::map<int, QString> m_names;
    std::map<int, bool> m_folders;
};

// Installs a FaultyDisk for its lifetime and puts the real calls back after.
class ScopedFaultyDisk
{
public:
    ScopedFaultyDisk();
    ~ScopedFaultyDisk();
    ScopedFaultyDisk(const ScopedFaultyDisk&) = delete;
    ScopedFaultyDisk& operator=(const ScopedFaultyDisk&) = delete;
    FaultyDisk* operator->() const { return m_disk; }
    FaultyDisk& operator*() const { return *m_disk; }

private:
    FaultyDisk* m_disk;
};

// What a save killed just before its rename leaves beside `path`: its temporary file, named, which
// holds `bytes`. Made with the real disk in place, and put back after. Returns the temporary
// file's name. `named`: the file system has no files without names, so it was named from the start.
QString leftByAKilledSave(const QString& path, bool named = false,
                          const QByteArray& bytes = "left by a killed save");

// One way a save can fail, set on a disk, for a file of `size` bytes written into `folder`.
struct DiskFault
{
    QString name;
    std::function<void(FaultyDisk&, qint64 size, const QString& folder)> apply;
    int error; // the system's reason the save fails with, which the person is told (files::reasonOf)
};

// Every fault a writer must survive: the device failing after a number of bytes (none, one, half
// the file, all but the last byte), the disk full from the start or half-way, a full disk that
// shows only at the sync, and a read-only folder; each with and without files that have no name.
std::vector<DiskFault> diskFaults();

// The names in a folder, hidden ones too, sorted: what a failed save must leave as it found it.
QStringList folderEntries(const QString& folder);

class TestMessages;

// Makes one save under each fault, for a file of `size` bytes written into `folder`: `save` runs
// with the faulty disk in place and `check` after it, under the fault's name. Whatever the fault,
// the person is told in one message that the file could not be written, with the fault's reason
// (naming `file`, a path, when it is given), and the folder holds what it held before.
void saveUnderEachFault(qint64 size, const QString& folder, TestMessages& messages,
                        const std::function<void()>& save, const std::function<void()>& check,
                        const QString& file = {});
