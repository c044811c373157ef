#include "platform/BulkMemory.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::bulk::kLarge;
using platform::bulk::kLargePage;

// What the system says of the mapping that holds `address` (a line of /proc/self/smaps, such as
// "THPeligible"), or nothing when it says nothing.
std::optional<QString> mappingSays(const void* address, const QString& what)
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
        } else if (inside && line.startsWith(what + QLatin1Char(':'))) {
            return line.mid(what.size() + 1).trimmed();
        }
    }
    return std::nullopt;
}

// The large-page setting of this system: "always", "madvise" or "never".
QString largePages()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly))
        return QStringLiteral("never");
    const QString text = QString::fromLatin1(setting.readAll());
    const auto open = text.indexOf(QLatin1Char('['));
    return text.mid(open + 1, text.indexOf(QLatin1Char(']')) - open - 1);
}

TEST(BulkMemory, EveryByteTakenCanBeWrittenAndTheLargeStartOnALargePagesEdge)
{
    for (const std::size_t bytes :
         {std::size_t(0), std::size_t(1), kLarge - 1, kLarge, kLarge + 1, 5 * kLargePage + 3}) {
        SCOPED_TRACE(bytes);
        auto* const memory = static_cast<unsigned char*>(platform::bulk::take(bytes));
        ASSERT_NE(memory, nullptr);
        if (bytes > 0) {
            std::memset(memory, 0xA5, bytes);
            EXPECT_EQ(memory[0], 0xA5);
            EXPECT_EQ(memory[bytes - 1], 0xA5);
        }
        if (bytes >= kLarge) {
            EXPECT_EQ(std::uintptr_t(memory) % kLargePage, 0u);
        }
        platform::bulk::give(memory, bytes);
    }
}

// Where the system gives large pages on request, large memory asks for them; small memory is the
// heap's, which the sanitizers watch.
TEST(BulkMemory, LargeMemoryIsOfferedLargePages)
{
    const QString setting = largePages();
    if (setting == QStringLiteral("never"))
        GTEST_SKIP() << "this system gives no large pages";
    const std::size_t bytes = 3 * kLargePage;
    void* const memory = platform::bulk::take(bytes);
    static_cast<char*>(memory)[0] = 1;
    const std::optional<QString> eligible = mappingSays(memory, QStringLiteral("THPeligible"));
    platform::bulk::give(memory, bytes);
    if (!eligible)
        GTEST_SKIP() << "this system does not say which memory may take large pages";
    EXPECT_EQ(*eligible, QStringLiteral("1")) << "large pages: " << setting.toStdString();
}

// A child process (a helper that a library starts) gets none of the large memory: it would make
// every page of it copy-on-write while the library is being filled.
TEST(BulkMemory, AChildProcessGetsNoneOfTheLargeMemory)
{
    const std::size_t bytes = 3 * kLargePage;
    auto* const memory = static_cast<char*>(platform::bulk::take(bytes));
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
    platform::bulk::give(memory, bytes);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
