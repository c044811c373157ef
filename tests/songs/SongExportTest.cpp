/*
 * Tests Export Song and Export all Songs by calling `SVmodule::FileExportSong_Action` and
 * `FileExportAll_Action` against a library set up per test. The file-dialog seam supplies the
 * chosen path or folder from its `names` queue and records each request. A test that queues no
 * name stands for a cancelled dialog. The message seam counts beeps and shown texts, and the
 * written bytes are read back from the test folder. The chords view set before an export decides
 * which of a song's two texts is written.
 */
#include "FaultyDisk.h"
#include "Library.h"
#include "Pdf.h"
#include "SongTestSupport.h"
#include "WindowTest.h"

#include "platform/Errors.h"
#include "songs/SongExport.h"
#include "store/SVmodule.h"

#include <QDir>
#include <QFile>

using namespace songtest;
using namespace testlib;

namespace {

class SongExportTest : public WindowTest
{
protected:
    // Every test starts in the words view unless it sets the chords view itself.
    SongExportTest() { setChordsShown(false); }

    // A file that cannot be opened reads as empty bytes, so a missing file fails any check that
    // expects text.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A folder inside the application folder, for Export all Songs.
    QString folder(const QString& name)
    {
        // `mkpath` also makes any folders in between, so a name such as "deep/out" works in one
        // call.
        QDir(m_dir.path()).mkpath(name);
        return appPath(name);
    }
};

// A song whose words and chord version differ, so the two views give different files; the chord
// version puts a chord line above each line of words.
Song blessed()
{
    return {QStringLiteral("Blessed"), QStringLiteral("Eb"),
            crLines({QStringLiteral("Blessed be"), QStringLiteral("your name")}),
            QString::fromUtf8("\xC2\xA9 Example Music"),
            crLines({QStringLiteral("Eb    Bb"), QStringLiteral("Blessed be"), QStringLiteral("Cm   Ab"),
                     QStringLiteral("your name")})};
}

// One row of the parameterised test: `name` becomes the test's suffix, `chordsShown` picks the
// view, and `bytes` is the whole file expected.
struct ExportCase
{
    const char* name;
    bool chordsShown;
    QByteArray bytes;
};

class ExportBytesTest : public SongExportTest, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportBytesTest, WritesTitleKeyTheTextOnShowAndCopyright)
{
    setChordsShown(GetParam().chordsShown);
    // "First" sits at index 0 so that exporting index 1 shows the current song is used, not simply
    // the first one.
    setLibrary({{QStringLiteral("First")}, blessed()});
    SVmodule::current = 1;
    const QString path = appPath(QStringLiteral("chosen.txt"));
    seams.fileDialogs->names.push_back(path);
    SVmodule::FileExportSong_Action();

    // The suggested name is the song's title plus ".txt".
    EXPECT_EQ(seams.fileDialogs->requests, QStringList{QStringLiteral("save:Blessed.txt::")});
    EXPECT_EQ(bytesOf(path), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Views, ExportBytesTest,
                         ::testing::Values(ExportCase{"Words", false,
                                                      QByteArray("Blessed    Key: Eb\r\r"
                                                                 "Blessed be\ryour name\r\r"
                                                                 "\xC2\xA9 Example Music\r")},
                                           ExportCase{
                                               "Chords", true,
                                               QByteArray("Blessed    Key: Eb\r\r"
                                                          "Eb    Bb\rBlessed be\rCm   Ab\ryour name\r\r"
                                                          "\xC2\xA9 Example Music\r")}),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST_F(SongExportTest, EmptyKeyStillHasItsLabel)
{
    setLibrary({{QStringLiteral("Song"), QString(), QStringLiteral("la"), QStringLiteral("c")}});
    const QString path = appPath(QStringLiteral("song.txt"));
    seams.fileDialogs->names.push_back(path);
    SVmodule::FileExportSong_Action();
    // With no key, "Key: " is followed directly by the CR.
    EXPECT_EQ(bytesOf(path), QByteArray("Song    Key: \r\rla\r\rc\r"));
}

TEST_F(SongExportTest, ExportSongReplacesTheChosenFile)
{
    setLibrary({{QStringLiteral("Song"), QStringLiteral("G"), QStringLiteral("la"), QStringLiteral("c")}});
    // The old text is longer than the export, so this check also shows no tail of it is left
    // behind.
    writeFile(QStringLiteral("old.txt"), QByteArray("a much longer text that was there before"));
    seams.fileDialogs->names.push_back(appPath(QStringLiteral("old.txt")));
    SVmodule::FileExportSong_Action();
    EXPECT_EQ(readFile(QStringLiteral("old.txt")), QByteArray("Song    Key: G\r\rla\r\rc\r"));
}

TEST_F(SongExportTest, CancelledSaveWritesAndSaysNothing)
{
    setLibrary({blessed()});
    // No name is queued, so the save dialog is asked once and then treated as cancelled.
    SVmodule::FileExportSong_Action();
    EXPECT_EQ(seams.fileDialogs->requests.size(), 1);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(SongExportTest, SuggestedNameCannotPointIntoAnotherFolder)
{
    setLibrary({{QStringLiteral("../Up/There")}});
    SVmodule::FileExportSong_Action();
    // Each "/" in the title becomes "-", while the dots stay.
    EXPECT_EQ(seams.fileDialogs->requests, QStringList{QStringLiteral("save:..-Up-There.txt::")});
}

TEST_F(SongExportTest, ExportAllWritesEverySongIntoTheFolder)
{
    setChordsShown(true);
    setLibrary(
        {{QStringLiteral("Same"), QStringLiteral("C"), QStringLiteral("first"), QStringLiteral("c"),
          QStringLiteral("C")},
         {QStringLiteral("Other"), QStringLiteral("D"), QStringLiteral("w"), QStringLiteral("c")},
         {QStringLiteral("Same"), QStringLiteral("E"), QStringLiteral("second"), QStringLiteral("c"),
          QStringLiteral("E")},
         {QString(), QStringLiteral("F"), QStringLiteral("w"), QStringLiteral("c"), QStringLiteral("F")}});
    const QString out = folder(QStringLiteral("out"));
    seams.fileDialogs->names.push_back(out);
    SVmodule::FileExportAll_Action();

    // `QDir::Hidden` is needed because the song with no title writes ".txt", which counts as a
    // hidden name.
    QStringList names = QDir(out).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(".txt"), QStringLiteral("Other.txt"), QStringLiteral("Same.txt")}));
    // The later of two songs of one title is the one the file holds; a song with no chord
    // version yet is written as its "?".
    EXPECT_EQ(bytesOf(out + QStringLiteral("/Same.txt")), QByteArray("Same    Key: E\r\rE\r\rc\r"));
    EXPECT_EQ(bytesOf(out + QStringLiteral("/Other.txt")), QByteArray("Other    Key: D\r\r?\r\rc\r"));
    EXPECT_EQ(bytesOf(out + QStringLiteral("/.txt")), QByteArray("    Key: F\r\rF\r\rc\r"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(SongExportTest, ExportAllNamesNeverLeaveTheFolder)
{
    // A title holding a NUL character must also give a usable name; it becomes "-" like a slash
    // does.
    const QString nul(QChar(0));
    setLibrary({{QStringLiteral("../escape")},
                {QStringLiteral("a/b")},
                {QStringLiteral("nul") + nul + QStringLiteral("x")},
                {QStringLiteral("..")}});
    const QString out = folder(QStringLiteral("deep/out"));
    seams.fileDialogs->names.push_back(out);
    SVmodule::FileExportAll_Action();

    QStringList names = QDir(out).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("..-escape.txt"), QStringLiteral("...txt"),
                                  QStringLiteral("a-b.txt"), QStringLiteral("nul-x.txt")}));
    // "../escape" did not land one level up, in "deep".
    EXPECT_EQ(QDir(appPath(QStringLiteral("deep"))).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Unlike a cancelled single export, which stays silent, a cancelled folder choice beeps once and
// says "Nothing saved".
TEST_F(SongExportTest, ExportAllWithFolderCancelledSaysNothingSaved)
{
    setLibrary({blessed()});
    SVmodule::FileExportAll_Action();
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList{QStringLiteral("Nothing saved")});
}

TEST_F(SongExportTest, ExportAllOfAnEmptyLibraryWritesNothing)
{
    setLibrary({});
    const QString out = folder(QStringLiteral("out"));
    seams.fileDialogs->names.push_back(out);
    SVmodule::FileExportAll_Action();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);
}

TEST_F(SongExportTest, ExportAllStopsAtASongThatCannotBeWritten)
{
    // A file name longer than the file system allows cannot be created.
    setLibrary({{QStringLiteral("A")}, {QString(300, QLatin1Char('x'))}, {QStringLiteral("C")}});
    const QString out = folder(QStringLiteral("out"));
    seams.fileDialogs->names.push_back(out);
    // `runHandler` returns false because the action fails. "A" is written before the long name
    // fails, and "C" is never reached.
    EXPECT_FALSE(platform::runHandler(SVmodule::FileExportAll_Action));

    EXPECT_EQ(
        seams.messages->shown,
        QStringList{QStringLiteral("The song could not be written to the file \"%1\": its name is too long.")
                        .arg(QDir(out).filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".txt")))});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.txt")});
}

// Whatever stops the write half-way, a text exported before stays whole and nothing is left beside
// it; the person is told, and the song is as it was.
TEST_F(SongExportTest, AFailedExportKeepsTheOldTextAndTheSong)
{
    setLibrary({blessed()});
    const QString path = appPath(QStringLiteral("Blessed.txt"));
    seams.fileDialogs->names.push_back(path);
    SVmodule::FileExportSong_Action();
    // The size of a full export is measured first and handed to `saveUnderEachFault`.
    const qint64 size = readFile(QStringLiteral("Blessed.txt")).size();
    writeFile(QStringLiteral("Blessed.txt"), "exported before");
    const QStringList song = record(0);
    saveUnderEachFault(
        size, m_dir.path(), *seams.messages,
        [&] {
            // The path is queued inside the lambda so that each run has a name to take.
            seams.fileDialogs->names.push_back(path);
            EXPECT_FALSE(platform::runHandler(SVmodule::FileExportSong_Action));
        },
        [&] {
            EXPECT_EQ(readFile(QStringLiteral("Blessed.txt")), QByteArray("exported before"));
            EXPECT_EQ(record(0), song);
        },
        path);
}

} // namespace
