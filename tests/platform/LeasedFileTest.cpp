#include "platform/LeasedFile.h"

#include "FaultyDisk.h"
#include "LeaseSupport.h"
#include "MemoryBudget.h"
#include "platform/Seams.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray kOld = QByteArray("the file as it was read, ") + QByteArray(100000, 'o') + "end";

// The file at `path` leased as a reader leases it: opened, leased, and its own descriptor closed.
std::shared_ptr<platform::LeasedFile> leased(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st = {};
    ::fstat(fd, &st);
    std::shared_ptr<platform::LeasedFile> file =
        platform::LeasedFile::take(fd, platform::files::identityOf(st));
    ::close(fd);
    return file;
}

QByteArray readAt(const platform::LeasedFile& file, qint64 offset, qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    return file.readAt(bytes.data(), length, offset) == platform::LeasedFile::Read::Whole
               ? bytes
               : QByteArray("(none)");
}

// What the system says to a lease asked for on `fd`: 0 when it grants one (given back at once).
int fileSystemLease(int fd)
{
    const int result = ::fcntl(fd, F_SETLEASE, F_RDLCK);
    if (result == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return result == 0 ? 0 : errno;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Another program's change to the file in place: each waits while the lease is given back.
const std::pair<const char*, std::function<void(const QString&)>> kChanges[] = {
    {"written over", [](const QString& path) { write(path, "another program's"); }},
    {"cut short",
     [](const QString& path) { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 3), 0); }},
    {"opened to write, not written",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
     }},
};

} // namespace

// Read from the file while its lease holds; once another program asks to change it, from what was
// taken into memory before that program went on: the bytes as the file had them when it was read.
TEST(LeasedFile, GivesTheBytesAsTheyWereThoughAnotherProgramChangesTheFile)
{
    for (const auto& [name, change] : kChanges)
        for (const bool onAThread : {false, true}) {
            SCOPED_TRACE(std::string(name) + (onAThread ? ", leased on a thread that has ended" : ""));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
            write(path, kOld);
            std::shared_ptr<platform::LeasedFile> file;
            if (onAThread)
                std::thread([&] { file = leased(path); }).join();
            else
                file = leased(path);
            ASSERT_TRUE(file) << "no lease granted on the test's disk";
            std::atomic<int> kept = 0;
            file->whenKept([&] { ++kept; });
            EXPECT_EQ(readAt(*file, 4, 4), "file");
            EXPECT_FALSE(file->inMemory());
            change(path); // returns once the lease is given back
            EXPECT_TRUE(file->inMemory());
            // Told on the thread that took the bytes in, once the other program went on.
            for (const QDeadlineTimer deadline(5000); kept == 0 && !deadline.hasExpired();)
                QThread::msleep(1);
            EXPECT_EQ(kept, 1);
            file->keepInMemory(); // done before: nothing more
            file->whenKept([&] { kept += 10; });
            EXPECT_EQ(kept, 11);
            EXPECT_EQ(readAt(*file, 0, kOld.size()), kOld);
            EXPECT_EQ(readAt(*file, kOld.size() - 3, 3), "end");
            EXPECT_EQ(readAt(*file, kOld.size() - 3, 4), "(none)"); // beyond its end
        }
}

// With no memory to take the bytes into when another program asks to change the file, the lease
// is given back all the same, and the file is read from where it lies: what the other program left
// there, which only a reader that proves what it reads may use.
TEST(LeasedFile, WithNoMemoryToKeepTheBytesTheFileIsReadAsTheOtherProgramLeftIt)
{
    for (const auto& [name, change] : kChanges) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
        write(path, kOld);
        const std::shared_ptr<platform::LeasedFile> file = leased(path);
        ASSERT_TRUE(file);
        int kept = 0;
        file->whenKept([&] { ++kept; });
        {
            const ScopedMemoryBudget budget(kOld.size() / 2);
            change(path); // returns once the lease is given back
        }
        for (const QDeadlineTimer deadline(5000); kept == 0 && !deadline.hasExpired();)
            QThread::msleep(1);
        EXPECT_EQ(kept, 1);
        EXPECT_FALSE(file->inMemory());
        EXPECT_TRUE(file->letGo());
        QFile now(path);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        const QByteArray there = now.readAll();
        EXPECT_EQ(readAt(*file, 0, 3), there.size() >= 3 ? there.left(3) : QByteArray("(none)"));
        EXPECT_EQ(readAt(*file, 0, there.size()), there);
        // Nothing more to take in, nor a lease to look at.
        file->keepInMemory();
        EXPECT_FALSE(file->inMemory());
    }
}

// No lease where the disk grants none, as a network disk, or where the file has become another
// since it was opened: the reader keeps in memory what it needs then.
TEST(LeasedFile, NoneWhereTheDiskGrantsNoneOrTheFileIsAnotherNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
    write(path, kOld);
    {
        class NoLeases : public platform::FileSystemCalls
        {
        public:
            int setLease(int, int) override
            {
                errno = EINVAL;
                return -1;
            }
        };
        platform::install(std::unique_ptr<platform::FileSystemCalls>(new NoLeases));
        EXPECT_FALSE(leased(path));
        platform::install(std::unique_ptr<platform::FileSystemCalls>());
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st = {};
    ::fstat(fd, &st);
    const platform::files::FileIdentity opened = platform::files::identityOf(st);
    write(path, "changed before the lease");
    EXPECT_FALSE(platform::LeasedFile::take(fd, opened));
    ::fstat(fd, &st);
    EXPECT_TRUE(platform::LeasedFile::take(fd, platform::files::identityOf(st)));
    ::close(fd);
}

namespace {

// The file's bytes and a lease on it, read through a disk double.
struct LeasedOnAFaultyDisk
{
    LeasedOnAFaultyDisk()
    {
        write(path, kOld);
        file = leased(path);
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
    ScopedFaultyDisk disk;
    std::shared_ptr<platform::LeasedFile> file;
};

} // namespace

// A read that cannot have every byte asked for says why, from the file and from what was taken
// into memory alike: never the bytes it has as though they were all.
TEST(LeasedFile, AReadThatCannotBeHadWholeIsToldForWhatItIs)
{
    using Read = platform::LeasedFile::Read;
    struct Case
    {
        const char* name;
        FaultyDisk::Reads reads;
        qint64 from;
        Read beyond; // a read that reaches `from`
    };
    const Case cases[] = {
        {"a file cut short beneath the lease", FaultyDisk::Reads::EndAt, 1000, Read::CutShort},
        {"a disk that fails past a point", FaultyDisk::Reads::FailFrom, 1000, Read::Failed},
        {"a disk that fails at once", FaultyDisk::Reads::FailFrom, 0, Read::Failed},
    };
    for (const Case& c : cases)
        for (const bool inMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inMemory ? ", read from memory" : ", read from the file"));
            LeasedOnAFaultyDisk leasedFile;
            ASSERT_TRUE(leasedFile.file) << "no lease granted on the test's disk";
            platform::LeasedFile& file = *leasedFile.file;
            leasedFile.disk->reads = c.reads;
            leasedFile.disk->readsFrom = c.from;
            if (inMemory)
                file.keepInMemory();
            QByteArray bytes(20, 'x');
            EXPECT_EQ(file.readAt(bytes.data(), 20, c.from - 10), c.from >= 10 ? c.beyond : Read::CutShort);
            EXPECT_EQ(file.readAt(bytes.data(), 1, c.from), c.beyond);
            if (c.beyond == Read::Failed) {
                EXPECT_EQ(file.error(), EIO);
            }
            if (c.from > 0) {
                EXPECT_EQ(file.readAt(bytes.data(), 10, c.from - 10), Read::Whole);
                EXPECT_EQ(bytes.first(10), kOld.mid(c.from - 10, 10));
            }
            EXPECT_EQ(file.readAt(bytes.data(), 1, kOld.size()), Read::CutShort); // beyond the file
        }
}

// A lease binds every writer only where this machine's kernel alone writes the disk: none is taken
// on a disk laid over another (overlayfs, ecryptfs), a FUSE one (bindfs, sshfs, rclone, gvfs,
// virtiofs), a network one or a virtual machine's shared folder, nor where the disk cannot be
// told. The locks of the application's folder trust a disk laid over a local one all the same.
TEST(LeasedFile, LeasedOnlyOnADiskThisMachineAloneWrites)
{
    struct Case
    {
        const char* name;
        long type;
        bool leased;
    };
    const Case cases[] = {
        {"ext4", EXT4_SUPER_MAGIC, true},
        {"xfs", XFS_SUPER_MAGIC, true},
        {"btrfs", BTRFS_SUPER_MAGIC, true},
        {"tmpfs", TMPFS_MAGIC, true},
        {"overlayfs", OVERLAYFS_SUPER_MAGIC, false},
        {"ecryptfs", ECRYPTFS_SUPER_MAGIC, false},
        {"FUSE", FUSE_SUPER_MAGIC, false},
        {"NFS", NFS_SUPER_MAGIC, false},
        {"SMB", 0xFE534D42, false},
        {"9p", V9FS_MAGIC, false},
        {"VirtualBox's shared folders", 0x786f4256, false},
        {"a disk no one knows", 0x12345678, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
    write(path, kOld);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFaultyDisk disk;
        disk->diskType = c.type;
        EXPECT_EQ(leased(path) != nullptr, c.leased);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(platform::files::diskKindOf(fd),
                  c.leased ? platform::files::DiskKind::Local
                  : c.type == OVERLAYFS_SUPER_MAGIC || c.type == ECRYPTFS_SUPER_MAGIC
                      ? platform::files::DiskKind::Stacked
                      : platform::files::DiskKind::Other);
        ::close(fd);
    }
    class NoDiskKind : public FaultyDisk
    {
    public:
        int fstatfs(int, struct statfs*) override
        {
            errno = ENOSYS;
            return -1;
        }
    };
    platform::install(std::make_unique<NoDiskKind>());
    EXPECT_FALSE(leased(path));
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
}

// On a real FUSE disk the system grants the lease, but a write beneath the mount breaks none: no
// lease is taken there.
TEST(LeasedFile, NoneOnAFuseDisk)
{
    const FuseMount fuse;
    if (!fuse.whyNot().isEmpty())
        GTEST_SKIP() << "no FUSE disk to try: " << fuse.whyNot().toStdString();
    const QString path = fuse.mounted() + QStringLiteral("/lyrics6.svd");
    write(path, kOld);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fileSystemLease(fd), 0) << "the system grants a lease on the FUSE disk";
    EXPECT_EQ(platform::files::diskKindOf(fd), platform::files::DiskKind::Other);
    ::close(fd);
    EXPECT_FALSE(leased(path));
}

// Two leases broken together, while the program could not hear either (stopped), are both heard
// once it goes on: each writer waits only while the file is read into memory, never the system's
// whole lease-break-time.
TEST(LeaseBreakTime, EveryBrokenLeaseIsHeardThoughTheyBreakTogether)
{
    const ScopedLeaseBreakTime longWait(45); // as the system has it, whatever another test left
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath(QStringLiteral("one.svd")),
                               dir.filePath(QStringLiteral("two.svd"))};
    for (const QString& path : paths)
        write(path, kOld);
    LeaseChild child(QStringLiteral(SELVANE_LEASE_CHILD), QStringList{QStringLiteral("files")} + paths);
    ASSERT_EQ(child.line(), QByteArray("ready")) << child.errors().toStdString();
    const auto openToWrite = [](const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 ? 0 : errno;
    };
    child.stop();
    for (const QString& path : paths)
        EXPECT_EQ(openToWrite(path), EWOULDBLOCK) << "the lease is not held"; // breaks it
    child.goOn();
    const QDeadlineTimer deadline(5000);
    for (const QString& path : paths) {
        while (openToWrite(path) != 0 && !deadline.hasExpired())
            QThread::msleep(10);
        EXPECT_EQ(openToWrite(path), 0) << path.toStdString() << " is still leased";
    }
    child.send("kept");
    EXPECT_EQ(child.line(), QByteArray("kept 1 1"));
    EXPECT_TRUE(child.end());
}

// The descriptor the lease is taken on is shared with the reader's, which may stay open a while
// after (the song file read ahead waits there for the start-up to take it): the lease is given
// back all the same the moment the bytes are in memory, not once the system's time is out.
TEST(LeaseBreakTime, TheLeaseIsGivenBackThoughTheReadersDescriptorStaysOpen)
{
    const ScopedLeaseBreakTime longWait(45);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
    write(path, kOld);
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st = {};
    ::fstat(reader, &st);
    const std::shared_ptr<platform::LeasedFile> file =
        platform::LeasedFile::take(reader, platform::files::identityOf(st));
    ASSERT_TRUE(file) << "no lease granted on the test's disk";
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(writer < 0 ? errno : 0, EWOULDBLOCK) << "the lease is not held"; // breaks it
    int fd = -1;
    for (const QDeadlineTimer deadline(5000); fd < 0 && !deadline.hasExpired(); QThread::msleep(10))
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0) << "still leased";
    EXPECT_TRUE(file->inMemory());
    ::close(fd);
    ::close(reader);
}

// A lease broken the moment it is granted, before the file is among those the notices have looked
// at (the notice handled first, as on a busy machine), is heard all the same.
TEST(LeaseBreakTime, ALeaseBrokenAsItIsTakenIsHeard)
{
    const ScopedLeaseBreakTime longWait(45);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
    write(path, kOld);
    class BrokenAtOnce : public FaultyDisk
    {
    public:
        int setLease(int fd, int type) override
        {
            const int result = FaultyDisk::setLease(fd, type);
            if (result == 0 && type == F_RDLCK) {
                const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                broke = writer < 0 && errno == EWOULDBLOCK;
                // The notice is handled while the lease's taking goes on no further.
                QThread::msleep(100);
            }
            return result;
        }
        QByteArray path;
        bool broke = false;
    };
    auto disk = std::make_unique<BrokenAtOnce>();
    disk->path = QFile::encodeName(path);
    BrokenAtOnce& seam = *disk;
    platform::install(std::move(disk));
    const std::shared_ptr<platform::LeasedFile> file = leased(path);
    EXPECT_TRUE(seam.broke) << "the lease was not broken as it was taken";
    int fd = -1;
    for (const QDeadlineTimer deadline(5000); fd < 0 && !deadline.hasExpired(); QThread::msleep(10))
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0) << "still leased";
    ::close(fd);
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
    if (file) {
        EXPECT_TRUE(file->inMemory());
        EXPECT_EQ(readAt(*file, 0, kOld.size()), kOld);
    }
}
