#include "Library.h"
#include "MemoryBudget.h"
#include "StoreTest.h"

#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Seams.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

using namespace SVmodule;

namespace {

const QString kCr(QChar(13));

const QString kMissingMessage =
    QStringLiteral("The lyrics file (lyrics6.svd or lyrics5.svd) is missing.\n"
                   "please locate it and put it in the same folder as Selvane.\n"
                   "Else create a new one by enetring some data in the songs page and saving.");

// A song file of the given lines, each ended by LF.
QByteArray textFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

// A song file of one song with this title, its other fields empty, in a layout of this many
// fields a song.
QByteArray oneSongFile(const QString& title, int fields = kSongFields)
{
    QStringList lines = {QStringLiteral("0"), title};
    while (lines.size() < 1 + fields)
        lines.append(QString());
    return textFile(lines);
}

QStringList plainSong(const QString& title)
{
    return {title,
            QStringLiteral("C"),
            QStringLiteral("w"),
            QStringLiteral("c"),
            QStringLiteral("ch"),
            QStringLiteral("l"),
            QStringLiteral("t"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("40"),
            QStringLiteral("10"),
            QStringLiteral("10"),
            QStringLiteral("20"),
            QStringLiteral("10"),
            QStringLiteral("10"),
            QStringLiteral("20"),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

// All that loading the song file at start-up leaves behind.
struct StartUpLoad
{
    bool threw = false;
    float songs = 0;
    std::vector<QStringList> library;
    bool coded = false;
    QString fault;
    QStringList shown;
    int beeps = 0;
    QStringList calls;
    bool keptAside = false; // the file is noted to be kept aside before it is overwritten
    QString error;          // the reason of a nil-object error
    bool operator==(const StartUpLoad&) const = default;
};

void PrintTo(const StartUpLoad& load, std::ostream* os)
{
    *os << (load.threw ? "threw " + load.error.toStdString() + ", " : "") << load.songs + 1
        << " songs, fault \"" << load.fault.toStdString() << "\", shown \""
        << load.shown.join(QLatin1Char('|')).toStdString() << "\", calls "
        << load.calls.join(QLatin1Char(' ')).toStdString();
}

} // namespace

class SongFileTest : public StoreTest
{
protected:
    // Puts `bytes` as `file` (none when it is empty) into a folder of its own, over a library of the
    // person's own, and reads it by `read`: all that the reading leaves behind.
    StartUpLoad loadFrom(const QString& folder, const QString& file, const QByteArray& bytes,
                         const std::function<void()>& read)
    {
        QDir(m_dir.path()).mkdir(folder);
        platform::AppFolder::setPath(appPath(folder));
        if (!file.isEmpty())
            writeFile(folder + QLatin1Char('/') + file, bytes);
        testlib::setLibraryRecords({plainSong("Mine")});
        fault.clear();
        coded = false;
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        hooks.calls.clear();
        StartUpLoad got;
        try {
            read();
        } catch (const platform::NilObjectError& error) {
            got.threw = true;
            got.error = QString::fromUtf8(error.what());
        }
        got.songs = songs;
        for (int i = 0; i <= lyrics.ubound(2); ++i)
            got.library.push_back(testlib::record(i));
        got.coded = coded;
        got.fault = fault;
        got.shown = seams.messages->shown;
        got.beeps = seams.messages->beeps;
        got.calls = hooks.calls;
        got.keptAside = !file.isEmpty() && store::datafiles::isNotedUnreadable(file);
        return got;
    }
};

TEST_F(SongFileTest, LoadsTheCurrentFormatDecodingWordsAndChords)
{
    copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
    loadsongs();

    EXPECT_EQ(songs, 1.0f);
    EXPECT_TRUE(coded);
    EXPECT_EQ(testlib::record(0), (QStringList{"Amazing", "G", "Line one\rLine two", "Public domain",
                                               "G\rLine one\rD\rLine two", "A list", "Hymns", "22", "3", "40",
                                               "10", "10", "20", "10", "10", "20", "0", "0"}));
    EXPECT_EQ(lyrics(0, 1), QStringLiteral("Café"));
    EXPECT_EQ(lyrics(2, 1), QStringLiteral("Café – nöël"));
    EXPECT_EQ(lyrics(3, 1), QString());
    EXPECT_EQ(lyrics(4, 1), QStringLiteral("?"));
    EXPECT_EQ(lyrics(17, 1), QStringLiteral("4"));
    EXPECT_TRUE(fault.isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_EQ(hooks.calls, (QStringList{"popup", "hideSongWindow"}));
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongFileTest, TakesTheNewestSongFilePresent)
{
    struct Case
    {
        QStringList present;
        QString titleRead;
        bool coded;
    };
    const std::vector<Case> cases = {
        {{"lyrics6.svd", "lyrics5.svd", "lyrics4.svd"}, "six", true},
        {{"lyrics5.svd", "lyrics4.svd"}, "five", false},
        {{"lyrics4.svd"}, "four", false},
        {{"lyrics6.svd", "lyrics4.svd"}, "six", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.join(QLatin1Char(' ')).toStdString());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        for (const QString& name : c.present) {
            const QString title = name == "lyrics6.svd" ? "six" : name == "lyrics5.svd" ? "five" : "four";
            writeFile(name, oneSongFile(title, title == "four" ? 10 : kSongFields));
        }
        coded = !c.coded;
        loadsongs();
        EXPECT_EQ(lyrics(0, 0), c.titleRead);
        EXPECT_EQ(coded, c.coded);
    }
}

TEST_F(SongFileTest, PreviousFormatListsSongsThatMayHaveLostCharacters)
{
    copyFixture(QStringLiteral("lyrics5-faults.svd"), QStringLiteral("lyrics5.svd"));
    fault = QStringLiteral("left from before");
    loadsongs();

    // Words with "?" anywhere; chord versions only when the first "?" is not the first character.
    EXPECT_EQ(fault, QStringLiteral("0\r1 in the chords\r2\r2 in the chords\r"));
    EXPECT_EQ(seams.messages->beeps, 1);
    ASSERT_EQ(seams.messages->shown.size(), 1);
    EXPECT_EQ(seams.messages->shown[0],
              QStringLiteral("These songs may have missing Lyrics: \n0\n1 in the chords\n2\n"
                             "2 in the chords\nLook for a ? in the lyrics."));
    // Nothing is converted in a previous-format file.
    EXPECT_FALSE(coded);
    EXPECT_EQ(lyrics(2, 0), QStringLiteral("Bless the L?rd\rmy soul"));
    EXPECT_EQ(lyrics(4, 0), QStringLiteral("?C\rL?rd"));
    EXPECT_EQ(hooks.calls, (QStringList{"popup", "hideSongWindow"}));
}

TEST_F(SongFileTest, OldestFormatGetsTheDefaultPrintSettingsAndIsNotChecked)
{
    copyFixture(QStringLiteral("lyrics4-macroman.svd"), QStringLiteral("lyrics4.svd"));
    loadsongs();

    // Mac Roman bytes and CR line ends, as the old Mac wrote them.
    EXPECT_EQ(testlib::record(0),
              (QStringList{"Café", "E", "Only line", "Anon", "?", "A list", "Praise", "77", "2", "40", "10",
                           "10", "20", "10", "10", "20", "0", "2"}));
    EXPECT_TRUE(fault.isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(SongFileTest, MissingSongFileIsAnnouncedAndTheLibraryStaysEmpty)
{
    loadsongs();

    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList{kMissingMessage});
    EXPECT_EQ(songs, 0.0f);
    EXPECT_EQ(lyrics.ubound(2), 0);
    EXPECT_EQ(testlib::record(0), QStringList(kSongFields, QString()));
    EXPECT_EQ(hooks.calls, QStringList{"hideSongWindow"});
}

TEST_F(SongFileTest, CountLineRules)
{
    struct Case
    {
        QByteArray file;
        float songs;
    };
    const QByteArray song = oneSongFile(QStringLiteral("A")).sliced(2); // its 18 lines
    const std::vector<Case> cases = {
        {"-1\n", -1},             // an empty library
        {"-1", -1},               // without a line end
        {"0\n" + song, 0},        // one song
        {"1\n" + song + song, 1}, // two
        {"00\n" + song, 0},       // leading zeros
        {" 0 \t\n" + song, 0},    // blanks around the number
        {"\xEF\xBB\xBF"
         "0\n" +
             song,
         0},                        // an editor's byte-order mark
        {"0\n" + song + "\n\n", 0}, // blank lines an editor left at the end
        {QByteArray("0\n" + song).replace("\n", "\r\n"), 0},
        {QByteArray("0\n" + song).replace("\n", "\r"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        writeFile(QStringLiteral("lyrics5.svd"), c.file);
        hooks.calls.clear();
        loadsongs();
        EXPECT_EQ(songs, c.songs);
        EXPECT_EQ(lyrics.ubound(2), int(c.songs));
        if (c.songs >= 0) {
            EXPECT_EQ(lyrics(0, 0), QStringLiteral("A"));
        }
        EXPECT_EQ(hooks.calls, (QStringList{"popup", "hideSongWindow"}));
    }
}

namespace {

// Song files that do not say what they hold, for a layout of this many fields a song: the count
// line, the number of songs and, in the current format, the words and chord versions must agree
// with the file.
std::vector<std::pair<const char*, QByteArray>> damagedSongFiles(int fields, bool current)
{
    const QByteArray song = oneSongFile(QStringLiteral("A"), fields).sliced(2);
    std::vector<std::pair<const char*, QByteArray>> damaged = {
        {"no count line at all", ""},
        {"an empty count line", "\n" + song},
        {"a count that is no number", "x\n" + song},
        {"text after the count", "0 songs\n" + song},
        {"a count with a fraction", "0.0\n" + song},
        {"a count that is not whole", "2.5\n" + song + song},
        {"a count below -1", "-3\n"},
        {"a count too large to be a number of songs", "1e30\n" + song},
        {"a count smaller than the songs", "0\n" + song + song},
        {"a count larger than the songs", "1\n" + song},
        {"a song more than the count, every field of it empty", "0\n" + song + QByteArray(fields, '\n')},
        {"a file that ends within its last song", "1\n" + song + "B\nC\n"},
        {"a last song without its last field", "0\n" + song.chopped(1)},
        {"a song that is not whole", "5\nonly\none\nline\n"},
    };
    if (current) {
        // The first fields of a song, then empty lines for the rest of its 18.
        const auto songOf = [](const QByteArray& first, int given) {
            return first + QByteArray(18 - given, '\n');
        };
        damaged.push_back({"words that are not Base64", songOf("0\nA\nG\nnot base64!\n", 3)});
        damaged.push_back({"a chord version that is not Base64", songOf("0\nA\nG\n\nc\nRw==X\n", 5)});
        damaged.push_back(
            {"words cut short in a whole song", songOf("0\nA\nG\nQW1hemluZyBncmFjZSBob3cgc3dlZX\n", 3)});
        damaged.push_back({"cut within the last song's words", fixtureBytes("lyrics6-cut-in-words.svd")});
        damaged.push_back({"two songs under a count of one", fixtureBytes("lyrics6-count-smaller.svd")});
    }
    return damaged;
}

} // namespace

// A file that does not hold what it says, in any of the three formats, read at start-up or as
// the backup, changes nothing in memory, raises the nil-object error, and is kept aside as it is
// before anything writes over it.
TEST_F(SongFileTest, DamagedSongFileChangesNothingAndIsKeptAsideBeforeItIsOverwritten)
{
    struct Layout
    {
        QString main;
        QString backup;
        int fields;
    };
    const std::vector<Layout> layouts = {
        {"lyrics6.svd", "lybak6.svd", kSongFields},
        {"lyrics5.svd", "lybak5.svd", kSongFields},
        {"lyrics4.svd", "lybak4.svd", 10},
    };
    for (const Layout& layout : layouts) {
        for (const auto& [why, bytes] : damagedSongFiles(layout.fields, layout.main == "lyrics6.svd")) {
            SCOPED_TRACE(layout.main.toStdString() + ": " + why);
            for (const bool backup : {false, true}) {
                QDir(m_dir.path()).removeRecursively();
                QDir().mkpath(m_dir.path());
                const QString name = backup ? layout.backup : layout.main;
                testlib::setLibraryRecords({plainSong("Mine")});
                fault = QStringLiteral("3\r");
                coded = false;
                SongHasChanged = false;
                hooks.calls.clear();
                writeFile(name, bytes);
                EXPECT_THROW(backup ? LoadLybak() : loadsongs(), platform::NilObjectError);
                EXPECT_EQ(songs, 0.0f);
                EXPECT_EQ(testlib::record(0), plainSong("Mine"));
                EXPECT_EQ(fault, QStringLiteral("3\r"));
                EXPECT_FALSE(coded);
                EXPECT_FALSE(SongHasChanged);
                EXPECT_TRUE(hooks.calls.isEmpty());

                // The first write over it keeps the damaged file's bytes aside; later writes do
                // not copy the good file over what was kept.
                if (name == QLatin1String("lyrics6.svd")) {
                    saveLyrics();
                } else if (name == QLatin1String("lybak6.svd")) {
                    BakupLyrics();
                } else {
                    store::datafiles::write(name, "written over");
                }
                EXPECT_EQ(readFile(name + QStringLiteral(".unreadable")), bytes);
                EXPECT_NE(readFile(name), bytes);
                QFile::remove(appPath(name + QStringLiteral(".unreadable")));
                store::datafiles::write(name, "written again");
                EXPECT_FALSE(QFile::exists(appPath(name + QStringLiteral(".unreadable"))));
            }
        }
    }
}

TEST_F(SongFileTest, SavingWritesTheCurrentFormatAndLeavesTheLibraryAsItWas)
{
    copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
    loadsongs();
    const QStringList first = testlib::record(0);
    SongHasChanged = true;

    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
    saveLyrics();

    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), fixtureBytes(QStringLiteral("lyrics6-two.svd")));
    EXPECT_EQ(testlib::record(0), first);
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongFileTest, PreviousFormatSavedOnceIsEncodedAndSavingAgainWritesTheSameBytes)
{
    copyFixture(QStringLiteral("lyrics5-faults.svd"), QStringLiteral("lyrics5.svd"));
    loadsongs();
    saveLyrics();
    const QByteArray once = readFile(QStringLiteral("lyrics6.svd"));
    EXPECT_TRUE(once.startsWith("2\nOne\nC\nQmxlc3MgdGhlIEw/cmQNbXkgc291bA==\nX\n"));
    EXPECT_EQ(lyrics(2, 0), QStringLiteral("Bless the L?rd\rmy soul")); // the window still shows the words
    EXPECT_EQ(readFile(QStringLiteral("lyrics5.svd")), fixtureBytes(QStringLiteral("lyrics5-faults.svd")));

    saveLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), once);
}

TEST_F(SongFileTest, RoundTripKeepsLineBreaksEmptyAndNonAsciiText)
{
    const std::vector<QStringList> library = {
        {"Ünïcödé ✝", "F#m", "one\rtwo\r\rfour\r", "© 2001", "\rG  D\rone", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
        {"日本語", "Bb", "Zeile mit ümlaut\r" + QString(300, QChar(0x00e9)), "x", "?", "y"},
    };
    testlib::setLibraryRecords(library);
    const QStringList before = testlib::record(0);
    saveLyrics();
    BakupLyrics();
    testlib::setLibraryRecords({plainSong("other")});

    loadsongs();
    ASSERT_EQ(songs, 2.0f);
    for (int i = 0; i < 3; ++i)
        for (int f = 0; f < kSongFields; ++f)
            EXPECT_EQ(lyrics(f, i), f < library[size_t(i)].size() ? library[size_t(i)][f] : QString())
                << "song " << i << " field " << f;

    testlib::setLibraryRecords({plainSong("other")});
    LoadLybak();
    EXPECT_EQ(testlib::record(0), before);
}

TEST_F(SongFileTest, WritersKeepEverySingleLineFieldOnOneLine)
{
    QStringList fields = plainSong("Title\rwith\nbreaks");
    fields[fCopyright] = QStringLiteral("\r\n(c) me\r");
    fields[fWords] = QStringLiteral("a\rb\nc");
    testlib::setLibraryRecords({fields, plainSong("Second")});
    saveLyrics();

    const QByteArray file = readFile(QStringLiteral("lyrics6.svd"));
    EXPECT_EQ(file.count('\n'), 1 + 2 * kSongFields);
    EXPECT_FALSE(file.contains('\r'));
    // The library itself keeps what the user typed.
    EXPECT_EQ(lyrics(0, 0), QStringLiteral("Title\rwith\nbreaks"));

    loadsongs();
    EXPECT_EQ(lyrics(0, 0), QStringLiteral("Titlewithbreaks"));
    EXPECT_EQ(lyrics(3, 0), QStringLiteral("(c) me"));
    EXPECT_EQ(lyrics(2, 0), QStringLiteral("a\rb\nc"));
    EXPECT_EQ(lyrics(0, 1), QStringLiteral("Second"));
}

TEST_F(SongFileTest, EmptyLibraryIsWrittenAsMinusOne)
{
    testlib::setLibraryRecords({});
    saveLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), QByteArray("-1\n"));
    testlib::setLibraryRecords({plainSong("x")});
    loadsongs();
    EXPECT_EQ(songs, -1.0f);
    EXPECT_EQ(lyrics.ubound(2), -1);
}

// The one empty song the program starts with is no song of the person's: a file written while it
// is the only song holds none. A file's own empty song is the person's, and is written back as it
// was.
TEST_F(SongFileTest, TheEmptySongOfTheStartIsWrittenAsNoSong)
{
    saveLyrics();
    BakupLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), QByteArray("-1\n"));
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd")), QByteArray("-1\n"));

    writeFile(QStringLiteral("lyrics6.svd"), oneSongFile(QString()));
    loadsongs();
    EXPECT_EQ(testlib::record(0), QStringList(kSongFields, QString()));
    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
    saveLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), oneSongFile(QString()));
}

TEST_F(SongFileTest, ChangeFlagAcrossSavesAndBackups)
{
    testlib::setLibraryRecords({plainSong("x")});
    for (const bool changed : {true, false}) {
        SongHasChanged = changed;
        BakupLyrics(); // a backup does not stand for the song file
        EXPECT_EQ(SongHasChanged, changed);
    }
    SongHasChanged = true;
    saveLyrics();
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongFileTest, FailedWriteKeepsTheOldFileTheFlagAndTheLibrary)
{
    testlib::setLibraryRecords({plainSong("Old")});
    saveLyrics();
    BakupLyrics();
    const QByteArray oldFile = readFile(QStringLiteral("lyrics6.svd"));
    const QByteArray oldBackup = readFile(QStringLiteral("lybak6.svd"));

    testlib::setLibraryRecords({plainSong("New"), plainSong("Newer")});
    SongHasChanged = true;
    {
        ScopedFileSizeLimit limit(8);
        EXPECT_THROW(saveLyrics(), platform::NilObjectError);
        EXPECT_THROW(BakupLyrics(), platform::NilObjectError);
    }
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), oldFile);
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd")), oldBackup);
    EXPECT_TRUE(SongHasChanged);
    EXPECT_EQ(testlib::record(0), plainSong("New"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
}

TEST_F(SongFileTest, LoadingTheBackupTakesTheNewestPresentAndMarksTheLibraryChanged)
{
    struct Case
    {
        QStringList present;
        QString titleRead;
    };
    const std::vector<Case> cases = {
        {{"lybak6.svd", "lybak5.svd", "lybak4.svd"}, "six"},
        {{"lybak5.svd", "lybak4.svd"}, "five"},
        {{"lybak4.svd"}, "four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.join(QLatin1Char(' ')).toStdString());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        for (const QString& name : c.present) {
            const QString title = name == "lybak6.svd" ? "six" : name == "lybak5.svd" ? "five" : "four";
            QStringList lines = {"0", title, "", "", "", "", "", "", "", "", ""};
            if (title != "four")
                lines << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
            writeFile(name, textFile(lines));
        }
        testlib::setLibraryRecords({plainSong("x"), plainSong("y")});
        SongHasChanged = false;
        fault = QStringLiteral("1\r");
        current = 1;
        hooks.calls.clear();
        LoadLybak();
        EXPECT_EQ(songs, 0.0f);
        EXPECT_EQ(lyrics(0, 0), c.titleRead);
        if (c.titleRead == "four") {
            EXPECT_EQ(testlib::record(0).mid(10),
                      (QStringList{"10", "10", "20", "10", "10", "20", "0", "2"}));
        } else {
            EXPECT_EQ(lyrics(17, 0), QStringLiteral("h"));
        }
        EXPECT_TRUE(SongHasChanged);
        EXPECT_EQ(fault, QStringLiteral("1\r"));
        EXPECT_EQ(current, 1);
        EXPECT_EQ(hooks.calls, QStringList{"popup"});
        EXPECT_TRUE(seams.messages->shown.isEmpty());
    }
}

TEST_F(SongFileTest, LoadingAMissingBackupChangesNothing)
{
    testlib::setLibraryRecords({plainSong("x")});
    coded = true;
    LoadLybak();
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList{"Sorry no songs bakup file exists"});
    EXPECT_EQ(testlib::record(0), plainSong("x"));
    EXPECT_FALSE(SongHasChanged);
    EXPECT_TRUE(hooks.calls.isEmpty());
}

// Base64 words and chord versions may have line ends within them; they are passed over.
TEST_F(SongFileTest, CurrentFormatFieldWithLineEndsWithinItsBase64Reads)
{
    QByteArray file = oneSongFile(QStringLiteral("T"));
    file.replace("T\n\n\n", "T\n\nQW1h\rem\rluZw==\n");
    writeFile(QStringLiteral("lyrics6.svd"), file);
    loadsongs();
    EXPECT_EQ(lyrics(2, 0), QStringLiteral("Amazing"));
}

// One line that is not UTF-8 (a title typed in an old editor) is read as Mac Roman on its own: the
// rest of the file is still the UTF-8 it is, and saves as it was.
TEST_F(SongFileTest, ALineThatIsNotUtf8IsTheOnlyOneReadAsMacRoman)
{
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"lyrics6.svd", fixtureBytes("lyrics6-one-stray-byte.svd")},
        {"lyrics5.svd", "0\nCaf\xE9 noir\nG\nNo\xC3\xABl caf\xC3\xA9\n" + QByteArray(15, '\n')},
        {"lyrics4.svd", "1\nCaf\xC3\xA9\n\n\n\n\n\n\n\n\n\nCaf\x8E\n\n\n\n\n\n\n\n\n\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        writeFile(name, bytes);
        loadsongs();
        if (name == "lyrics6.svd") {
            EXPECT_EQ(lyrics(0, 0), QStringLiteral("Caf\u00E9 de Paris"));
            EXPECT_EQ(lyrics(0, 1), QStringLiteral("Caf\u00C8 noir")); // 0xE9 is È in Mac Roman
            EXPECT_EQ(lyrics(2, 1), QStringLiteral("Black caf\u00E9"));
            EXPECT_EQ(lyrics(0, 2), QStringLiteral("No\u00EBl au caf\u00E9"));
            saveLyrics();
            EXPECT_EQ(readFile(name), QByteArray(bytes).replace("Caf\xE9 noir", "Caf\xC3\x88 noir"));
        } else if (name == "lyrics5.svd") {
            EXPECT_EQ(lyrics(0, 0), QStringLiteral("Caf\u00C8 noir"));
            EXPECT_EQ(lyrics(2, 0), QStringLiteral("No\u00EBl caf\u00E9"));
        } else {
            EXPECT_EQ(lyrics(0, 0), QStringLiteral("Caf\u00E9"));
            EXPECT_EQ(lyrics(0, 1), QStringLiteral("Caf\u00E9")); // 0x8E is é in Mac Roman
        }
    }
}

TEST_F(SongFileTest, FieldsLargerThanOneWriteChunkRoundTrip)
{
    QStringList big = plainSong("Big");
    big[fWords] = QString(1500000, QChar('w')) + kCr + QString(1000, QChar(0x00e9));
    big[fCcli] = QString(1200000, QChar('c'));
    testlib::setLibraryRecords({plainSong("a"), big, plainSong("z")});
    saveLyrics();
    testlib::setLibraryRecords({});
    loadsongs();
    ASSERT_EQ(songs, 2.0f);
    EXPECT_EQ(testlib::record(1), big);
    EXPECT_EQ(testlib::record(2), plainSong("z"));
}

// A field of more bytes than a kept cell points to is read whole all the same, in every layout,
// read whole or in parts, and the fields around it stay as read.
TEST_F(SongFileTest, FieldsLongerThanACellPointsToReadWhole)
{
    const int longest = int(platform::StoredSlice::kMostLength);
    const QString words = QString(longest, QChar('w')) + kCr + QString::fromUtf8("caf\u00e9");
    const QString ccli = QString(longest + 1, QChar('c'));
    for (const auto& [name, partBytes] : {std::pair{QStringLiteral("lyrics6.svd"), qint64(0)},
                                          std::pair{QStringLiteral("lyrics5.svd"), qint64(0)},
                                          std::pair{QStringLiteral("lyrics4.svd"), qint64(0)},
                                          std::pair{QStringLiteral("lyrics6.svd"), qint64(1 << 20)},
                                          std::pair{QStringLiteral("lyrics5.svd"), qint64(1 << 20)}}) {
        SCOPED_TRACE(name.toStdString() + (partBytes ? " in parts" : ""));
        const ScopedPartBytes parts(partBytes ? partBytes : std::numeric_limits<qint64>::max());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QStringList big = plainSong("Big");
        big[fWords] = words;
        big[fCcli] = ccli;
        if (name == QStringLiteral("lyrics6.svd")) {
            testlib::setLibraryRecords({plainSong("a"), big, plainSong("z")});
            saveLyrics();
        } else {
            const int fields = name == QStringLiteral("lyrics5.svd") ? kSongFields : 10;
            QStringList lines = {QStringLiteral("2")};
            for (const QStringList& song : {plainSong("a"), big, plainSong("z")})
                lines += song.mid(0, fields);
            writeFile(name, textFile(lines));
            big[17] = name == QStringLiteral("lyrics4.svd") ? QStringLiteral("2") : big[17];
        }
        testlib::setLibraryRecords({});
        loadsongs();
        ASSERT_EQ(songs, 2.0f);
        EXPECT_EQ(testlib::record(1), big);
        EXPECT_EQ(lyrics.peek(fTitle, 2), QStringLiteral("z"));
        QByteArray scratch;
        EXPECT_TRUE(lyrics.storedUtf8(fTitle, 2, scratch).has_value()); // still as read
    }
}

// Stored words are read from Base64 as they are, whatever a program that wrote them did with the
// bits beyond the last byte; decoded bytes that are not UTF-8 are Mac Roman.
TEST_F(SongFileTest, StoredWordsDecodeFromTheirBase64)
{
    struct Case
    {
        const char* name;
        QByteArray stored;
        QString words;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"three bytes", "QUJD", "ABC"},
        {"two bytes", "QUI=", "AB"},
        {"one byte", "QQ==", "A"},
        {"bits beyond the last byte", "QR==", "A"},
        {"UTF-8", "w6k=", "é"},
        {"Mac Roman", "jg==", "é"},
        {"line ends within", "Q\rQ\r==", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = oneSongFile(QStringLiteral("T"));
        file.replace("T\n\n\n", "T\n\n" + c.stored + "\n");
        writeFile(QStringLiteral("lyrics6.svd"), file);
        loadsongs();
        EXPECT_EQ(lyrics(fWords, 0), c.words);
    }
}

// A song file that cannot be held in memory is never written over: at start-up (read ahead or in
// place) and from the backup the person is told, the library in memory stays as it was, every
// write of the file and its backup is refused with a message, and the next start reads it whole.
TEST_F(SongFileTest, SongFileThatCannotBeHeldInMemoryIsLeftAsItIsUntilTheNextStart)
{
    std::vector<QStringList> library;
    for (int i = 0; i < 50; ++i)
        library.push_back(plainSong(QStringLiteral("Song %1").arg(i)));
    testlib::setLibraryRecords(library);
    saveLyrics();
    const QByteArray bytes = readFile(QStringLiteral("lyrics6.svd"));

    struct Case
    {
        const char* name;
        QString file;
        bool ahead;
        qint64 partBytes = std::numeric_limits<qint64>::max(); // read whole
    };
    const std::vector<Case> cases = {
        {"read ahead", "lyrics6.svd", true},
        {"read in place", "lyrics6.svd", false},
        {"the backup", "lybak6.svd", false},
        {"read ahead in parts", "lyrics6.svd", true, 100},
        {"the backup in parts", "lybak6.svd", false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        writeFile(c.file, bytes);
        const bool backup = c.file == "lybak6.svd";
        const QByteArray otherBackup("1\nnot read\n");
        if (!backup)
            writeFile(QStringLiteral("lybak6.svd"), otherBackup);
        initialise();
        testlib::setLibraryRecords({plainSong("Mine")});
        hooks.calls.clear();
        seams.messages->shown.clear();
        {
            const ScopedMemoryBudget budget(bytes.size() / 2);
            const ScopedPartBytes parts(c.partBytes);
            if (c.ahead)
                readSongsAhead();
            EXPECT_NO_THROW(backup ? LoadLybak() : loadsongs());
        }
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_EQ(
            seams.messages->shown[0],
            "\"" + c.file +
                "\" could not be read: there was not enough memory to hold it.\nIt is left as it "
                "is: until Selvane starts again it writes nothing to " +
                (backup ? QStringLiteral("\"lybak6.svd\"")
                        : QStringLiteral("\"lyrics6.svd\" or \"lybak6.svd\"")) +
                ", so nothing in it is lost. Close other programs, then quit Selvane and start it again.");
        EXPECT_EQ(songs, 0.0f);
        EXPECT_EQ(testlib::record(0), plainSong("Mine"));
        EXPECT_EQ(hooks.calls, backup ? QStringList() : QStringList{"hideSongWindow"});
        EXPECT_EQ(songFileHeld(), !backup);

        SongHasChanged = true;
        seams.messages->shown.clear();
        saveLyrics();
        BakupLyrics();
        EXPECT_EQ(readFile(c.file), bytes);
        EXPECT_FALSE(QFile::exists(appPath(c.file + QStringLiteral(".unreadable"))));
        if (backup) {
            EXPECT_EQ(seams.messages->shown.size(), 1); // the song file itself is written
            EXPECT_FALSE(SongHasChanged);
        } else {
            EXPECT_EQ(readFile(QStringLiteral("lybak6.svd")), otherBackup);
            EXPECT_EQ(seams.messages->shown.size(), 2);
            EXPECT_FALSE(SongHasChanged); // told once: closing and ending say nothing more
        }
        // The next start, with memory to hold it, reads it whole.
        initialise();
        backup ? LoadLybak() : loadsongs();
        EXPECT_EQ(songs, 49.0f);
        EXPECT_EQ(lyrics(0, 49), QStringLiteral("Song 49"));
    }
}

// While the song file could not be read, the library in memory is not the user's: the backup
// written before is kept aside whole before an automatic backup of that library replaces it.
TEST_F(SongFileTest, TheSongBackupIsKeptAsideWhileTheSongFileCouldNotBeRead)
{
    testlib::setLibraryRecords({plainSong("Kept"), plainSong("Safe")});
    BakupLyrics();
    const QByteArray backup = readFile(QStringLiteral("lybak6.svd"));
    writeFile(QStringLiteral("lyrics6.svd"), QByteArray("x\n"));
    testlib::setLibraryRecords({plainSong("Mine")});

    EXPECT_THROW(loadsongs(), platform::NilObjectError);
    BakupLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd.unreadable")), backup);
    BakupLyrics(); // kept once: the copy is not made again
    EXPECT_FALSE(QFileInfo::exists(appPath(QStringLiteral("lybak6.svd.unreadable-2"))));
    LoadLybak();
    EXPECT_EQ(testlib::record(0), plainSong("Mine"));
}

TEST_F(SongFileTest, SongFileThatCannotBeOpenedIsMovedAsideByTheNextSave)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("lyrics6.svd"));
    testlib::setLibraryRecords({plainSong("Mine")});
    EXPECT_THROW(loadsongs(), platform::NilObjectError);
    EXPECT_EQ(testlib::record(0), plainSong("Mine"));
    EXPECT_TRUE(hooks.calls.isEmpty());

    saveLyrics();
    EXPECT_TRUE(QFileInfo(appPath(QStringLiteral("lyrics6.svd.unreadable"))).isDir());
    loadsongs();
    EXPECT_EQ(testlib::record(0), plainSong("Mine"));
}

namespace {

// Every field of every song used once, as a library whose songs have all been shown.
void useEveryField()
{
    for (int i = 0; i <= int(songs); ++i)
        testlib::record(i);
}

// A current-format song file: the count line, then 18 lines a song.
QByteArray songFile(const std::vector<QStringList>& lines)
{
    QByteArray bytes = QByteArray::number(qsizetype(lines.size()) - 1) + '\n';
    for (const QStringList& fields : lines)
        for (int f = 0; f < kSongFields; ++f)
            bytes += (f < fields.size() ? fields[f].toUtf8() : QByteArray()) + '\n';
    return bytes;
}

} // namespace

// Fields are decoded when first used; whether or not they were, saving writes the same bytes,
// and a file the program wrote comes back byte for byte.
TEST_F(SongFileTest, SavingWritesTheSameBytesWhetherFieldsWereUsedOrNot)
{
    QStringList written = plainSong(QStringLiteral("Caf\u00E9 \u2013 song"));
    written[2] = QString(QChar(0xFEFF)) + QStringLiteral("Bless\rthe Lord");
    written[4] = QStringLiteral("G  D\rBless the Lord");
    written[5] = QString();
    testlib::setLibraryRecords({written, plainSong(QStringLiteral("Two")), plainSong(QString())});
    saveLyrics();
    const QByteArray programs = readFile(QStringLiteral("lyrics6.svd"));

    // Words in Mac Roman, Base64 with line ends inside, a single-line field in Mac Roman: each
    // written back as the program writes it.
    const QByteArray macRoman = QByteArray("Caf\x8E").toBase64();
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"as the program writes it", programs},
        {"fields the program would write otherwise",
         songFile({{QStringLiteral("One"), QStringLiteral("C"), QString::fromLatin1(macRoman),
                    QStringLiteral("x"), QStringLiteral("R29v\rZA==")},
                   {QStringLiteral("Two"), QStringLiteral("C")}})},
        {"a Mac Roman file", songFile({{QStringLiteral("One")}}).replace("One", "Caf\x8E")},
        {"one Mac Roman line",
         songFile({{QStringLiteral("One"), QStringLiteral("Caf\u00E9")}, {"Two"}}).replace("One", "Caf\x8E")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFile(QStringLiteral("lyrics6.svd"), bytes);
        loadsongs();
        useEveryField();
        saveLyrics();
        const QByteArray afterUse = readFile(QStringLiteral("lyrics6.svd"));

        writeFile(QStringLiteral("lyrics6.svd"), bytes);
        loadsongs();
        saveLyrics();
        EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), afterUse);
        testlib::record(0);
        saveLyrics();
        EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), afterUse);
    }
    writeFile(QStringLiteral("lyrics6.svd"), programs);
    loadsongs();
    saveLyrics();
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), programs);
    EXPECT_EQ(testlib::record(0), written);
}

// A library larger than the pieces the file is read in reads as it was written, and whole songs
// change places (as the sorts move them) before their fields are used.
TEST_F(SongFileTest, LargeLibraryReadsBackAndReordersSongsWithFieldsUnused)
{
    std::vector<QStringList> library;
    const QString words = QStringLiteral("Holy holy holy \u00E9\r").repeated(200);
    for (int i = 0; i < 1200; ++i) {
        QStringList s = plainSong(QStringLiteral("Song %1").arg(1199 - i, 4, 10, QLatin1Char('0')));
        s[2] = words + QString::number(i);
        s[4] = QStringLiteral("G\r") + words + QString::number(i);
        library.push_back(s);
    }
    testlib::setLibraryRecords(library);
    saveLyrics();
    ASSERT_GT(readFile(QStringLiteral("lyrics6.svd")).size(), 4 << 20);

    loadsongs();
    ASSERT_EQ(songs, 1199);
    for (int i : {0, 599, 1199})
        EXPECT_EQ(testlib::record(i), library[size_t(i)]);
    std::vector<int> reversed(1200);
    for (int i = 0; i < 1200; ++i)
        reversed[size_t(i)] = 1199 - i;
    lyrics.reorderRecords(reversed);
    for (int i : {0, 1, 1199})
        EXPECT_EQ(testlib::record(i), library[size_t(1199 - i)]);
}

namespace {
// Forty songs with words and chord versions long enough to be left in a large song file.
std::vector<QStringList> wordyLibrary()
{
    std::vector<QStringList> library;
    for (int i = 0; i < 40; ++i) {
        QStringList s = plainSong(QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0')));
        s[fWords] = QStringLiteral("Holy holy holy \u00E9\r").repeated(40) + QString::number(i);
        s[fChords] = QStringLiteral("G\rC D G\r").repeated(20) + QString::number(i);
        library.push_back(s);
    }
    return library;
}

// The library read afresh as a large one is: its words and chord versions left in the song file.
void loadLeavingTheWordsInTheFile()
{
    initialise();
    const ScopedPartBytes parts(1000);
    readSongsAhead();
    loadsongs();
}
} // namespace

// A large song file's words stay in it while the program runs, and another program that writes
// over it, or cuts it short, waits while they are taken into memory: the library stays the person's,
// and the next save keeps the other program's file aside before it writes the library. With no
// memory to take them into, they are read from the file as the other program left it: cut short
// here, the words not yet read are lost: they are written empty, nothing of the other program's is
// taken for them, the save says it is not whole, and the person is told why and which songs; every
// song used before, and every change, is saved.
TEST_F(SongFileTest, WordsLeftInTheSongFileOutliveAnotherProgramChangingIt)
{
    const std::vector<QStringList> library = wordyLibrary();
    testlib::setLibraryRecords(library);
    saveLyrics();
    const QByteArray bytes = readFile(QStringLiteral("lyrics6.svd"));
    const QByteArray theirs("0\nanother program's\n");
    const QString path = appPath(QStringLiteral("lyrics6.svd"));
    for (const bool memory : {true, false}) {
        SCOPED_TRACE(memory ? "memory to keep them" : "no memory to keep them");
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        writeFile(QStringLiteral("lyrics6.svd"), bytes);
        loadLeavingTheWordsInTheFile();
        ASSERT_EQ(songs, 39.0f);
        EXPECT_EQ(testlib::record(3), library[3]); // a song used before
        seams.messages->shown.clear();
        {
            const std::unique_ptr<ScopedMemoryBudget> budget =
                memory ? nullptr : std::make_unique<ScopedMemoryBudget>(0);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(theirs);
        }
        if (memory) {
            for (int i = 0; i <= 39; ++i)
                EXPECT_EQ(testlib::record(i), library[size_t(i)]) << "song " << i;
            SongHasChanged = true;
            saveLyrics();
            EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), bytes);
            EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd.changed")), theirs);
        } else {
            EXPECT_EQ(testlib::record(3), library[3]);
            EXPECT_EQ(lyrics(fWords, 5), QString()); // lost
            // Saved before the person is told: every song as it is, the words lost left empty, the
            // other program's file kept aside, and the save not said to be whole.
            lyrics(fTitle, 7) = QStringLiteral("Song 07 renamed");
            SongHasChanged = true;
            saveLyrics();
            EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd.changed")), theirs);
            ASSERT_EQ(seams.messages->shown.size(), 1);
            EXPECT_TRUE(seams.messages->shown[0].endsWith(QStringLiteral("that is in neither version.")))
                << seams.messages->shown[0].toStdString();
            QCoreApplication::processEvents();
            ASSERT_EQ(seams.messages->shown.size(), 2);
            QString songsLost;
            for (const int i : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
                songsLost += QStringLiteral("%1 %2 (words and chords)\n").arg(i).arg(lyrics.peek(fTitle, i));
            EXPECT_EQ(
                seams.messages->shown[1],
                QStringLiteral("Another program asked to change \"lyrics6.svd\", and there was not enough "
                               "memory to keep what Selvane had not yet read of it.\nThe words or chords of "
                               "these songs could not be read back as they were, so they are left empty, "
                               "and nothing the file holds now is taken for them:\n") +
                    songsLost +
                    QStringLiteral("and 19 more songs\nNo file Selvane keeps holds them now. Every other "
                                   "song, and every change you make, is saved as usual."));
            EXPECT_FALSE(songFileHeld());
            BakupLyrics();
            EXPECT_EQ(readFile(QStringLiteral("lybak6.svd")), readFile(QStringLiteral("lyrics6.svd")));
            initialise();
            loadsongs();
            ASSERT_EQ(songs, 39.0f);
            EXPECT_EQ(testlib::record(3), library[3]);
            QStringList renamed = library[7];
            renamed[fTitle] = QStringLiteral("Song 07 renamed");
            renamed[fWords] = renamed[fChords] = QString();
            EXPECT_EQ(testlib::record(7), renamed);
        }
    }
}

// With no memory to take the song file in when another program asks to change it, every song whose
// words and chords still read back as they were stays whole, read from the file and proved: only
// what the other program changed is lost, told once, and saved empty.
TEST_F(SongFileTest, WithNoMemoryToTakeTheFileInOnlyWhatWasChangedIsLost)
{
    const std::vector<QStringList> library = wordyLibrary();
    testlib::setLibraryRecords(library);
    saveLyrics();
    loadLeavingTheWordsInTheFile();
    ASSERT_EQ(songs, 39.0f);
    EXPECT_EQ(testlib::record(3), library[3]); // a song used before
    seams.messages->shown.clear();
    // Another program writes other words over those of songs 5 and 30, in place and at the same
    // length.
    {
        const ScopedMemoryBudget budget(0);
        QFile file(appPath(QStringLiteral("lyrics6.svd")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        for (const int song : {5, 30}) {
            qsizetype at = 0;
            for (int line = 0; line < 1 + song * kSongFields + fWords; ++line)
                at = bytes.indexOf('\n', at) + 1;
            const qsizetype length = bytes.indexOf('\n', at) - at;
            const QByteArray theirs =
                QByteArray("another program's words ").repeated(int(length)).left(length / 4 * 3);
            ASSERT_EQ(theirs.toBase64().size(), length);
            ASSERT_TRUE(file.seek(at));
            ASSERT_EQ(file.write(theirs.toBase64()), length);
        }
    }
    EXPECT_EQ(lyrics(fWords, 5), QString()); // lost
    EXPECT_EQ(lyrics(fChords, 5), library[5][fChords]);
    EXPECT_EQ(testlib::record(6), library[6]); // read from the file, and proved
    lyrics(fTitle, 7) = QStringLiteral("Song 07 renamed");
    SongHasChanged = true;
    saveLyrics();
    QCoreApplication::processEvents();
    ASSERT_EQ(seams.messages->shown.size(), 2) << seams.messages->shown.join(u'\n').toStdString();
    EXPECT_EQ(seams.messages->shown.last(),
              QStringLiteral("Another program asked to change \"lyrics6.svd\", and there was not enough memory "
                             "to keep what Selvane had not yet read of it.\nThe words or chords of these songs "
                             "could not be read back as they were, so they are left empty, and nothing the file "
                             "holds now is taken for them:\n5 Song 05 (words)\n30 Song 30 (words)\n") +
                  QStringLiteral("No file Selvane keeps holds them now. Every other song, and every change you "
                                 "make, is saved as usual."));
    initialise();
    loadsongs();
    ASSERT_EQ(songs, 39.0f);
    for (int i = 0; i < 40; ++i) {
        QStringList expected = library[size_t(i)];
        if (i == 5 || i == 30)
            expected[fWords] = QString();
        if (i == 7)
            expected[fTitle] = QStringLiteral("Song 07 renamed");
        EXPECT_EQ(testlib::record(i), expected) << "song " << i;
    }
}

// On a disk that grants no lease, as a network disk, a large song file's words are read into memory
// as the file is read: another program writing over the file changes nothing of the library.
TEST_F(SongFileTest, OnADiskWithoutLeasesTheWordsAreReadIntoMemory)
{
    std::vector<QStringList> library;
    for (int i = 0; i < 8; ++i) {
        QStringList s = plainSong(QStringLiteral("Song %1").arg(i));
        s[fWords] = QStringLiteral("Holy holy holy\r").repeated(30) + QString::number(i);
        library.push_back(s);
    }
    testlib::setLibraryRecords(library);
    saveLyrics();
    class NoLeases : public platform::FileSystemCalls
    {
    public:
        int setLease(int, int) override
        {
            errno = EINVAL;
            return -1;
        }
    };
    initialise();
    platform::install(std::unique_ptr<platform::FileSystemCalls>(new NoLeases));
    {
        const ScopedPartBytes parts(500);
        loadsongs();
    }
    platform::install(std::unique_ptr<platform::FileSystemCalls>());
    ASSERT_EQ(songs, 7.0f);
    {
        QFile file(appPath(QStringLiteral("lyrics6.svd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("0\nanother program's\n");
    }
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(testlib::record(i), library[size_t(i)]) << "song " << i;
    EXPECT_TRUE(lyrics.storedIntact());
}

// Read while the program starts, the song file loads exactly as loadsongs reads it in its place:
// the same songs, messages, lost-character list and error, whatever the file's format.
TEST_F(SongFileTest, ReadAheadLoadsAsReadingInPlaceDoes)
{
    const std::vector<std::tuple<const char*, QString, QByteArray>> cases = {
        {"current format", "lyrics6.svd", fixtureBytes("lyrics6-two.svd")},
        {"previous format with lost characters", "lyrics5.svd", fixtureBytes("lyrics5-faults.svd")},
        {"oldest format in Mac Roman", "lyrics4.svd", fixtureBytes("lyrics4-macroman.svd")},
        {"empty library", "lyrics6.svd", "-1\n"},
        {"no song file", "", ""},
        {"damaged", "lyrics6.svd", textFile({"5", "only", "one", "line"})},
    };
    for (const auto& [name, file, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto load = [&, file = file, bytes = bytes](const QString& folder, bool ahead) {
            return loadFrom(folder, file, bytes, [ahead] {
                if (ahead)
                    readSongsAhead();
                loadsongs();
            });
        };
        const QString folder = QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-'));
        EXPECT_EQ(load(folder + QStringLiteral("-ahead"), true),
                  load(folder + QStringLiteral("-in-place"), false));
    }
}

namespace {

// A library of songs with long words and chord versions, as many lines as a song has fields in
// `layout` (lyrics6.svd, 5 or 4); in the previous format every third song's words and every fifth
// chord version have lost characters.
QByteArray longSongsFile(const QString& layout, int count)
{
    const int fields = layout == QLatin1String("lyrics4.svd") ? 10 : kSongFields;
    QStringList lines = {QString::number(count - 1)};
    for (int i = 0; i < count; ++i) {
        QStringList song = plainSong(QStringLiteral("Song \u00E9 %1").arg(i));
        song[fWords] = QStringLiteral("Holy holy %1\r").arg(i).repeated(5 + i % 7) + (i % 3 ? "" : "L?rd");
        song[fChords] = QStringLiteral("G\rHoly%1").arg(i % 5 ? "" : " L?rd").repeated(1 + i % 4);
        if (layout == QLatin1String("lyrics6.svd")) {
            song[fWords] = QString::fromLatin1(song[fWords].toUtf8().toBase64());
            song[fChords] = QString::fromLatin1(song[fChords].toUtf8().toBase64());
        } else {
            song[fWords].replace(QLatin1Char('\r'), QLatin1Char(' '));
            song[fChords].replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        lines += song.mid(0, fields);
    }
    return textFile(lines);
}

} // namespace

// Read in parts on several threads, wherever the parts cut it, a song file loads as it loads read
// line after line, at start-up and as the backup: the same songs, lost-character list, messages,
// and error with its reason.
TEST_F(SongFileTest, ReadInPartsLoadsAsReadLineAfterLine)
{
    std::vector<std::tuple<std::string, QString, QByteArray>> cases = {
        {"current format", "lyrics6.svd", fixtureBytes("lyrics6-two.svd")},
        {"current format, CRLF", "lyrics6.svd", fixtureBytes("lyrics6-two.svd").replace("\n", "\r\n")},
        {"previous format with lost characters", "lyrics5.svd", fixtureBytes("lyrics5-faults.svd")},
        {"oldest format in Mac Roman, CR only", "lyrics4.svd", fixtureBytes("lyrics4-macroman.svd")},
        {"one song", "lyrics6.svd", oneSongFile(QStringLiteral("Alone"))},
        {"no songs", "lyrics6.svd", "-1\n"},
        {"blank lines after the last song", "lyrics6.svd", oneSongFile(QStringLiteral("A")) + "\n\r\n\n"},
    };
    for (const QString layout : {"lyrics6.svd", "lyrics5.svd", "lyrics4.svd"}) {
        cases.emplace_back("long songs in " + layout.toStdString(), layout, longSongsFile(layout, 40));
        cases.emplace_back("long songs in CRLF in " + layout.toStdString(), layout,
                           longSongsFile(layout, 9).replace("\n", "\r\n"));
        const int fields = layout == QLatin1String("lyrics4.svd") ? 10 : kSongFields;
        for (const auto& [why, bytes] : damagedSongFiles(fields, layout == QLatin1String("lyrics6.svd")))
            cases.emplace_back(std::string("damaged in ") + layout.toStdString() + ": " + why, layout, bytes);
        cases.emplace_back("damaged in " + layout.toStdString() +
                               ": more songs than the count after long ones",
                           layout, QByteArray(longSongsFile(layout, 9)).replace("8\n", "7\n"));
    }
    // Lost characters, words that are not Base64, or a song too many, late and early in one file.
    QByteArray twice = longSongsFile(QStringLiteral("lyrics6.svd"), 30);
    twice.replace("\nSG9seSBob2x5IDI", "\nSG9seSBob2x5IDI!")
        .replace("\nSG9seSBob2x5IDE4", "\nSG9seSBob2x5IDE4!");
    cases.emplace_back("words that are not Base64 in two songs", "lyrics6.svd", twice);

    for (const auto& [name, file, bytes] : cases) {
        for (const bool backup : {false, true}) {
            const QString read =
                backup ? QString(file).replace(QStringLiteral("lyrics"), QStringLiteral("lybak")) : file;
            const auto load = [&, read = read, bytes = bytes](const QString& folder, qint64 partBytes) {
                const ScopedPartBytes parts(partBytes);
                return loadFrom(folder, read, bytes, [backup] { backup ? LoadLybak() : loadsongs(); });
            };
            const QString folder = QString::number(qHash(QString::fromStdString(name) + read));
            const StartUpLoad whole =
                load(folder + QStringLiteral("-whole"), std::numeric_limits<qint64>::max());
            for (const qint64 partBytes :
                 {store::datafiles::LinesInParts::kOnePart, qint64(1), qint64(5), qint64(64), qint64(1000)}) {
                SCOPED_TRACE(name + (backup ? " as the backup" : "") + ", parts of " +
                             std::to_string(partBytes));
                if (bytes.size() / 2 < partBytes)
                    continue;
                EXPECT_EQ(load(folder + QStringLiteral("-parts-%1").arg(partBytes), partBytes), whole);
            }
        }
    }
}

// A song file that changed after it was read ahead, or a choice of files that did, is read again
// in loadsongs' place: the library is what the folder holds then.
TEST_F(SongFileTest, SongFileChangedAfterItWasReadAheadIsReadAgain)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"rewritten in place",
         [&] {
             QFile inPlace(appPath(QStringLiteral("lyrics6.svd")));
             ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
             inPlace.resize(0);
             inPlace.write(oneSongFile(QStringLiteral("Changed in place")));
         }},
        {"replaced",
         [&] {
             writeFile(QStringLiteral("new.svd"), oneSongFile(QStringLiteral("Changed")));
             QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
             QFile::rename(appPath(QStringLiteral("new.svd")), appPath(QStringLiteral("lyrics6.svd")));
         }},
        {"another folder",
         [&] {
             QDir(m_dir.path()).mkdir(QStringLiteral("other"));
             writeFile(QStringLiteral("other/lyrics6.svd"), oneSongFile(QStringLiteral("Changed")));
             platform::AppFolder::setPath(appPath(QStringLiteral("other")));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        platform::AppFolder::setPath(m_dir.path());
        writeFile(QStringLiteral("lyrics6.svd"),
                  QByteArray(oneSongFile(QStringLiteral("First")))
                      .replace("0\n", "1\n")
                      .append(oneSongFile(QStringLiteral("Second")).sliced(2)));
        readSongsAhead();
        change();
        loadsongs();
        EXPECT_EQ(songs, 0.0f);
        EXPECT_TRUE(lyrics(0, 0).startsWith(QStringLiteral("Changed")));
    }

    // A newer file than the one read ahead, or none at all.
    writeFile(QStringLiteral("lyrics5.svd"), oneSongFile(QStringLiteral("five")));
    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
    platform::AppFolder::setPath(m_dir.path());
    readSongsAhead();
    writeFile(QStringLiteral("lyrics6.svd"), oneSongFile(QStringLiteral("six")));
    loadsongs();
    EXPECT_EQ(lyrics(0, 0), QStringLiteral("six"));
    EXPECT_TRUE(coded);

    readSongsAhead();
    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
    QFile::remove(appPath(QStringLiteral("lyrics5.svd")));
    seams.messages->shown.clear();
    loadsongs();
    EXPECT_EQ(seams.messages->shown, QStringList{kMissingMessage});
}

// Loading the backup is not the start-up's read: it reads the backup even while the song file's
// read ahead waits for loadsongs, which still takes it.
TEST_F(SongFileTest, LoadingTheBackupLeavesTheReadAheadToLoadsongs)
{
    writeFile(QStringLiteral("lyrics6.svd"), oneSongFile(QStringLiteral("Main")));
    writeFile(QStringLiteral("lybak6.svd"), oneSongFile(QStringLiteral("Backup")));
    readSongsAhead();
    LoadLybak();
    EXPECT_EQ(lyrics(0, 0), QStringLiteral("Backup"));
    loadsongs();
    EXPECT_EQ(lyrics(0, 0), QStringLiteral("Main"));
}

namespace {

// Also keeps the rows the title list is given each time it is filled.
class RowsAtPopup : public RecordingHooks
{
public:
    void popup() override
    {
        RecordingHooks::popup();
        rows.push_back(songRows());
    }
    std::vector<QStringList> rows;
};

} // namespace

// The title list's rows made while the song file is read ahead are the rows of the library
// loadsongs commits, in song order, whatever the file's format and read whole or in parts; they
// serve that one filling only.
TEST_F(SongFileTest, RowsMadeAheadAreTheLibrarysOwnAndServeOnlyItsStartUp)
{
    std::vector<QStringList> large;
    for (int i = 0; i < 2500; ++i)
        large.push_back(plainSong(QStringLiteral("Song \u00E9 %1").arg(2499 - i)));
    testlib::setLibraryRecords(large);
    saveLyrics();
    const QByteArray largeFile = readFile(QStringLiteral("lyrics6.svd"));

    const std::vector<std::tuple<const char*, QString, QByteArray, qint64>> cases = {
        {"a large library", "lyrics6.svd", largeFile, 0},
        {"a large library", "lyrics6.svd", largeFile, 1000},
        {"current format", "lyrics6.svd", fixtureBytes("lyrics6-two.svd"), 0},
        {"current format", "lyrics6.svd", fixtureBytes("lyrics6-two.svd"), 20},
        {"previous format with lost characters", "lyrics5.svd", fixtureBytes("lyrics5-faults.svd"), 0},
        {"previous format with lost characters", "lyrics5.svd", fixtureBytes("lyrics5-faults.svd"), 7},
        {"oldest format in Mac Roman", "lyrics4.svd", fixtureBytes("lyrics4-macroman.svd"), 0},
        {"empty library", "lyrics6.svd", "-1\n", 0},
        {"empty library", "lyrics6.svd", "-1\n", 1},
    };
    for (const auto& [name, file, bytes, partBytes] : cases) {
        SCOPED_TRACE(std::string(name) + (partBytes ? " in parts" : ""));
        const ScopedPartBytes parts(partBytes ? partBytes : std::numeric_limits<qint64>::max());
        const QString folder = QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('-')) +
                               QString::number(partBytes);
        QDir(m_dir.path()).mkdir(folder);
        platform::AppFolder::setPath(appPath(folder));
        writeFile(folder + QLatin1Char('/') + file, bytes);
        RowsAtPopup rowsHooks;
        store::setStoreHooks(&rowsHooks);
        readSongsAhead();
        loadsongs();
        store::setStoreHooks(&hooks);
        ASSERT_EQ(rowsHooks.rows.size(), 1u);
        QStringList inPlace;
        for (int i = 0; i <= lyrics.ubound(2); ++i)
            inPlace.append(songRow(i, lyrics(fTitle, i)));
        EXPECT_EQ(rowsHooks.rows[0], inPlace);
        if (bytes == largeFile) {
            // Saved unchanged, the library read ahead writes the bytes it was read from.
            saveLyrics();
            EXPECT_EQ(readFile(folder + QStringLiteral("/lyrics6.svd")), largeFile);
        }

        // Once the list is filled, the rows are the library's as it changes.
        if (songs >= 0) {
            lyrics(fTitle, 0) = QStringLiteral("Retitled");
            EXPECT_EQ(songRows().value(0), QStringLiteral("0 Retitled"));
        }
    }
}
