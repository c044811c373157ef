#include "FaultyDisk.h"
#include "Library.h"
#include "StoreTest.h"

#include "platform/Files.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SVmodule;

namespace {

constexpr int kSongs = 2000;
constexpr int kKills = 100;

// A library as large as a church's, told apart by its tag.
std::vector<testlib::Song> library(const QString& tag)
{
    std::vector<testlib::Song> list;
    for (int i = 0; i < kSongs; ++i) {
        const QString n = QString::number(i);
        list.push_back(testlib::Song(tag + QStringLiteral(" song ") + n, QStringLiteral("G"),
                                     testlib::numberedLines(16) + QStringLiteral("\rVerse ") + n,
                                     QStringLiteral("Public domain"),
                                     testlib::numberedLines(32) + QStringLiteral("\rG D Em C")));
    }
    return list;
}

// What a killed process wrote stays in the kernel's cache, which every reader sees: a sync guards
// against a power cut, not a kill. On a busy disk a sync may take seconds, and a process killed in
// one ends only when it returns, so these saves write and rename as always but skip the syncs:
// the test takes as long as its kills, however busy the disk.
class UnsyncedFiles : public platform::FileSystemCalls
{
public:
    // `named`: files must be named from the start, as on file systems without files that have none.
    explicit UnsyncedFiles(bool named) : m_named(named) {}

    int open(const char* path, int flags, mode_t mode) override
    {
        if (m_named && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return platform::FileSystemCalls::open(path, flags, mode);
    }
    int fsync(int) override { return 0; }

private:
    bool m_named;
};

// The temporary files of the song file in a folder.
QStringList temporaryFiles(const QString& folder)
{
    return folderEntries(folder).filter(QRegularExpression(QStringLiteral("^lyrics6\\.svd\\.saving-")));
}

// Saves `first` and `second` in turn for ever, in a child process; says so on `ready` first.
[[noreturn]] void saveInTurn(platform::TextTable2& first, platform::TextTable2& second, bool named, int ready)
{
    if (named)
        platform::install(std::make_unique<UnsyncedFiles>(true));
    if (::write(ready, "r", 1) != 1)
        ::_exit(1);
    songs = float(kSongs - 1);
    for (platform::TextTable2* table = &first;; table = table == &first ? &second : &first) {
        std::swap(lyrics, *table);
        saveLyrics();
        std::swap(lyrics, *table);
    }
}

bool sameTable(const platform::TextTable2& a, const platform::TextTable2& b)
{
    if (a.ubound(1) != b.ubound(1) || a.ubound(2) != b.ubound(2))
        return false;
    for (int j = 0; j <= a.ubound(2); ++j)
        for (int i = 0; i <= a.ubound(1); ++i)
            if (a(i, j) != b(i, j))
                return false;
    return true;
}

class SaveKillTest : public StoreTest
{
protected:
    SaveKillTest() { platform::install(std::make_unique<UnsyncedFiles>(false)); }
    ~SaveKillTest() override { platform::install(std::unique_ptr<platform::FileSystemCalls>()); }

    // The song file's bytes for the tagged library, which `table` is given; those bytes load as it.
    QByteArray savedAndLoaded(const QString& tag, platform::TextTable2& table)
    {
        testlib::setLibrary(library(tag));
        table = lyrics;
        saveLyrics();
        testlib::setLibrary({});
        loadsongs();
        EXPECT_TRUE(sameTable(lyrics, table));
        return readFile(QStringLiteral("lyrics6.svd"));
    }
};

// A child saves the library in a loop, one content and then the other, and is killed at a random
// moment; whenever that is, the song file is byte for byte one content or the other, and so loads
// as that one did. Half the children must name their temporary files at once: what a kill leaves
// is removed by the next save of the file, or by the program's start.
TEST_F(SaveKillTest, ASaveKilledAtAnyMomentLeavesOneWholeLibraryThatLoads)
{
    platform::TextTable2 firstTable(0, 0);
    platform::TextTable2 secondTable(0, 0);
    const QByteArray firstFile = savedAndLoaded(QStringLiteral("first"), firstTable);
    const QByteArray secondFile = savedAndLoaded(QStringLiteral("second"), secondTable);
    QElapsedTimer timer;
    timer.start();
    saveLyrics();
    const qint64 saveMs = std::max<qint64>(timer.elapsed(), 1);
    ASSERT_NE(firstFile, secondFile);

    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    int leftTemporary = 0;
    int clearedAtStart = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveInTurn(firstTable, secondTable, kill % 2 == 1, ready[1]);
        }
        ::close(ready[1]);
        pollfd started = {ready[0], POLLIN, 0};
        const bool saving = ::poll(&started, 1, 30000) == 1;
        ::close(ready[0]);
        // Anywhere within the child's first save, which replaces the file the last child left
        // (either content), or just after it, in the next one.
        if (saving)
            ::usleep(useconds_t(random.bounded(qint64(saveMs * 1250))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(saving);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray file = readFile(QStringLiteral("lyrics6.svd"));
        ASSERT_TRUE(file == firstFile || file == secondFile);
        const QStringList temporary = temporaryFiles(m_dir.path());
        EXPECT_LE(temporary.size(), 1); // the next save removed what an earlier kill left
        leftTemporary += int(temporary.size());
        // Every other kill of a child that names its files at once is followed by a start.
        if (kill % 4 == 1) {
            platform::files::removeStaleTemporaries(m_dir.path());
            EXPECT_EQ(temporaryFiles(m_dir.path()), QStringList());
            clearedAtStart += int(temporary.size());
        }
    }
    const QByteArray last = readFile(QStringLiteral("lyrics6.svd"));
    testlib::setLibrary({});
    loadsongs();
    EXPECT_TRUE(sameTable(lyrics, last == firstFile ? firstTable : secondTable));
    saveLyrics();
    EXPECT_TRUE(temporaryFiles(m_dir.path()).isEmpty());
    std::printf("%d kills survived; %d left a named temporary file behind, %d of them cleared by a start\n",
                kKills, leftTemporary, clearedAtStart);
}

} // namespace
