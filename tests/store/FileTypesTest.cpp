/*
 * Checks the registry of file types: lookup by name ignores letter case, registering under a name
 * already held replaces that type, and a type matches a file name by one of its extensions or by a
 * whole name. The dialog patterns come from the same list. Each test starts from the two types the
 * test main registers, and TearDown restores them after each test.
 */
#include "platform/FileTypes.h"
#include "store/SVmodule.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The test main registers the program's two types, as the program does at start-up.
class FileTypesTest : public ::testing::Test
{
protected:
    // One test replaces "selvaneBin" with a type whose only extension is ".x"; without this reset,
    // every later test would see that type instead.
    void TearDown() override
    {
        // Clearing first also drops any type a test registered under a name of its own, so the
        // next test finds only the program's types.
        platform::FileTypes::clear();
        SVmodule::registerFileTypes();
    }
};

TEST_F(FileTypesTest, LookupByNameIgnoresLetterCase)
{
    const platform::FileType* bin = platform::FileTypes::find(QStringLiteral("SelvaneBin"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->Name, QStringLiteral("selvaneBin"));
    EXPECT_EQ(bin->Extensions, QStringLiteral(".lst;.Rta;.svd"));
    EXPECT_EQ(bin->MacType, QStringLiteral("BINA"));
    EXPECT_EQ(bin->MacCreator, QStringLiteral("sVNe"));

    const platform::FileType* any = platform::FileTypes::find(QStringLiteral("ANY"));
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->Name, QStringLiteral("any"));
    EXPECT_EQ(any->Extensions, QStringLiteral(".1st;.nfo;.readme;readme"));
    EXPECT_EQ(any->MacType, QStringLiteral("TEXT"));
    EXPECT_EQ(any->MacCreator, QStringLiteral("sVnE"));

    // A name that is only the start of a registered name finds nothing, since lookup compares
    // whole names; an empty name finds nothing either.
    EXPECT_EQ(platform::FileTypes::find(QStringLiteral("selvane")), nullptr);
    EXPECT_EQ(platform::FileTypes::find(QString()), nullptr);
}

TEST_F(FileTypesTest, RegisteringAgainReplacesTheTypeOfThatName)
{
    // The name is in capitals, yet it replaces "selvaneBin", because names compare without letter
    // case; "any" is left alone.
    platform::FileTypes::registerType({QStringLiteral("SELVANEBIN"), QStringLiteral(".x"),
                                       QStringLiteral("XXXX"), QStringLiteral("xxxx"),
                                       QStringLiteral("X files")});
    const platform::FileType* bin = platform::FileTypes::find(QStringLiteral("selvaneBin"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->Extensions, QStringLiteral(".x"));
    EXPECT_NE(platform::FileTypes::find(QStringLiteral("any")), nullptr);
}

struct MatchCase
{
    const char* fileName;
    bool selvaneBin;
    bool any;
};

TEST_F(FileTypesTest, FileNamesMatchByExtensionOrWholeName)
{
    const platform::FileType* bin = platform::FileTypes::find(QStringLiteral("selvaneBin"));
    const platform::FileType* any = platform::FileTypes::find(QStringLiteral("any"));
    ASSERT_TRUE(bin && any);
    // "myreadme" and "readme.txt" fail because "readme", without a dot, matches only a whole name;
    // "lst" alone fails because it lacks the extension's dot.
    const MatchCase cases[] = {
        {"Sunday.lst", true, false}, // letter l
        {"Sunday.1st", false, true}, // digit one
        {"SUNDAY.LST", true, false},  {"March.Rta", true, false}, {"march.rta", true, false},
        {"members.svd", true, false}, {"notes.nfo", false, true}, {"song.readme", false, true},
        {"readme", false, true},      {"README", false, true},    {"myreadme", false, false},
        {"readme.txt", false, false}, {"x.TXT", false, false},    {"lst", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bin->matches(QString::fromUtf8(c.fileName)), c.selvaneBin) << c.fileName;
        EXPECT_EQ(any->matches(QString::fromUtf8(c.fileName)), c.any) << c.fileName;
    }
}

// The dialogs' name patterns, read as the file dialog reads them: letter case ignored.
bool patternsMatch(const platform::FileType& type, const QString& fileName)
{
    // A file matches if any one pattern matches; wildcardToRegularExpression anchors the
    // expression to the whole name, so "*.nfo" does not match "x.nfo.bak".
    for (const QString& pattern : type.dialogPatterns()) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

TEST_F(FileTypesTest, DialogPatternsArePlainAndMatchWithLetterCaseIgnored)
{
    const platform::FileType* bin = platform::FileTypes::find(QStringLiteral("selvaneBin"));
    const platform::FileType* any = platform::FileTypes::find(QStringLiteral("any"));
    ASSERT_TRUE(bin && any);
    // Each extension gets a "*" before it, with its letter case kept, while a whole name such as
    // "readme" stays as it is.
    EXPECT_EQ(bin->dialogPatterns(), QStringList({"*.lst", "*.Rta", "*.svd"}));
    EXPECT_EQ(any->dialogPatterns(), QStringList({"*.1st", "*.nfo", "*.readme", "readme"}));
    const MatchCase cases[] = {
        {"Sunday.lst", true, false}, {"Sunday.LST", true, false}, {"Sunday.1st", false, true},
        {"Sunday.1ST", false, true}, {"x.rTA", true, false},      {"x.SVD", true, false},
        {"ReadMe", false, true},     {"x.NFO", false, true},      {"x.txt", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(patternsMatch(*bin, QString::fromUtf8(c.fileName)), c.selvaneBin) << c.fileName;
        EXPECT_EQ(patternsMatch(*any, QString::fromUtf8(c.fileName)), c.any) << c.fileName;
    }
}

} // namespace
