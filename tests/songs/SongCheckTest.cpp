#include "songs/SongCheck.h"
#include "platform/Base64.h"
#include "store/SVmodule.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace SVmodule;

namespace {

// A library of complete songs: every one of the first ten fields filled.
platform::TextTable2 library(int count)
{
    platform::TextTable2 t(kSongFields - 1, count - 1);
    for (int i = 0; i < count; ++i)
        for (int f = 0; f < kSongFields; ++f)
            t(f, i) = QStringLiteral("field %1").arg(f);
    return t;
}

QString b64(const QByteArray& bytes)
{
    return QString::fromLatin1(platform::base64::encode(bytes));
}

} // namespace

TEST(SongCheckTest, ReportListsEveryEmptyFieldOnceThenTheSteps)
{
    platform::TextTable2 t = library(3);
    t(fTitle, 1).clear();
    t(fKey, 1).clear();
    t(fWords, 1).clear();
    t(fList, 2).clear();
    t(fChordSize, 0).clear(); // beyond the ten fields checked
    const songs::songcheck::CheckResult result = songs::songcheck::checkLibrary(t, 2);
    EXPECT_EQ(result.report, QStringLiteral("Checking for empty fields.\r"
                                            "Found in: 1\rFound in: 1\rFound in: 1\r"
                                            "Found in: 2\r"
                                            "End of search\r"
                                            "Checking for empty chords.\r"
                                            "\r"
                                            "Lyrics copied to empty chord fields and spaced.\r"
                                            "Checking for trailing blank lines.\r"
                                            "All Checks done.\r"));
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(t(fChordSize, 0), QString()); // untouched
}

TEST(SongCheckTest, CleanLibraryGivesNoFoundLinesAndChangesNothing)
{
    platform::TextTable2 t = library(2);
    const platform::TextTable2 before = t;
    const songs::songcheck::CheckResult result = songs::songcheck::checkLibrary(t, 1);
    EXPECT_FALSE(result.report.contains(QStringLiteral("Found in")));
    EXPECT_FALSE(result.changed);
    for (int f = 0; f < kSongFields; ++f)
        EXPECT_EQ(t(f, 1), before(f, 1));
}

TEST(SongCheckTest, BuildsMissingChordVersionsThenTrimsTrailingLineEnds)
{
    struct Case
    {
        QString words, chords, wordsAfter, chordsAfter;
        bool listedForChords;
    };
    const std::vector<Case> cases = {
        // A new song's placeholder and a too-short chord version are built from the words.
        {"a\rb", "?", "a\rb", "\ra\r\rb", false},
        {"a", "xy", "a", "\ra", false},
        // Built before the words are trimmed: the doubled ends are trimmed off again.
        {"a\rb\r\r", "?", "a\rb", "\ra\r\rb", false},
        // Empty words give "\r", which trims to nothing.
        {"", "?", "", "", false},
        {"", "", "", "", true},
        // A chord version of three characters or more is kept, less its trailing CRs.
        {"w\r", "C\rw\r\r", "w", "C\rw", false},
        // Only CR is trimmed, not LF.
        {"w\n", "C\rw\n", "w\n", "C\rw\n", false},
    };
    for (const Case& c : cases) {
        platform::TextTable2 t = library(1);
        t(fWords, 0) = c.words;
        t(fChords, 0) = c.chords;
        const songs::songcheck::CheckResult result = songs::songcheck::checkLibrary(t, 0);
        EXPECT_EQ(t(fWords, 0), c.wordsAfter) << c.words.toStdString() << "|" << c.chords.toStdString();
        EXPECT_EQ(t(fChords, 0), c.chordsAfter) << c.words.toStdString() << "|" << c.chords.toStdString();
        EXPECT_EQ(result.changed, t(fWords, 0) != c.words || t(fChords, 0) != c.chords);
        // The report shows the library as it was before the repairs.
        const int found = int(result.report.count(QStringLiteral("Found in: 0")));
        EXPECT_EQ(found, int(c.words.isEmpty()) + int(c.listedForChords)) << c.words.toStdString();
    }
}

TEST(SongCheckTest, EmptyLibraryGivesTheBareReport)
{
    platform::TextTable2 t(kSongFields - 1, -1);
    const songs::songcheck::CheckResult result = songs::songcheck::checkLibrary(t, -1);
    EXPECT_TRUE(result.report.startsWith(QStringLiteral("Checking for empty fields.\rEnd of search\r")));
    EXPECT_FALSE(result.changed);
}

TEST(SongCheckTest, FixStarsTurnsStarsIntoLineEndsInWordsAndChordsOnly)
{
    platform::TextTable2 t = library(2);
    t(fWords, 0) = QStringLiteral("one*two**");
    t(fChords, 1) = QStringLiteral("*G");
    t(fTitle, 0) = QStringLiteral("Star*");
    EXPECT_TRUE(songs::songcheck::fixStars(t, 1));
    EXPECT_EQ(t(fWords, 0), QStringLiteral("one\rtwo\r\r"));
    EXPECT_EQ(t(fChords, 1), QStringLiteral("\rG"));
    EXPECT_EQ(t(fTitle, 0), QStringLiteral("Star*"));
    EXPECT_FALSE(songs::songcheck::fixStars(t, 1)); // nothing left to fix
}

TEST(SongCheckTest, DecodesOnlyBase64OfPlainText)
{
    struct Case
    {
        const char* name;
        QString stored;
        std::optional<QString> decoded;
    };
    const std::vector<Case> cases = {
        {"lines", b64("Amazing grace\rhow sweet"), QStringLiteral("Amazing grace\rhow sweet")},
        {"tab and line feed", b64("a\tb\nc\r\n"), QStringLiteral("a\tb\nc\r\n")},
        {"UTF-8", b64("No\xC3\xABl"), QString::fromUtf8("No\xC3\xABl")},
        {"leading U+FEFF", b64("\xEF\xBB\xBFHymn"), QStringLiteral("\uFEFFHymn")},
        {"line ends inside", QStringLiteral("SGVs\rbG8=\r\n"), QStringLiteral("Hello")},
        {"empty", QString(), std::nullopt},
        {"line ends only", QStringLiteral("\r\r\n"), std::nullopt}, // a chord version of empty words
        // Words that happen to be Base64 of other bytes stay words.
        {"Amen", QStringLiteral("Amen"), std::nullopt}, // 02 67 A7
        {"Word", QStringLiteral("Word"), std::nullopt}, // 5A 8A DD
        {"control", b64(QByteArray("a\0b", 3)), std::nullopt},
        {"escape", b64("\x1b[0m"), std::nullopt},
        {"delete", b64("ab\x7f"), std::nullopt},
        {"C1 control", b64("a\xC2\x85"), std::nullopt},
        {"Latin-1", b64("Caf\xE9"), std::nullopt},
        {"bad length", QStringLiteral("SGVsbG8"), std::nullopt},
        {"bad padding", QStringLiteral("SG=sbG8="), std::nullopt},
        {"not ASCII", QStringLiteral("SGVs\u00e9bG8="), std::nullopt},
        {"plain words", QStringLiteral("Amazing grace\rhow sweet"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songs::songcheck::decodedText(c.stored), c.decoded) << c.name;
}

TEST(SongCheckTest, RepairDecodesWordsAndChordVersionsOnly)
{
    platform::TextTable2 t = library(2);
    t(fWords, 0) = b64("Be still\rand know");
    t(fChords, 0) = QStringLiteral("Amen");
    t(fWords, 1) = QStringLiteral("Amen");
    t(fChords, 1) = b64("\rBe still");
    t(fCopyright, 1) = b64("not decoded");
    EXPECT_TRUE(songs::songcheck::repairLibrary(t, 1));
    EXPECT_EQ(t(fWords, 0), QStringLiteral("Be still\rand know"));
    EXPECT_EQ(t(fChords, 0), QStringLiteral("Amen"));
    EXPECT_EQ(t(fWords, 1), QStringLiteral("Amen"));
    EXPECT_EQ(t(fChords, 1), QStringLiteral("\rBe still"));
    EXPECT_EQ(t(fCopyright, 1), b64("not decoded"));
    EXPECT_FALSE(songs::songcheck::repairLibrary(t, 1)); // the plain text left is not Base64 of text
}

namespace {

// The same library as a song file leaves it: every field still as read, bytes and all.
platform::TextTable2 asRead(const platform::TextTable2& filled)
{
    QByteArray bytes;
    platform::StoredSlices slices;
    for (int j = 0; j <= filled.ubound(2); ++j)
        for (int i = 0; i <= filled.ubound(1); ++i) {
            const QByteArray utf8 = filled(i, j).toUtf8();
            slices.push_back({bytes.size(), quint32(utf8.size()), platform::StoredSlice::Stored});
            bytes += utf8;
        }
    platform::TextTable2 table(filled.ubound(1), filled.ubound(2));
    table.keepStored(std::make_shared<const QByteArray>(bytes), std::move(slices));
    return table;
}

} // namespace

// The library-wide checks look at every song's words and chord version but keep only what they
// change: the rest stays as read, so its text is not held in memory a second time.
TEST(SongCheckTest, TheChecksKeepOnlyTheFieldsTheyChange)
{
    platform::TextTable2 filled = library(3);
    filled(fWords, 0) = QStringLiteral("ends\r\r");
    filled(fChords, 1) = QStringLiteral("?");
    filled(fWords, 2) = QStringLiteral("a*b");
    const std::vector<std::pair<const char*, std::function<void(platform::TextTable2&)>>> checks = {
        {"Check Songs", [](platform::TextTable2& t) { songs::songcheck::checkLibrary(t, 2); }},
        {"Fix *", [](platform::TextTable2& t) { songs::songcheck::fixStars(t, 2); }},
        {"Repair", [](platform::TextTable2& t) { songs::songcheck::repairLibrary(t, 2); }},
    };
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        platform::TextTable2 stored = asRead(filled);
        platform::TextTable2 plain = filled;
        check(stored);
        check(plain);
        for (int i = 0; i <= 2; ++i)
            for (const int f : {int(fWords), int(fChords)}) {
                EXPECT_EQ(stored.peek(f, i), plain(f, i)) << "song " << i << " field " << f;
                const bool changed = plain(f, i) != filled(f, i);
                QByteArray scratch;
                EXPECT_EQ(stored.storedUtf8(f, i, scratch).has_value(), !changed)
                    << "song " << i << " field " << f;
            }
    }
}
