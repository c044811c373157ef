#include "StoreTest.h"

#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QFile>
#include <functional>

using namespace SVmodule;

namespace {

// U+FEFF is a byte-order mark only at the start of a file; at the start of a field it is text.
const QString kMark(QChar(0xFEFF));

struct FileKind
{
    const char* fixture;
    const char* file;
    std::function<void()> load;
    std::function<void()> save;
    std::function<QStringList()> fields; // the fields that begin with the mark, and a neighbour
    QStringList expected;
};

} // namespace

using FirstCharacterTest = StoreTest;

TEST_F(FirstCharacterTest, FieldsBeginningWithAByteOrderMarkSurviveLoadSaveLoadByteForByte)
{
    store::PrefsRecord prefs;
    const FileKind kinds[] = {
        {"lyrics6-bom.svd",
         "lyrics6.svd",
         loadsongs,
         saveLyrics,
         [] {
             return QStringList{lyrics(fTitle, 0),  lyrics(fWords, 0), lyrics(fCopyright, 0),
                                lyrics(fChords, 0), lyrics(fKey, 1),   lyrics(fList, 1)};
         },
         {kMark + "Amazing", kMark + "Line one\rLine two", kMark + "Public domain", kMark + "G\rLine one",
          kMark, kMark}},
        {"members4-bom.svd",
         "members4.svd",
         loadmembers,
         SaveMembers,
         [] {
             return QStringList{personel(0, 0), personel(1, 0), personel(2, 0), personel(3, 0)};
         },
         {kMark + "Ann", kMark + "1 High St\rTown", "0123", kMark}},
        {"calendar-bom.svd",
         "calendar.svd",
         loadcalendar,
         savecalendar,
         [] {
             return QStringList{calendar(0, 0), calendar(24, 11), calendar(30, 11), calendar(1, 0)};
         },
         {kMark + "New Year", kMark + kMark + "Christmas", kMark, ""}},
        {"prefs2-bom.svd",
         "prefs2.svd",
         [&prefs] { prefs = store::readPrefsFile().value(); },
         [&prefs] { store::writePrefsFile(prefs); },
         [&prefs] {
             return QStringList{prefs.myname, prefs.myrole, prefs.headings[0], prefs.songTypes.value(1),
                                prefs.listNames.value(0)};
         },
         {kMark + "Jo", "Lead", kMark + "d1", kMark + "Praise", kMark}},
    };
    const auto forget = [&prefs] {
        initialise();
        prefs = store::PrefsRecord();
    };
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        forget();
        copyFixture(QLatin1String(kind.fixture), QLatin1String(kind.file));
        kind.load();
        EXPECT_EQ(kind.fields(), kind.expected);

        QFile::remove(appPath(QLatin1String(kind.file)));
        kind.save();
        EXPECT_EQ(readFile(QLatin1String(kind.file)), fixtureBytes(QLatin1String(kind.fixture)));

        forget();
        kind.load();
        EXPECT_EQ(kind.fields(), kind.expected);
    }
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

// An editor may put a byte-order mark before the count line; the count still reads.
TEST_F(FirstCharacterTest, ASongFileThatBeginsWithASignatureKeepsItsCount)
{
    writeFile(QStringLiteral("lyrics6.svd"),
              "\xEF\xBB\xBF" + fixtureBytes(QStringLiteral("lyrics6-bom.svd")));
    loadsongs();
    EXPECT_EQ(songs, 1.0f);
    EXPECT_EQ(lyrics(fTitle, 0), kMark + "Amazing");
    EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("Second"));
}

// Whether a line is UTF-8 is decided line by line: a mark at the start of a field is one
// character even where another line of the file is Mac Roman, and a mark's bytes in a line that is
// Mac Roman are three Mac Roman letters.
TEST_F(FirstCharacterTest, TheMarkDoesNotDecideBetweenUtf8AndMacRoman)
{
    const QByteArray rest(15, '\n');
    writeFile(QStringLiteral("lyrics5.svd"), "0\n\xEF\xBB\xBFOne\nC\nCaf\x8E\n" + rest);
    loadsongs();
    EXPECT_EQ(lyrics(fTitle, 0), kMark + "One");
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Caf\u00E9"));

    writeFile(QStringLiteral("lyrics5.svd"), "0\n\xEF\xBB\xBFOne \x8E\nC\nCaf\xC3\xA9\n" + rest);
    loadsongs();
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("\u00D4\u00AA\u00F8One \u00E9"));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Caf\u00E9"));
}
