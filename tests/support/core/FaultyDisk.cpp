/*
 * Wraps each file-system call. It records the call by file name in calls, then either fails with
 * an errno the test chose or hands the call on to the real platform::FileSystemCalls. Each
 * descriptor's name, and whether it is a folder, is kept in two maps filled by open and link and
 * emptied by close, so later write, fsync, flock and close entries name their file.
 * ScopedFaultyDisk and leftByAKilledSave install a disk and put the real calls back afterwards.
 * diskFaults and saveUnderEachFault run one save under each preset DiskFault, then check the
 * message and the folder.
 */
#include "FaultyDisk.h"

#include "CoreSeams.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

QString fileName(const char* path)
{
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QString folderOf(const char* path)
{
    return QFileInfo(QFile::decodeName(path)).absolutePath();
}

// Sets errno and returns -1, the form in which the real calls report failure, so callers handle it
// as they would the system's own.
int failWith(int error)
{
    errno = error;
    return -1;
}

} // namespace

// An empty readOnlyFolder marks nothing. Otherwise the setting is made absolute, so a relative one
// still matches the absolute folders that folderOf gives.
bool FaultyDisk::isReadOnly(const QString& folder) const
{
    return !readOnlyFolder.isEmpty() && folder == QFileInfo(readOnlyFolder).absoluteFilePath();
}

bool FaultyDisk::inReadOnlyFolder(const char* path) const
{
    return isReadOnly(folderOf(path));
}

// Descriptors not opened through this disk, or already closed, show as "?" in calls.
QString FaultyDisk::nameOf(int fd) const
{
    const auto it = m_names.find(fd);
    return it == m_names.end() ? QStringLiteral("?") : it->second;
}

int FaultyDisk::open(const char* path, int flags, mode_t mode)
{
    // The kernel's list of locks is read from lockList when that is set, otherwise from /dev/null
    // under locksAsOnNfs, so no test lock shows. This open is not recorded in calls.
    if (qstrcmp(path, "/proc/locks") == 0 && (locksAsOnNfs || !lockList.isEmpty()))
        return platform::FileSystemCalls::open(
            lockList.isEmpty() ? "/dev/null" : QFile::encodeName(lockList).constData(), flags, mode);
    // The whole O_TMPFILE mask is compared, because it contains O_DIRECTORY's bit and a test of
    // any single bit would also catch plain folder opens.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const QString name = unnamed ? QStringLiteral("(unnamed)") : fileName(path);
    calls.append(QStringLiteral("open ") + name);
    if (unnamed && !unnamedFiles)
        return failWith(EOPNOTSUPP);
    // An unnamed file is opened on its folder's own path, so that path is checked as the folder. A
    // named create is checked against the folder the file lies in.
    if ((unnamed && isReadOnly(QFileInfo(QFile::decodeName(path)).absoluteFilePath())) ||
        ((flags & O_CREAT) && inReadOnlyFolder(path)))
        return failWith(readOnlyError);
    if ((flags & O_CREAT) && createError != 0)
        return failWith(createError);
    const int fd = platform::FileSystemCalls::open(path, flags, mode);
    if (fd >= 0) {
        m_names[fd] = name;
        m_folders[fd] = !unnamed && (flags & O_DIRECTORY); // O_TMPFILE holds O_DIRECTORY's bit
    }
    return fd;
}

ssize_t FaultyDisk::write(int fd, const void* data, size_t size)
{
    calls.append(QStringLiteral("write ") + nameOf(fd));
    // Example: writeLimit 10, written 7, size 5 gives allowed 3. The write returns 3 and written
    // becomes 10, so the next write fails with writeError.
    size_t allowed = size;
    if (writeLimit >= 0) {
        if (written >= writeLimit)
            return failWith(writeError);
        allowed = std::min<size_t>(size, size_t(writeLimit - written));
    }
    const ssize_t n = platform::FileSystemCalls::write(fd, data, allowed);
    if (n > 0)
        written += n;
    return n;
}

int FaultyDisk::fsync(int fd)
{
    calls.append(QStringLiteral("fsync ") + nameOf(fd));
    // operator[] inserts false for a descriptor it has not seen, so that descriptor is synced as a
    // file.
    const int error = m_folders[fd] ? folderSyncError : fileSyncError;
    if (error != 0)
        return failWith(error);
    return platform::FileSystemCalls::fsync(fd);
}

int FaultyDisk::close(int fd)
{
    calls.append(QStringLiteral("close ") + nameOf(fd));
    m_names.erase(fd);
    m_folders.erase(fd);
    return platform::FileSystemCalls::close(fd);
}

int FaultyDisk::link(int fd, const char* path)
{
    calls.append(QStringLiteral("link ") + fileName(path));
    if (inReadOnlyFolder(path))
        return failWith(readOnlyError);
    const int result = platform::FileSystemCalls::link(fd, path);
    // Once a link names an unnamed file, its later calls are recorded under that name instead of
    // "(unnamed)".
    if (result == 0)
        m_names[fd] = fileName(path);
    return result;
}

int FaultyDisk::rename(const char* from, const char* to)
{
    calls.append(QStringLiteral("rename ") + fileName(from) + QLatin1Char(' ') + fileName(to));
    if (inReadOnlyFolder(from) || inReadOnlyFolder(to))
        return failWith(readOnlyError);
    return platform::FileSystemCalls::rename(from, to);
}

int FaultyDisk::unlink(const char* path)
{
    calls.append(QStringLiteral("unlink ") + fileName(path));
    if (inReadOnlyFolder(path))
        return failWith(readOnlyError);
    return platform::FileSystemCalls::unlink(path);
}

int FaultyDisk::flock(int fd, int operation)
{
    calls.append(QStringLiteral("flock ") + nameOf(fd));
    // lockError is checked first, so it refuses unlocks too.
    if (lockError != 0)
        return failWith(lockError);
    // Under NFS rules only locking can fail: a folder, or an exclusive lock on a descriptor open
    // read-only, gives EBADF.
    if (locksAsOnNfs && (operation & LOCK_UN) == 0) {
        struct stat st;
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        const bool forWriting = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
        if (folder || ((operation & LOCK_EX) && !forWriting))
            return failWith(EBADF);
    }
    return platform::FileSystemCalls::flock(fd, operation);
}

int FaultyDisk::fstatfs(int fd, struct statfs* out)
{
    const int result = platform::FileSystemCalls::fstatfs(fd, out);
    if (result == 0 && locksAsOnNfs)
        out->f_type = NFS_SUPER_MAGIC;
    // This is applied after the NFS type, so when both are set diskType wins.
    if (result == 0 && diskType != 0)
        out->f_type = diskType;
    return result;
}

ssize_t FaultyDisk::pread(int fd, void* to, size_t size, off_t offset)
{
    switch (reads) {
    case Reads::AsTheyAre:
        break;
    case Reads::OtherBytes: {
        // The real read runs first, then the part of [readsFrom, readsFrom + otherBytes.size())
        // that was actually read is overwritten. Example: offset 100, n 50, readsFrom 120, 10
        // other bytes gives from 120, end 130, so buffer bytes 20 to 29 are replaced. The count
        // returned is unchanged.
        const ssize_t n = platform::FileSystemCalls::pread(fd, to, size, offset);
        const qint64 from = std::max<qint64>(offset, readsFrom);
        const qint64 end = std::min<qint64>(offset + std::max<ssize_t>(n, 0), readsFrom + otherBytes.size());
        if (from < end)
            std::memcpy(static_cast<char*>(to) + (from - offset), otherBytes.constData() + (from - readsFrom),
                        size_t(end - from));
        return n;
    }
    case Reads::EndAt:
        if (offset >= readsFrom)
            return 0;
        // Example: offset 90, size 20, readsFrom 100 reads only 10 bytes, and the next read, at
        // 100, returns 0.
        size = std::min<size_t>(size, size_t(readsFrom - offset));
        break;
    case Reads::FailFrom:
        if (offset >= readsFrom)
            return failWith(readError);
        // The bytes before readsFrom still arrive, and only a read starting at or past readsFrom
        // fails.
        size = std::min<size_t>(size, size_t(readsFrom - offset));
        break;
    }
    return platform::FileSystemCalls::pread(fd, to, size, offset);
}

int FaultyDisk::access(const char* path, int mode)
{
    // Only checks for write access are refused, with the path itself taken as the folder.
    if ((mode & W_OK) && isReadOnly(QFileInfo(QFile::decodeName(path)).absoluteFilePath()))
        return failWith(readOnlyError);
    return platform::FileSystemCalls::access(path, mode);
}

ScopedFaultyDisk::ScopedFaultyDisk()
{
    auto disk = std::make_unique<FaultyDisk>();
    m_disk = disk.get();
    platform::install(std::move(disk));
}

ScopedFaultyDisk::~ScopedFaultyDisk()
{
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
}

QString leftByAKilledSave(const QString& path, bool named, const QByteArray& bytes)
{
    // Nothing runs after a kill: the rename does not happen, and neither does the clean-up.
    class KilledBeforeTheRename : public FaultyDisk
    {
    public:
        // The rename fails, so writeAtomically stops before replacing the file. unlink reports
        // success without removing anything, so the temporary file stays.
        int rename(const char*, const char*) override { return failWith(EINTR); }
        int unlink(const char*) override { return 0; }
    };
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList before = folderEntries(folder);
    auto disk = std::make_unique<KilledBeforeTheRename>();
    disk->unnamedFiles = !named;
    platform::install(std::move(disk));
    try {
        platform::files::writeAtomically(path, bytes);
        ADD_FAILURE() << "the save was not stopped";
    } catch (const platform::NilObjectError&) {
    }
    // The real calls go back whether or not the save threw the expected error.
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
    // The new entries are those not listed before. Exactly one is expected: the temporary file.
    QStringList left = folderEntries(folder);
    for (const QString& name : before)
        left.removeOne(name);
    EXPECT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    return left.value(0);
}

std::vector<DiskFault> diskFaults()
{
    // Each preset limits the bytes written by the file's size. Example: "half-way" on a 1000-byte
    // file lets 500 bytes through, then fails with its error.
    const auto failsAfter = [](const char* name, int error, std::function<qint64(qint64)> bytes) {
        return DiskFault{QLatin1String(name),
                         [=](FaultyDisk& disk, qint64 size, const QString&) {
                             disk.writeLimit = bytes(size);
                             disk.writeError = error;
                         },
                         error};
    };
    std::vector<DiskFault> faults = {
        failsAfter("device fails at once", EIO, [](qint64) { return 0; }),
        failsAfter("device fails after one byte", EIO, [](qint64) { return 1; }),
        failsAfter("device fails half-way", EIO, [](qint64 size) { return size / 2; }),
        failsAfter("device fails at the last byte", EIO, [](qint64 size) { return size - 1; }),
        failsAfter("disk full", ENOSPC, [](qint64) { return 0; }),
        failsAfter("disk full half-way", ENOSPC, [](qint64 size) { return size / 2; }),
        failsAfter("quota used up half-way", EDQUOT, [](qint64 size) { return size / 2; }),
        {QStringLiteral("disk full at the sync"),
         [](FaultyDisk& disk, qint64, const QString&) { disk.fileSyncError = ENOSPC; }, ENOSPC},
        {QStringLiteral("read-only folder"),
         [](FaultyDisk& disk, qint64, const QString& folder) { disk.readOnlyFolder = folder; }, EROFS},
        {QStringLiteral("folder without permission"),
         [](FaultyDisk& disk, qint64, const QString& folder) {
             disk.readOnlyFolder = folder;
             disk.readOnlyError = EACCES;
         },
         EACCES},
    };
    // The same again where the temporary file must have a name from the start.
    const size_t count = faults.size();
    // count is taken before the loop, so the copies appended here are not copied again. Each copy
    // turns unnamedFiles off, then applies the original.
    for (size_t i = 0; i < count; ++i) {
        const DiskFault& f = faults[i];
        faults.push_back({f.name + QStringLiteral(", named temporary file"),
                          [apply = f.apply](FaultyDisk& disk, qint64 size, const QString& folder) {
                              disk.unnamedFiles = false;
                              apply(disk, size, folder);
                          },
                          f.error});
    }
    return faults;
}

QStringList folderEntries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

void saveUnderEachFault(qint64 size, const QString& folder, TestMessages& messages,
                        const std::function<void()>& save, const std::function<void()>& check,
                        const QString& file)
{
    // Listed once, before any fault: every save must leave exactly these entries.
    const QStringList entries = folderEntries(folder);
    for (const DiskFault& fault : diskFaults()) {
        SCOPED_TRACE(fault.name.toStdString());
        messages.shown.clear();
        {
            // The disk goes out of scope before the checks, so check() and the listing run on the
            // real calls.
            ScopedFaultyDisk disk;
            fault.apply(*disk, size, folder);
            save();
        }
        // An ASSERT failure here ends the whole loop, not just this fault.
        ASSERT_EQ(messages.shown.size(), 1);
        const QString& told = messages.shown.front();
        // The message must contain " could not be written" and end with ": ", the reason for the
        // fault's error, and a full stop.
        EXPECT_TRUE(
            told.contains(QStringLiteral(" could not be written")) &&
            told.endsWith(QStringLiteral(": ") + platform::files::reasonOf(fault.error) + QLatin1Char('.')))
            << told.toStdString();
        if (!file.isEmpty()) {
            EXPECT_TRUE(told.contains(QLatin1Char('"') + file + QLatin1Char('"'))) << told.toStdString();
        }
        EXPECT_EQ(folderEntries(folder), entries);
        check();
    }
}
