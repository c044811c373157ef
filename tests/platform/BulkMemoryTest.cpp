#include "platform/BulkMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::bulk::kLarge;
using platform::bulk::kLargePage;

// The advice the mapping that holds `address` carries, as the kernel lists it for each mapping of
// the process (the "VmFlags" line of /proc/self/smaps, two letters a flag: "hg" is MADV_HUGEPAGE);
// nothing when the kernel lists no flags.
std::optional<QStringList> adviceOf(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto at = quintptr(address);
    bool inside = false;
    static const QRegularExpression range(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) "));
    for (const QByteArray& raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (const QRegularExpressionMatch m = range.match(line); m.hasMatch()) {
            inside =
                m.captured(1).toULongLong(nullptr, 16) <= at && at < m.captured(2).toULongLong(nullptr, 16);
        } else if (inside && line.startsWith(QLatin1String("VmFlags:"))) {
            return line.mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return std::nullopt;
}

// Bulk memory that goes back however the test ends.
struct Taken
{
    explicit Taken(std::size_t bytes)
        : bytes(bytes), memory(static_cast<unsigned char*>(platform::bulk::take(bytes)))
    {
    }
    ~Taken() { platform::bulk::give(memory, bytes); }
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;

    const std::size_t bytes;
    unsigned char* const memory;
};

TEST(BulkMemory, EveryByteTakenCanBeWrittenAndTheLargeStartOnALargePagesEdge)
{
    for (const std::size_t bytes :
         {std::size_t(0), std::size_t(1), kLarge - 1, kLarge, kLarge + 1, 5 * kLargePage + 3}) {
        SCOPED_TRACE(bytes);
        const Taken taken(bytes);
        unsigned char* const memory = taken.memory;
        ASSERT_NE(memory, nullptr);
        if (bytes > 0) {
            std::memset(memory, 0xA5, bytes);
            EXPECT_EQ(memory[0], 0xA5);
            EXPECT_EQ(memory[bytes - 1], 0xA5);
        }
        if (bytes >= kLarge) {
            EXPECT_EQ(std::uintptr_t(memory) % kLargePage, 0u);
        }
    }
}

// Large memory asks the system for large pages. The mapping's own advice is what is checked: the
// pages the system then gives follow its setting too ("always" gives large pages unasked, "never"
// none however asked), and the advice is kept whatever the setting.
TEST(BulkMemory, LargeMemoryIsOfferedLargePages)
{
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage")))
        GTEST_SKIP() << "this kernel has no large pages to ask for";
    const Taken taken(3 * kLargePage);
    const std::optional<QStringList> advice = adviceOf(taken.memory);
    ASSERT_TRUE(advice.has_value()) << "the kernel lists no advice of the mapping";
    EXPECT_TRUE(advice->contains(QStringLiteral("hg"))) << advice->join(QLatin1Char(' ')).toStdString();
}

// A child process (a helper that a library starts) gets none of the large memory: it would make
// every page of it copy-on-write while the library is being filled.
TEST(BulkMemory, AChildProcessGetsNoneOfTheLargeMemory)
{
    const Taken taken(3 * kLargePage);
    unsigned char* const memory = taken.memory;
    memory[0] = 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsigned char resident = 0;
        // mincore fails with ENOMEM where nothing is mapped.
        _exit(mincore(memory, 4096, &resident) == -1 && errno == ENOMEM ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

// Memory prepared on one thread for another to fill is then in place, its pages resident without
// a write of their own, and keeps what it held.
TEST(BulkMemory, PreparedMemoryIsInPlaceAndKeepsWhatItHeld)
{
    const std::size_t bytes = platform::bulk::kLargePage * 3;
    const std::size_t written = platform::bulk::kLargePage + 7; // a page that is prepared
    auto* memory = static_cast<unsigned char*>(platform::bulk::take(bytes));
    memory[written] = 0xa5;
    if (platform::bulk::prepare(memory + 1, bytes - 2)) {
        std::vector<unsigned char> resident(bytes / 4096);
        ASSERT_EQ(mincore(memory, bytes, resident.data()), 0);
        for (std::size_t page = 1; page < resident.size(); ++page) {
            EXPECT_TRUE(resident[page] & 1) << "page " << page;
        }
    }
    EXPECT_EQ(memory[written], 0xa5);
    for (std::size_t at = 1; at < bytes; at += 4093) {
        if (at != written) {
            ASSERT_EQ(memory[at], 0) << at;
        }
    }
    platform::bulk::give(memory, bytes);
}
