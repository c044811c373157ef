#include "platform/LeasedFile.h"

#include "MemoryBudget.h"
#include "platform/Seams.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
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
    return file.readAt(bytes.data(), length, offset) ? bytes : QByteArray("(none)");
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
            EXPECT_EQ(readAt(*file, 4, 4), "file");
            EXPECT_FALSE(file->inMemory());
            change(path); // returns once the lease is given back
            EXPECT_TRUE(file->inMemory());
            EXPECT_EQ(readAt(*file, 0, kOld.size()), kOld);
            EXPECT_EQ(readAt(*file, kOld.size() - 3, 3), "end");
            EXPECT_EQ(readAt(*file, kOld.size() - 3, 4), "(none)"); // beyond its end
        }
}

// With no memory to take the bytes into when another program asks to change the file, the lease
// is given back all the same, and nothing more is read: never the other program's bytes.
TEST(LeasedFile, WithNoMemoryToKeepTheBytesNothingMoreIsRead)
{
    for (const auto& [name, change] : kChanges) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lyrics6.svd"));
        write(path, kOld);
        const std::shared_ptr<platform::LeasedFile> file = leased(path);
        ASSERT_TRUE(file);
        {
            const ScopedMemoryBudget budget(kOld.size() / 2);
            change(path);
        }
        EXPECT_FALSE(file->inMemory());
        EXPECT_EQ(readAt(*file, 0, 3), "(none)");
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
