/*
 * Checks how the preferences record is turned into bytes and back, and how it is read from and
 * written to its file in the application folder. Each test compares against the prefs2.svd
 * fixture, whose bytes decode to exactly sampleRecord(). Some tests build damaged records from the
 * fixture's head plus lists of their own. The file tests cover a missing file, an unreadable file,
 * a failed write and an over-long old text, and check what each leaves on disk and what the person
 * is told.
 */
#include "PrefsRecords.h"
#include "StoreTest.h"

#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "store/PrefsFile.h"

#include <QDir>
#include <QFile>
#include <limits>

namespace {

// The record that prefs2.svd holds. The first test checks that it both decodes from and encodes to
// exactly those bytes, so later tests can use it as the known file contents.
store::PrefsRecord sampleRecord()
{
    store::PrefsRecord r;
    r.myname = QStringLiteral("Jo");
    r.myrole = QStringLiteral("Lead");
    r.mychurch = QStringLiteral("St A");
    r.headings = {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d4"),
                  QStringLiteral("note")};
    r.lyricsFont = QStringLiteral("Courier");
    r.lyricsSize = 14;
    r.songTypes = {QStringLiteral("Any"), QStringLiteral("Praise")};
    r.listNames = {QStringLiteral("Every song")};
    r.paperA4 = false;
    r.top = 30;
    r.left = 10;
    r.width = 640;
    r.height = 480;
    return r;
}

// The bytes of the record up to value 10, after which the tests put lists of their own.
QByteArray headBytes()
{
    const QByteArray all = fixtureBytes(QStringLiteral("prefs2.svd"));
    // "Courier" is 7 bytes, and the 4 after it are the lyrics size: value 10, after three names,
    // five headings and the font. indexOf takes the first "Courier", which is the font as long as
    // no earlier text contains it.
    return all.left(all.indexOf("Courier") + 7 + 4);
}

} // namespace

using PrefsFileTest = StoreTest;

TEST_F(PrefsFileTest, DecodesTheNineteenValuesInOrder)
{
    // Both directions are checked, so the encoder must also reproduce the fixture byte for byte,
    // not just a record that decodes the same.
    EXPECT_EQ(store::decodePrefs(fixtureBytes(QStringLiteral("prefs2.svd"))), sampleRecord());
    EXPECT_EQ(store::encodePrefs(sampleRecord()), fixtureBytes(QStringLiteral("prefs2.svd")));
}

TEST_F(PrefsFileTest, RoundTripKeepsEveryValue)
{
    store::PrefsRecord r;
    // Texts of 255 characters, an empty QString, non-ASCII letters and bounds far outside any
    // screen all have to survive an encode and decode unchanged.
    r.myname = QString(255, QChar('n'));
    r.myrole = QStringLiteral("Leiter ü");
    r.mychurch = QString();
    r.headings = {"", "✝", "date 3", "date 4", QString(255, QChar('h'))};
    r.lyricsFont = QStringLiteral("Times");
    r.lyricsSize = 9;
    r.songTypes = {"Any", "Praise", "Worship", "Hymns", "Ministry", "Solos"};
    r.listNames = {};
    r.paperA4 = true;
    r.top = 5; // a stored top below 20 is given back as it is
    r.left = -1200;
    r.width = 1;
    r.height = 16777216;
    r.boundsUsable = {true, true, true, false}; // kept, but beyond any screen to put a window on
    EXPECT_EQ(store::decodePrefs(store::encodePrefs(r)), r);

    // An empty list and a list holding one empty string must stay distinct, and paperA4 must
    // round-trip in both states.
    r.paperA4 = false;
    r.listNames = {""};
    EXPECT_EQ(store::decodePrefs(store::encodePrefs(r)), r);
}

TEST_F(PrefsFileTest, ListCountsGiveThatManyRowsPlusOne)
{
    // The byte after the two lists decodes as paperA4, which this test expects to be true. The
    // four values after it fill the bounds.
    const QByteArray tail = QByteArray::fromHex("01") + single(0) + single(0) + single(0) + single(0);
    QByteArray six = single(5);
    for (int i = 0; i < 6; ++i)
        six += QByteArray::fromHex("0178");
    // A count of 5 is followed by six rows and gives six song types. A count of -1 is followed by
    // no rows and gives an empty list of names.
    const store::PrefsRecord r = store::decodePrefs(headBytes() + six + single(-1) + tail);
    EXPECT_EQ(r.songTypes.size(), 6);
    EXPECT_TRUE(r.listNames.isEmpty());
    EXPECT_TRUE(r.paperA4);
}

TEST_F(PrefsFileTest, DamagedRecordIsRefused)
{
    const QByteArray tail =
        single(0) + QByteArray::fromHex("01") + single(0) + single(0) + single(0) + single(0);
    const QByteArray row = QByteArray::fromHex("0178");
    const std::vector<QByteArray> damaged = {
        headBytes() + QByteArray::fromHex("7fc00000") + row + tail, // count not a number
        headBytes() + single(0.5f) + row + tail,                    // not whole
        headBytes() + single(-2) + tail,                            // below -1
        headBytes() + single(1e9f) + row + tail,                    // more rows than bytes
        fixtureBytes(QStringLiteral("prefs2.svd")).chopped(1),      // a number cut short
        QByteArray::fromHex("05414243"),                            // a text cut short
        QByteArray(),
        fixtureBytes(QStringLiteral("prefs2.svd")) + QByteArray(1, '\0'), // a byte left over
        headBytes() + single(0) + row + row + single(-1) + tail.mid(4),   // a row more than counted
    };
    // The hex trace names the failing input. Every damaged form, including an empty array, must
    // raise NilObjectError rather than return a partial record.
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_THROW(store::decodePrefs(bytes), platform::NilObjectError);
    }
}

TEST_F(PrefsFileTest, NumbersThatAreNotWholeIntsReadSafely)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("prefs2.svd"));
    // The last 16 bytes hold the four values that decode as top, left, width and height. They are
    // replaced with NaN, two values beyond the int range and a fraction.
    bytes.chop(16);
    bytes += QByteArray::fromHex("7fc00000") + single(1e20f) + single(-1e20f) + single(12.75f);
    const store::PrefsRecord r = store::decodePrefs(bytes);
    // NaN becomes 0, 1e20 is clamped to INT_MAX, -1e20 is clamped to INT_MIN, and 12.75 loses its
    // fraction to give 12.
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.left, std::numeric_limits<int>::max());
    EXPECT_EQ(r.width, std::numeric_limits<int>::min());
    EXPECT_EQ(r.height, 12);
}

TEST_F(PrefsFileTest, FileIsReadAndWrittenInTheApplicationFolder)
{
    // Without a file the read gives an empty optional instead of throwing.
    EXPECT_FALSE(store::readPrefsFile().has_value());

    store::writePrefsFile(sampleRecord()); // creates the file when it is missing
    EXPECT_EQ(readFile(store::kPrefsFileName), fixtureBytes(QStringLiteral("prefs2.svd")));
    const std::optional<store::PrefsRecord> read = store::readPrefsFile();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, sampleRecord());
}

TEST_F(PrefsFileTest, DamagedFileIsKeptAsideBeforeItIsOverwritten)
{
    const QByteArray bytes = QByteArray::fromHex("02414243");
    writeFile(store::kPrefsFileName, bytes);
    // The file is refused on reading, but the next write does not lose it: its bytes move to
    // ".unreadable" before the new file takes the name.
    EXPECT_THROW(store::readPrefsFile(), platform::NilObjectError);
    store::writePrefsFile(sampleRecord());
    EXPECT_EQ(readFile(store::kPrefsFileName + QStringLiteral(".unreadable")), bytes);
    EXPECT_EQ(readFile(store::kPrefsFileName), fixtureBytes(QStringLiteral("prefs2.svd")));
}

// A church name of 200 accented letters from the old Mac needs 400 bytes as UTF-8: the file is kept
// as it was before the save that shortens it, and the person is told which text.
TEST_F(PrefsFileTest, AnOldTextTooLongForTheFileIsKeptAsideBeforeItIsShortened)
{
    const QByteArray old = fixtureBytes(QStringLiteral("prefs2-macroman.svd"));
    writeFile(store::kPrefsFileName, old);
    const std::optional<store::PrefsRecord> read = store::readPrefsFile();
    ASSERT_TRUE(read.has_value());
    // 200 letters of U+00E9 decode from the old file. As UTF-8 they need 400 bytes.
    EXPECT_EQ(read->mychurch, QString(200, QChar(0xe9)));

    store::writePrefsFile(*read);
    // The second save must neither show the message again nor replace ".unshortened" with the
    // already shortened file. The single expected message and the old bytes check both.
    store::writePrefsFile(*read);
    EXPECT_EQ(seams.messages->shown,
              QStringList{"Some texts were longer than the file prefs2.svd can hold, and were shortened "
                          "when it was saved:\nyour church\nThe file as it was is kept beside it as "
                          "\"prefs2.svd.unshortened\"."});
    EXPECT_EQ(readFile(store::kPrefsFileName + QStringLiteral(".unshortened")), old);
    // 127 two-byte letters make 254 bytes. One more letter would go past the 255 bytes that the
    // round trip shows a text can hold.
    EXPECT_EQ(store::readPrefsFile()->mychurch, QString(127, QChar(0xe9)));
}

TEST_F(PrefsFileTest, FailedWriteKeepsTheOldFile)
{
    store::writePrefsFile(sampleRecord());
    store::PrefsRecord r = sampleRecord();
    r.songTypes.append(QStringLiteral("More"));
    {
        // The limit lives in its own block, so the reads after it run without it.
        ScopedFileSizeLimit limit(50);
        EXPECT_THROW(store::writePrefsFile(r), platform::NilObjectError);
    }
    EXPECT_EQ(readFile(store::kPrefsFileName), fixtureBytes(QStringLiteral("prefs2.svd")));
    // Only the preferences file remains, so the failed write left no temporary file beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
}
