#include "platform/BulkMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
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
constexpr std::size_t kPage = 4096;

// The advice the mapping that holds `address` carries, as the kernel lists it for each mapping of
// the process (the "VmFlags" line of /proc/self/smaps, two letters a flag: "nh" is
// MADV_NOHUGEPAGE); nothing when the kernel lists no flags.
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

TEST(BulkMemory, EveryByteTakenCanBeWrittenAndTheLargeStartOnAPagesEdge)
{
    for (const std::size_t bytes :
         {std::size_t(0), std::size_t(1), kLarge - 1, kLarge, kLarge + 1, 5 * kLarge + 3}) {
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
            EXPECT_EQ(std::uintptr_t(memory) % kPage, 0u);
        }
    }
}

// Large memory is taken in small pages, whatever the system's setting: a large page's first touch
// can cost many times its small pages', and a block filled in parts would hold a part-used one for
// each part. The mapping's own advice is what is checked.
TEST(BulkMemory, LargeMemoryIsTakenInSmallPages)
{
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage")))
        GTEST_SKIP() << "this kernel has no large pages";
    const Taken taken(3 * kLarge);
    const std::optional<QStringList> advice = adviceOf(taken.memory);
    ASSERT_TRUE(advice.has_value()) << "the kernel lists no advice of the mapping";
    EXPECT_TRUE(advice->contains(QStringLiteral("nh"))) << advice->join(QLatin1Char(' ')).toStdString();
}

// Which of the pages from `memory` on are in memory.
std::vector<bool> residentPages(const void* memory, std::size_t pages)
{
    std::vector<unsigned char> in(pages);
    EXPECT_EQ(mincore(const_cast<void*>(memory), pages * kPage, in.data()), 0);
    std::vector<bool> resident(pages);
    for (std::size_t i = 0; i < pages; ++i)
        resident[i] = in[i] & 1;
    return resident;
}

bool systemPreparesPages()
{
    const Taken probe(kLarge);
    return madvise(probe.memory, kPage, MADV_POPULATE_WRITE) == 0;
}

// A block filled in order has its pages made ready a step ahead of where it is written, and never
// more: what a part of a library leaves unwritten is never taken. A table's cells, sized once and
// filled at once, are made ready whole as they are taken. Nothing written is changed.
TEST(BulkMemory, PagesAreMadeReadyJustAheadOfWhereTheyAreWritten)
{
    if (!systemPreparesPages())
        GTEST_SKIP() << "this kernel cannot make pages ready in one call";
    constexpr std::size_t kPages = 1024; // 4 MiB
    const Taken taken(kPages * kPage);
    char* const block = reinterpret_cast<char*>(taken.memory);
    const std::size_t from = 100 * kPage + 10; // where a part starts, within a page
    platform::bulk::FillAhead ahead(block, taken.bytes, from);
    ahead.reach(from + 5000);
    std::memset(block + from, 'x', 5000);
    std::vector<bool> resident = residentPages(block, kPages);
    EXPECT_FALSE(resident[99]) << "a page before the part was taken";
    for (std::size_t page = 101; page < 160; ++page)
        EXPECT_TRUE(resident[page]) << "page " << page << " is not ready";
    for (std::size_t page = 200; page < kPages; ++page)
        EXPECT_FALSE(resident[page]) << "page " << page << " was taken, far past what is written";

    // Written on, past what was made ready: the next step is made ready, the bytes stay.
    ahead.reach(from + 400 * kPage);
    std::memset(block + from + 5000, 'y', 400 * kPage - 5000);
    resident = residentPages(block, kPages);
    for (std::size_t page = 101; page < 500; ++page)
        EXPECT_TRUE(resident[page]) << "page " << page << " is not ready";
    for (std::size_t page = 600; page < kPages; ++page)
        EXPECT_FALSE(resident[page]) << "page " << page << " was taken, far past what is written";
    EXPECT_EQ(block[from], 'x');
    EXPECT_EQ(block[from + 4999], 'x');
    EXPECT_EQ(block[from + 5000], 'y');

    std::vector<char, platform::bulk::Allocator<char>> cells;
    cells.reserve(2 * kLarge);
    resident = residentPages(cells.data(), 2 * kLarge / kPage);
    EXPECT_EQ(std::count(resident.begin(), resident.end(), false), 0) << "cells not made ready as taken";
}

// A child process (a helper that a library starts) gets none of the large memory: it would make
// every page of it copy-on-write while the library is being filled.
TEST(BulkMemory, AChildProcessGetsNoneOfTheLargeMemory)
{
    const Taken taken(3 * kLarge);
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
