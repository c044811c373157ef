/*
 * Tests the calendar store, a grid of 31 days by 12 months of notes reached through calendar(d,
 * m). loadcalendar and loadcalendarbak read that grid and savecalendar and savecalbak write it,
 * while calhaschanged marks edits not yet in the calendar file. Each test sets up files in the
 * fixture's directory with the StoreTest helpers, runs these free functions, and checks both the
 * grid and the bytes on disk. A damaged file makes a load throw platform::NilObjectError and
 * leaves the grid as it was; the next save keeps the damaged bytes aside under an ".unreadable"
 * name.
 */
#include "StoreTest.h"

#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "store/CalendarFile.h"
#include "store/SVmodule.h"

#include <QDir>
#include <QFile>

using namespace SVmodule;

namespace {

// Fills all 372 cells with prefix plus "d/m" and leaves empty the cells where d + m is a multiple
// of 5, so empty notes are part of every round trip. For example (2,3) is empty and (1,2) holds
// prefix + "1/2".
void fillCalendar(const QString& prefix)
{
    for (int d = 0; d <= 30; ++d)
        for (int m = 0; m <= 11; ++m)
            calendar(d, m) =
                (d + m) % 5 == 0 ? QString() : prefix + QString::number(d) + "/" + QString::number(m);
}

// Checks the exact pattern fillCalendar writes and stops at the first cell that differs.
bool calendarIs(const QString& prefix)
{
    for (int d = 0; d <= 30; ++d)
        for (int m = 0; m <= 11; ++m) {
            const QString want =
                (d + m) % 5 == 0 ? QString() : prefix + QString::number(d) + "/" + QString::number(m);
            if (calendar(d, m) != want)
                return false;
        }
    return true;
}

} // namespace

using CalendarFileTest = StoreTest;

// Notes are stored day-major at index d * 12 + m, so (1,1) is entry 1 * 12 + 1 = 13 and (30,11) is
// entry 30 * 12 + 11 = 371.
TEST_F(CalendarFileTest, ReadsDayMajorEntries)
{
    copyFixture(QStringLiteral("calendar.svd"));
    loadcalendar();
    EXPECT_EQ(calendar(0, 0), QStringLiteral("New Year"));
    EXPECT_EQ(calendar(1, 1), QStringLiteral("Feb 2"));    // string 13
    EXPECT_EQ(calendar(29, 1), QStringLiteral("Feb 30"));  // a day February lacks
    EXPECT_EQ(calendar(30, 11), QStringLiteral("Dec 31")); // string 371
    EXPECT_EQ(calendar(0, 1), QString());
    EXPECT_EQ(calendar(30, 1), QString());
    // Loading the calendar file leaves no unsaved change behind.
    EXPECT_FALSE(calhaschanged);
}

TEST_F(CalendarFileTest, WritesTheSameBytesItRead)
{
    copyFixture(QStringLiteral("calendar.svd"));
    loadcalendar();
    // The copied fixture is removed first, so the file compared afterwards is the one savecalendar
    // wrote.
    QFile::remove(appPath(QStringLiteral("calendar.svd")));
    savecalendar();
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), fixtureBytes(QStringLiteral("calendar.svd")));
}

TEST_F(CalendarFileTest, EitherWriterCanBeReadByEitherReader)
{
    // "ü" takes two bytes in UTF-8, so the multi-byte encoding is part of the round trip.
    fillCalendar(QStringLiteral("ü "));
    // 255 one-byte characters are exactly the 255 bytes one note can hold, so this note is not
    // shortened.
    calendar(5, 5) = QString(255, QChar('z'));
    savecalendar();
    savecalbak();
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), readFile(QStringLiteral("calendarbak.svd")));

    // The grid is refilled with another pattern before each load, so a reader that skipped cells
    // would fail. (5,5) is cleared afterwards because 5 + 5 is a multiple of 5, where the pattern
    // expects an empty cell.
    for (void (*load)() : {loadcalendar, loadcalendarbak}) {
        fillCalendar(QStringLiteral("other "));
        load();
        EXPECT_EQ(calendar(5, 5), QString(255, QChar('z')));
        calendar(5, 5).clear();
        EXPECT_TRUE(calendarIs(QStringLiteral("ü ")));
    }
}

TEST_F(CalendarFileTest, ChangeFlagAcrossWritesAndReads)
{
    copyFixture(QStringLiteral("calendar.svd"));
    copyFixture(QStringLiteral("calendar.svd"), QStringLiteral("calendarbak.svd"));

    calhaschanged = true;
    savecalbak(); // a backup does not stand for the calendar file
    EXPECT_TRUE(calhaschanged);
    savecalendar();
    EXPECT_FALSE(calhaschanged);
    loadcalendar();
    EXPECT_FALSE(calhaschanged);
    // Restored notes have to reach the calendar file at the next save.
    loadcalendarbak();
    EXPECT_TRUE(calhaschanged);
}

TEST_F(CalendarFileTest, MissingFilesAreSilentAndChangeNothing)
{
    // With neither file present, both loads leave every cell as it was and show no message and no
    // beep.
    fillCalendar(QStringLiteral("mine "));
    loadcalendar();
    loadcalendarbak();
    EXPECT_TRUE(calendarIs(QStringLiteral("mine ")));
    EXPECT_FALSE(calhaschanged);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);
}

TEST_F(CalendarFileTest, FileEndingEarlyReadsTheRestAsEmpty)
{
    // Entries "0" to "13" fill indices 0 to 13, so "13" lands at (1,1) and index 14, cell (1,2),
    // reads as empty.
    platform::BinaryWriter w;
    for (int k = 0; k < 14; ++k)
        w.writeText(QString::number(k));
    writeFile(QStringLiteral("calendar.svd"), w.bytes());
    fillCalendar(QStringLiteral("mine "));
    loadcalendar();
    EXPECT_EQ(calendar(0, 0), QStringLiteral("0"));
    EXPECT_EQ(calendar(1, 1), QStringLiteral("13"));
    EXPECT_EQ(calendar(1, 2), QString());
    EXPECT_EQ(calendar(30, 11), QString());

    // An empty file loads as an all-empty calendar and replaces the grid.
    writeFile(QStringLiteral("calendar.svd"), {});
    fillCalendar(QStringLiteral("mine "));
    loadcalendar();
    EXPECT_EQ(calendar(0, 0), QString());
}

TEST_F(CalendarFileTest, EntryCutShortIsDamageAndChangesNothing)
{
    // The last entry ends before the length it states.
    const QByteArray bytes = QByteArray::fromHex("02414203414243") + QByteArray::fromHex("0a") + "short";
    writeFile(QStringLiteral("calendar.svd"), bytes);
    fillCalendar(QStringLiteral("mine "));
    EXPECT_THROW(loadcalendar(), platform::NilObjectError);
    EXPECT_TRUE(calendarIs(QStringLiteral("mine ")));

    // The save after a failed load moves the damaged bytes to ".unreadable" before it writes.
    savecalendar();
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd.unreadable")), bytes);

    // Damaged again later: the first copy stays, the second goes beside it.
    const QByteArray again = QByteArray::fromHex("05");
    writeFile(QStringLiteral("calendar.svd"), again);
    EXPECT_THROW(loadcalendar(), platform::NilObjectError);
    savecalendar();
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd.unreadable")), bytes);
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd.unreadable-2")), again);
}

// A file holding more than the 372 notes is no calendar of ours: what follows them would be lost.
TEST_F(CalendarFileTest, BytesAfterTheLastDayAreDamage)
{
    const QByteArray whole = fixtureBytes(QStringLiteral("calendar.svd"));
    // One case adds a single zero byte, an empty 373rd note; the other adds a whole extra entry.
    for (const QByteArray& bytes : {whole + QByteArray(1, '\0'), whole + QByteArray::fromHex("0378797a")}) {
        SCOPED_TRACE(bytes.size());
        writeFile(QStringLiteral("calendar.svd"), bytes);
        fillCalendar(QStringLiteral("mine "));
        EXPECT_THROW(loadcalendar(), platform::NilObjectError);
        EXPECT_TRUE(calendarIs(QStringLiteral("mine ")));
        savecalendar();
        EXPECT_EQ(readFile(QStringLiteral("calendar.svd.unreadable")), bytes);
        // Removing the kept copy lets the next case expect the plain ".unreadable" name rather
        // than "-2".
        QFile::remove(appPath(QStringLiteral("calendar.svd.unreadable")));
    }
}

// A note of 243 characters from the old Mac, 37 of them accented, takes 280 bytes as UTF-8: the
// save keeps 218 characters, so the file is kept as it was first, and the person is told once.
TEST_F(CalendarFileTest, AnOldNoteTooLongForTheFileIsKeptAsideBeforeItIsShortened)
{
    // 218 characters are 37 two-byte ones plus 181 one-byte ones, 255 bytes in all, the most one
    // note takes.
    const QString note = QString(37, QChar(0xe9)) + QString(206, QLatin1Char('a'));
    copyFixture(QStringLiteral("calendar-macroman.svd"), QStringLiteral("calendar.svd"));
    loadcalendar();
    EXPECT_EQ(calendar(11, 2), note);

    savecalendar();
    EXPECT_EQ(seams.messages->shown,
              QStringList{"Some texts were longer than the file calendar.svd can hold, and were shortened "
                          "when it was saved:\nthe note of 12 March\nThe file as it was is kept beside it "
                          "as \"calendar.svd.unshortened\"."});
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd.unshortened")),
              fixtureBytes(QStringLiteral("calendar-macroman.svd")));
    // The shortening save still counts as a full save and clears the flag.
    EXPECT_FALSE(calhaschanged);
    // The file now fits, so this save adds no second message.
    savecalendar();
    EXPECT_EQ(seams.messages->shown.size(), 1);
    loadcalendar();
    EXPECT_EQ(calendar(11, 2), note.left(218));

    // A calendar with nothing to shorten is saved without a word.
    const QStringList entries = QDir(m_dir.path()).entryList(QDir::Files);
    savecalbak();
    EXPECT_EQ(seams.messages->shown.size(), 1);
    // savecalbak adds only calendarbak.svd, with no ".unshortened" copy.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), entries.size() + 1);
}

TEST_F(CalendarFileTest, FailedWriteKeepsTheOldFileAndTheFlag)
{
    // Each empty note is stored as one zero byte, so an empty calendar saves as 372 zero bytes.
    savecalendar();
    const QByteArray old = readFile(QStringLiteral("calendar.svd"));
    fillCalendar(QStringLiteral("new "));
    calhaschanged = true;
    {
        // The filled calendar cannot fit in 400 bytes, so the write fails partway.
        ScopedFileSizeLimit limit(400);
        EXPECT_THROW(savecalendar(), platform::NilObjectError);
    }
    EXPECT_TRUE(calhaschanged);
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")), old);
    EXPECT_EQ(old, QByteArray(372, '\0'));
    // Only calendar.svd is left, with no partial or kept-aside file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
}
