#include "StoreTest.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "store/CalendarFile.h"
#include "store/DataFileIo.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SongFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
using DataFileLines = StoreTest;

// A file of many lines, one of which crosses from one piece read into the next at `at`, with
// `tail` where the crossing line's end falls. The lines are long enough to keep their number, and
// the test's time on a busy machine, down.
QByteArray crossing(qsizetype at, const QByteArray& tail, const QByteArray& lineEnd)
{
    QByteArray bytes;
    for (int n = 0; bytes.size() < at - 100; ++n)
        bytes += "line " + QByteArray::number(n) + QByteArray(50, '.') + lineEnd;
    bytes += QByteArray(at - bytes.size() - 1, 'x') + tail;
    bytes += "last";
    return bytes;
}
} // namespace

// Read piece by piece, a file splits into the lines it splits into whole, wherever its lines
// and line ends fall against the pieces.
TEST_F(DataFileLines, ReadInPiecesSplitsAsTheWholeFile)
{
    const qsizetype piece = 2 << 20;
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", ""},
        {"one line, no end", "a"},
        {"CRLF and lone CR", "a\r\nb\rc\nd\r\n"},
        {"CR only", "a\rb\rc\r"},
        {"LF at the end only", "a\rb\n"},
        {"CR and LF on two sides of a piece", crossing(piece, "\r\n", "\n")},
        {"LF first in a piece", crossing(piece, "y\n", "\n")},
        {"line longer than a piece", QByteArray(piece * 2 + 7, 'z') + "\nend\n"},
        {"CR only, longer than a piece", crossing(piece, "\r", "\r")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFile(QStringLiteral("lines.svd"), bytes);
        std::vector<QByteArray> got;
        store::datafiles::forEachLine(QStringLiteral("lines.svd"),
                                      [&](QByteArrayView line) { got.push_back(line.toByteArray()); });
        std::vector<QByteArray> whole;
        for (const QString& line : platform::textcodec::splitLines(QString::fromLatin1(bytes)))
            whole.push_back(line.toLatin1());
        EXPECT_EQ(got, whole);
    }
}

namespace {
using DataFilesThatAreNoFiles = StoreTest;

struct NoFileCase
{
    const char* name;
    std::function<void()> load;
    std::function<void()> save;
};
} // namespace

// A data file that is a named pipe, or a link to a device, would hold the start-up for ever or
// without end: it is unreadable, and the first save moves it aside and writes a file in its place.
TEST_F(DataFilesThatAreNoFiles, AreRefusedAtOnceAndMovedAsideAtTheFirstSave)
{
    const NoFileCase cases[] = {
        {"lyrics6.svd", SVmodule::loadsongs, SVmodule::saveLyrics},
        {"members4.svd", SVmodule::loadmembers, SVmodule::SaveMembers},
        {"calendar.svd", SVmodule::loadcalendar, SVmodule::savecalendar},
        {"prefs2.svd", [] { store::readPrefsFile(); }, [] { store::writePrefsFile({}); }},
    };
    for (const bool pipe : {true, false}) {
        for (const NoFileCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pipe ? " as a pipe" : " as a link to /dev/zero"));
            const QString name = QLatin1String(c.name);
            const QByteArray path = QFile::encodeName(appPath(name));
            if (pipe)
                ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), appPath(name)));
            SVmodule::readSongsAhead(); // the start-up's own read, on its thread
            EXPECT_THROW(c.load(), platform::NilObjectError);

            c.save();
            EXPECT_TRUE(QFileInfo(appPath(name)).isFile());
            EXPECT_FALSE(QFileInfo(appPath(name)).isSymLink());
            struct stat st;
            ASSERT_EQ(
                ::lstat(QFile::encodeName(appPath(name + QStringLiteral(".unreadable"))).constData(), &st),
                0);
            EXPECT_EQ(pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode), true);
            QFile::remove(appPath(name));
            QFile::remove(appPath(name + QStringLiteral(".unreadable")));
        }
    }
}

namespace {
using DataFilesChangedOnDisk = StoreTest;
} // namespace

// Every data file the program read, backups included when it read them, is kept aside as
// "NAME.changed" when another program replaced it before the program writes it again, and the
// person is told which copy holds it. A backup the program only writes is written over as always.
TEST_F(DataFilesChangedOnDisk, AreKeptAsideBeforeTheyAreWrittenAgain)
{
    std::optional<store::PrefsRecord> prefs;
    for (const DataFileRoute& c : everyDataFileRead(prefs)) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        seams.messages->shown.clear();
        copyFixture(QLatin1String(c.fixture), name);
        c.read();
        QFile::remove(appPath(name)); // another program puts its own file in its place
        writeFile(name, "written by another program");

        c.write();
        EXPECT_EQ(readFile(name + QStringLiteral(".changed")), QByteArray("written by another program"));
        EXPECT_NE(readFile(name), QByteArray("written by another program"));
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_TRUE(seams.messages->shown[0].contains(name + QStringLiteral(".changed")));

        seams.messages->shown.clear();
        c.write(); // over the program's own file
        EXPECT_FALSE(QFile::exists(appPath(name + QStringLiteral(".changed-2"))));
        EXPECT_TRUE(seams.messages->shown.isEmpty());
    }

    writeFile(QStringLiteral("lybak6.svd"), "written by another program");
    QFile::remove(appPath(QStringLiteral("lybak6.svd.changed")));
    platform::files::forgetNotes(); // a run that never read the backup
    SVmodule::BakupLyrics();
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lybak6.svd.changed"))));
}

namespace {
using DataFileParts = StoreTest;
using store::datafiles::LinesInParts;
using store::datafiles::ReadFile;

// Files whose lines and line ends fall every way against parts of the sizes read in.
std::vector<std::pair<const char*, QByteArray>> filesForParts()
{
    QByteArray mixed;
    for (int n = 0; n < 300; ++n)
        mixed += "line " + QByteArray::number(n) + QByteArray(n % 13, '.') + (n % 3 ? "\n" : "\r\n") +
                 (n % 7 ? "" : "\n\r\n");
    return {
        {"one line", "a\n"},
        {"one line, no end", "a\nb"},
        {"blank lines only", "\n\n\r\n\n"},
        {"CRLF and lone CR", "a\r\nb\rc\nd\r\n"},
        {"LF at the end only", "a\rb\rc\n"},
        {"a last line of a CR alone", "a\n\r"},
        {"many lines of every end", mixed},
        {"a line longer than many parts", "first\n" + QByteArray(200000, 'z') + "\r\nend"},
    };
}

std::vector<QByteArray> wholeLines(const QByteArray& bytes)
{
    std::vector<QByteArray> lines;
    for (const QString& line : platform::textcodec::splitLines(QString::fromLatin1(bytes)))
        lines.push_back(line.toLatin1());
    return lines;
}
} // namespace

// Counted in parts and handed out on several threads, or counted as they are handed out from one
// part, a file's lines are the lines it has read whole, each with its number in the file, wherever
// the parts cut it.
TEST_F(DataFileParts, HandOutTheLinesOfTheWholeFileNumbered)
{
    for (const auto& [name, bytes] : filesForParts()) {
        for (const qint64 partBytes : {LinesInParts::kOnePart, qint64(1), qint64(2), qint64(3), qint64(7),
                                       qint64(64), qint64(1000), qint64(70000)}) {
            SCOPED_TRACE(std::string(name) + ", parts of " + std::to_string(partBytes));
            if (bytes.size() / 2 < partBytes)
                continue;
            writeFile(QStringLiteral("lines.svd"), bytes);
            const ScopedPartBytes parts(partBytes);
            const ReadFile file(appPath(QStringLiteral("lines.svd")));
            const std::optional<LinesInParts> lines = LinesInParts::count(file);
            ASSERT_TRUE(lines.has_value());
            const std::vector<QByteArray> whole = wholeLines(bytes);
            EXPECT_EQ(lines->counted(), partBytes != LinesInParts::kOnePart);
            if (lines->counted()) {
                ASSERT_EQ(lines->lines(), qint64(whole.size()));
            }
            EXPECT_EQ(lines->firstLine(), whole[0]);
            std::vector<QByteArray> got(whole.size());
            std::vector<int> partOf(whole.size(), -1);
            std::vector<QByteArray> at(whole.size()); // what lies in the file where each is said to start
            ASSERT_TRUE(lines->forEachLine([&](int part, qint64 number, qint64 from, QByteArrayView line) {
                got[size_t(number)] = line.toByteArray();
                at[size_t(number)] = bytes.mid(from, line.size());
                partOf[size_t(number)] = part;
            }));
            EXPECT_EQ(at, whole);
            EXPECT_EQ(got, whole);
            EXPECT_EQ(lines->lines(), qint64(whole.size()));
            EXPECT_TRUE(std::is_sorted(partOf.begin(), partOf.end()));
        }
    }
}

// A file whose lines end at CR, or one too small to gain by threads, is read whole instead.
TEST_F(DataFileParts, AreNotTakenForAFileOfCrLineEndsOrASmallOne)
{
    writeFile(QStringLiteral("cr.svd"), QByteArray("a\rb\rc\r").repeated(1000));
    writeFile(QStringLiteral("small.svd"), QByteArray("a\nb\n").repeated(1000));
    for (const qint64 partBytes : {qint64(100), LinesInParts::kOnePart}) {
        const ScopedPartBytes parts(partBytes);
        EXPECT_FALSE(LinesInParts::count(ReadFile(appPath(QStringLiteral("cr.svd")))).has_value());
    }
    EXPECT_FALSE(LinesInParts::count(ReadFile(appPath(QStringLiteral("small.svd")))).has_value());
}

// What the lines' reader raises travels on for the first of its lines in the file, however the
// threads went; nothing of it when the file changed while it was read, which is read again.
TEST_F(DataFileParts, TellTheFirstFaultInTheFileOrThatTheFileChanged)
{
    QByteArray bytes;
    for (int n = 0; n < 2000; ++n)
        bytes += QByteArray::number(n) + '\n';
    writeFile(QStringLiteral("lines.svd"), bytes);
    const ScopedPartBytes parts(97);
    for (const std::vector<qint64>& faulty :
         std::vector<std::vector<qint64>>{{1999}, {1500, 3, 700}, {40, 41}, {3, 50, 1000}}) {
        for (int trial = 0; trial < 20; ++trial) {
            const ReadFile file(appPath(QStringLiteral("lines.svd")));
            const std::optional<LinesInParts> lines = LinesInParts::count(file);
            ASSERT_TRUE(lines.has_value());
            // The first part waits at its second line until a later part has raised its fault (for
            // a while at most: the parts might all be on one thread).
            std::atomic<bool> laterRaised = false;
            const auto start = std::chrono::steady_clock::now();
            try {
                lines->forEachLine([&](int part, qint64 number, qint64, QByteArrayView) {
                    while (number == 1 && !laterRaised && std::chrono::steady_clock::now() - start < 5s)
                        std::this_thread::yield();
                    if (std::find(faulty.begin(), faulty.end(), number) == faulty.end())
                        return;
                    if (part > 0)
                        laterRaised = true;
                    throw std::runtime_error(std::to_string(number));
                });
                ADD_FAILURE() << "no fault raised";
            } catch (const std::runtime_error& fault) {
                EXPECT_EQ(fault.what(), std::to_string(*std::min_element(faulty.begin(), faulty.end())));
            }
        }
    }

    const std::vector<std::pair<const char*, QByteArray>> changes = {
        {"grown", bytes + "more\n"},
        {"cut short", bytes.first(bytes.size() / 2)},
        {"the same size", QByteArray(bytes).replace('7', 'x')},
    };
    for (const auto& [name, changed] : changes) {
        for (const bool faulty : {false, true}) {
            SCOPED_TRACE(std::string(name) + (faulty ? ", a fault found in it" : ""));
            writeFile(QStringLiteral("lines.svd"), bytes);
            const ReadFile file(appPath(QStringLiteral("lines.svd")));
            const std::optional<LinesInParts> lines = LinesInParts::count(file);
            ASSERT_TRUE(lines.has_value());
            QFile inPlace(appPath(QStringLiteral("lines.svd")));
            ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
            inPlace.resize(0);
            inPlace.write(changed);
            // Written within the clock's last tick, it would still look as it did.
            inPlace.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime);
            inPlace.close();
            EXPECT_FALSE(lines->forEachLine([&](int, qint64 number, qint64, QByteArrayView) {
                if (faulty && number == 5)
                    throw std::runtime_error("a fault in the file as it was");
            }));
        }
    }
}

// A file read in parts is remembered with the digest of its bytes, as one read whole is: written
// back by another program with the same bytes it is no other file, and with other bytes of the same
// size it is kept aside before the program writes over it.
TEST_F(DataFileParts, RememberTheFileReadWithTheDigestOfItsBytes)
{
    const QByteArray bytes = filesForParts()[6].second.repeated(300); // many digest blocks
    ASSERT_GT(bytes.size(), 4 * platform::files::ContentDigest::kBlock);
    for (const bool same : {true, false}) {
        for (const qint64 partBytes :
             {LinesInParts::kOnePart, qint64(1000), platform::files::ContentDigest::kBlock, qint64(70001)}) {
            SCOPED_TRACE(std::string(same ? "same bytes" : "other bytes") + ", parts of " +
                         std::to_string(partBytes));
            QFile::remove(appPath(QStringLiteral("lines.svd.changed")));
            writeFile(QStringLiteral("lines.svd"), bytes);
            const ScopedPartBytes parts(partBytes);
            {
                const ReadFile file(appPath(QStringLiteral("lines.svd")));
                const std::optional<LinesInParts> lines = LinesInParts::count(file);
                ASSERT_TRUE(lines.has_value());
                ASSERT_TRUE(lines->forEachLine([](int, qint64, qint64, QByteArrayView) {}));
            }
            writeFile(QStringLiteral("new.svd"), same ? bytes : QByteArray(bytes).replace('.', ','));
            QFile::remove(appPath(QStringLiteral("lines.svd")));
            QFile::rename(appPath(QStringLiteral("new.svd")), appPath(QStringLiteral("lines.svd")));
            store::datafiles::write(QStringLiteral("lines.svd"), "written by the program");
            EXPECT_EQ(QFile::exists(appPath(QStringLiteral("lines.svd.changed"))), !same);
        }
    }
}
