#include "TestSupport.h"

#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

class FilesTest : public AppTest
{
};

TEST_F(FilesTest, AppFolderIsTheTestsFolderUntilReset)
{
    EXPECT_EQ(AppFolder::path(), m_dir.path());
    EXPECT_EQ(AppFolder::child(QStringLiteral("lyrics6.svd")), m_dir.filePath(QStringLiteral("lyrics6.svd")));
    EXPECT_FALSE(AppFolder::exists(QStringLiteral("lyrics6.svd")));
    writeFile(QStringLiteral("lyrics6.svd"), "0\n");
    EXPECT_TRUE(AppFolder::exists(QStringLiteral("lyrics6.svd")));

    AppFolder::setPath({});
    EXPECT_EQ(AppFolder::path(), QCoreApplication::applicationDirPath());
}

TEST_F(FilesTest, ReadAllReadsAFileAndRaisesForWhatIsNotOne)
{
    writeFile(QStringLiteral("data"), "one\rtwo");
    EXPECT_EQ(files::readAll(appPath(QStringLiteral("data"))), QByteArray("one\rtwo"));
    EXPECT_THROW(files::readAll(appPath(QStringLiteral("missing"))), NilObjectError);
    EXPECT_THROW(files::readAll(m_dir.path()), NilObjectError);
}

TEST_F(FilesTest, WriteAtomicallyReplacesTheFileAndLeavesNothingBehind)
{
    writeFile(QStringLiteral("members.svd"), "old contents");
    files::writeAtomically(appPath(QStringLiteral("members.svd")), "new");
    EXPECT_EQ(readFile(QStringLiteral("members.svd")), QByteArray("new"));
    files::writeAtomically(appPath(QStringLiteral("fresh.svd")), QByteArray());
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("fresh.svd"))));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("fresh.svd"), QStringLiteral("members.svd")}));
}

TEST_F(FilesTest, AFailedWriteRaisesAndLeavesTheOldFileWhole)
{
    // The temporary file's name is the target's name with a suffix; at the longest name a folder
    // allows, that name cannot be made, so the write fails at its last step even for root.
    const QString longName(250, QLatin1Char('n'));
    writeFile(longName, "old contents");
    EXPECT_THROW(files::writeAtomically(appPath(longName), "new contents"), NilObjectError);
    EXPECT_EQ(readFile(longName), QByteArray("old contents"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({longName}));

    // A folder that does not exist, or that is a file.
    EXPECT_THROW(files::writeAtomically(appPath(QStringLiteral("nofolder/x.svd")), "x"), NilObjectError);
    writeFile(QStringLiteral("plain"), "file");
    EXPECT_THROW(files::writeAtomically(appPath(QStringLiteral("plain/x.svd")), "x"), NilObjectError);
    EXPECT_EQ(readFile(QStringLiteral("plain")), QByteArray("file"));
}

TEST_F(FilesTest, ReadHeadReadsNoMoreThanAskedAndOnlyARegularFile)
{
    writeFile(QStringLiteral("long"), "0123456789");
    EXPECT_EQ(files::readHead(appPath(QStringLiteral("long")), 4), QByteArray("0123"));
    EXPECT_EQ(files::readHead(appPath(QStringLiteral("long")), 100), QByteArray("0123456789"));
    writeFile(QStringLiteral("empty"), QByteArray());
    EXPECT_EQ(files::readHead(appPath(QStringLiteral("empty")), 4), QByteArray());

    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe"))).constData(), 0600), 0);
    for (const char* name : {"pipe", "missing", "."}) // a pipe would wait for a writer
        EXPECT_THROW(files::readHead(appPath(QLatin1String(name)), 4), NilObjectError) << name;
}

struct ExtensionCase
{
    const char* path;
    const char* withLst;
};

TEST(Files, WithExtensionAddsItOnlyWhereTheNameLacksIt)
{
    const ExtensionCase cases[] = {
        {"/lists/Easter", "/lists/Easter.lst"},         {"/lists/Easter.lst", "/lists/Easter.lst"},
        {"/lists/Easter.LST", "/lists/Easter.LST"},     {"/lists/Easter.Lst", "/lists/Easter.Lst"},
        {"/lists/Easter.txt", "/lists/Easter.txt.lst"}, {"/lists/Easter.ls", "/lists/Easter.ls.lst"},
        {"/lists/Easterlst", "/lists/Easterlst.lst"},   {"/lists/.lst", "/lists/.lst"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::withExtension(QLatin1String(c.path), QStringLiteral(".lst")),
                  QLatin1String(c.withLst))
            << c.path;
}

struct NameCase
{
    QString name;
    QString safe; // empty: refused
};

TEST(Files, SafeChildNameKeepsNamesInsideTheirFolder)
{
    const NameCase cases[] = {
        {QStringLiteral("Amazing Grace"), QStringLiteral("Amazing Grace")},
        {QStringLiteral("AC/DC"), QStringLiteral("AC-DC")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("-etc-passwd")},
        {QStringLiteral("../up"), QStringLiteral("..-up")},
        {QString::fromUtf16(u"a\0b", 3), QStringLiteral("a-b")},
        {QStringLiteral("/"), QStringLiteral("-")},
        {QStringLiteral("..."), QStringLiteral("...")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral("."), QString()},
        {QStringLiteral(".."), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::safeChildName(c.name), c.safe) << c.name.toStdString();
}

TEST_F(FilesTest, OnlyRegularFilesOfAtMostOneMebibyteAreReadAsDrops)
{
    writeFile(QStringLiteral("exact"), QByteArray(1024 * 1024, 'x'));
    writeFile(QStringLiteral("over"), QByteArray(1024 * 1024 + 1, 'x'));
    writeFile(QStringLiteral("empty"), QByteArray());
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe"))).constData(), 0600), 0);

    EXPECT_TRUE(files::isReadableDrop(appPath(QStringLiteral("exact"))));
    EXPECT_TRUE(files::isReadableDrop(appPath(QStringLiteral("empty"))));
    EXPECT_FALSE(files::isReadableDrop(appPath(QStringLiteral("over"))));
    EXPECT_FALSE(files::isReadableDrop(appPath(QStringLiteral("folder"))));
    EXPECT_FALSE(files::isReadableDrop(appPath(QStringLiteral("missing"))));
    EXPECT_FALSE(files::isReadableDrop(appPath(QStringLiteral("pipe")))); // reading it would block
}

} // namespace

// A save dialog for files with an extension asks about the name it will write to, and shows
// itself again with that name when the person does not want it replaced.
TEST(Files, TheSaveDialogSettlesOnTheFinalNameAndReplacesOnlyWhenAllowed)
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("Easter.lst")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString easter = dir.filePath(QStringLiteral("Easter.lst"));
    struct Case
    {
        const char* what;
        QStringList chosen;       // the names the person picks in turn ("" cancels)
        std::deque<bool> replies; // the answers to "replace?"
        QString result;           // relative to the folder; empty: nothing
        QStringList asked;        // the files the question was about
        QStringList reshownWith;  // the name the dialog came back with each time
    };
    const Case cases[] = {
        {"a new name gets the extension", {"Advent"}, {}, "Advent.lst", {}, {""}},
        {"an existing final name, replaced", {"Easter"}, {true}, "Easter.lst", {"Easter.lst"}, {""}},
        {"refused, then another name",
         {"Easter", "Lent"},
         {false},
         "Lent.lst",
         {"Easter.lst"},
         {"", "Easter.lst"}},
        {"refused, then cancelled", {"Easter", ""}, {false}, "", {"Easter.lst"}, {"", "Easter.lst"}},
        {"cancelled at once", {""}, {}, "", {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList chosen = c.chosen;
        std::deque<bool> replies = c.replies;
        QStringList asked;
        QStringList reshownWith;
        const QString result = files::finalSaveName(
            [&](const QString& refused) {
                reshownWith << (refused.isEmpty() ? QString() : QFileInfo(refused).fileName());
                const QString name = chosen.takeFirst();
                return name.isEmpty() ? QString() : dir.filePath(name);
            },
            QStringLiteral(".lst"),
            [&](const QString& path) {
                asked << QFileInfo(path).fileName();
                const bool yes = replies.front();
                replies.pop_front();
                return yes;
            });
        EXPECT_EQ(result, c.result.isEmpty() ? QString() : dir.filePath(c.result));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(reshownWith, c.reshownWith);
    }
    EXPECT_TRUE(QFileInfo::exists(easter));
}
