#include "StoreTest.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "store/CalendarFile.h"
#include "store/DataFileIo.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SongFile.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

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
