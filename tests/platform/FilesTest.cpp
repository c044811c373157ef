#include "CoreSupport.h"
#include "FaultyDisk.h"

#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FilesTest : public CoreTest
{
};

TEST_F(FilesTest, AppFolderIsTheTestsFolderUntilReset)
{
    EXPECT_EQ(platform::AppFolder::path(), m_dir.path());
    EXPECT_EQ(platform::AppFolder::child(QStringLiteral("lyrics6.svd")),
              m_dir.filePath(QStringLiteral("lyrics6.svd")));
    EXPECT_FALSE(platform::AppFolder::exists(QStringLiteral("lyrics6.svd")));
    writeFile(QStringLiteral("lyrics6.svd"), "0\n");
    EXPECT_TRUE(platform::AppFolder::exists(QStringLiteral("lyrics6.svd")));

    platform::AppFolder::setPath({});
    EXPECT_EQ(platform::AppFolder::path(), QCoreApplication::applicationDirPath());
}

TEST_F(FilesTest, ReadAllReadsAFileAndRaisesForWhatIsNotOne)
{
    writeFile(QStringLiteral("data"), "one\rtwo");
    EXPECT_EQ(platform::files::readAll(appPath(QStringLiteral("data"))), QByteArray("one\rtwo"));
    EXPECT_THROW(platform::files::readAll(appPath(QStringLiteral("missing"))), platform::NilObjectError);
    EXPECT_THROW(platform::files::readAll(m_dir.path()), platform::NilObjectError);
}

TEST_F(FilesTest, WriteAtomicallyReplacesTheFileAndLeavesNothingBehind)
{
    writeFile(QStringLiteral("members.svd"), "old contents");
    platform::files::writeAtomically(appPath(QStringLiteral("members.svd")), "new");
    EXPECT_EQ(readFile(QStringLiteral("members.svd")), QByteArray("new"));
    platform::files::writeAtomically(appPath(QStringLiteral("fresh.svd")), QByteArray());
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("fresh.svd"))));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("fresh.svd"), QStringLiteral("members.svd")}));
}

TEST_F(FilesTest, AFailedWriteRaisesAndLeavesTheOldFileWhole)
{
    // A folder with items in it where the file goes cannot be replaced by a file, so the write
    // fails at its last step even for root.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("data.svd/kept")));
    EXPECT_THROW(platform::files::writeAtomically(appPath(QStringLiteral("data.svd")), "new contents"),
                 platform::NilObjectError);
    EXPECT_TRUE(QFileInfo(appPath(QStringLiteral("data.svd/kept"))).isDir());
    EXPECT_EQ(folderEntries(m_dir.path()), QStringList{QStringLiteral("data.svd")});

    // A folder that does not exist, or that is a file.
    EXPECT_THROW(platform::files::writeAtomically(appPath(QStringLiteral("nofolder/x.svd")), "x"),
                 platform::NilObjectError);
    writeFile(QStringLiteral("plain"), "file");
    EXPECT_THROW(platform::files::writeAtomically(appPath(QStringLiteral("plain/x.svd")), "x"),
                 platform::NilObjectError);
    EXPECT_EQ(readFile(QStringLiteral("plain")), QByteArray("file"));
}

// A save reaches the disk before the new file takes the old one's name, and the rename itself is
// made lasting by syncing the folder that holds it.
TEST_F(FilesTest, ASaveIsSyncedBeforeItsRenameAndItsFolderAfter)
{
    const QString folder = QFileInfo(m_dir.path()).fileName();
    const QString temporary = QStringLiteral("data.svd.saving-XXXXXXXX");
    const QStringList folderSync = {"open " + folder, "fsync " + folder, "close " + folder};
    struct Case
    {
        bool unnamedFiles;
        QStringList calls;
    };
    const Case cases[] = {
        {true, QStringList{"open (unnamed)", "write (unnamed)", "fsync (unnamed)", "link " + temporary,
                           "close " + temporary, "rename " + temporary + " data.svd"} +
                   folderSync},
        {false, QStringList{"open (unnamed)", "open " + temporary, "write " + temporary, "fsync " + temporary,
                            "close " + temporary, "rename " + temporary + " data.svd"} +
                    folderSync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unnamedFiles);
        writeFile(QStringLiteral("data.svd"), "old");
        ScopedFaultyDisk disk;
        disk->unnamedFiles = c.unnamedFiles;
        platform::files::writeAtomically(appPath(QStringLiteral("data.svd")), "new");
        const QStringList calls = disk->calls.replaceInStrings(
            QRegularExpression(QStringLiteral("saving-[A-Za-z0-9]{8}")), QStringLiteral("saving-XXXXXXXX"));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(readFile(QStringLiteral("data.svd")), QByteArray("new"));
        EXPECT_EQ(folderEntries(m_dir.path()), QStringList{QStringLiteral("data.svd")});
    }
}

// A file system that cannot sync a folder still saves without a word. A folder whose sync fails
// holds the new file all the same: the save is made, and the person is told that the disk could
// not confirm it is kept, naming what was saved and the file, never that it could not be written.
TEST_F(FilesTest, AFolderWhoseSyncFailsIsToldAsWrittenButNotConfirmed)
{
    const QString path = appPath(QStringLiteral("data.svd"));
    const struct
    {
        const char* name;
        int error;
        std::function<void()> save;
        const char* message; // with the path for %1; nullptr: none
    } cases[] = {
        {"unsupported", EINVAL, [&] { platform::files::writeAtomically(path, "saved"); }, nullptr},
        {"a file", EIO, [&] { platform::files::writeAtomically(path, "saved"); },
         "The file \"%1\" was written, but the disk could not confirm that it is kept: the disk reported an "
         "error."},
        {"a rota", EIO,
         [&] { platform::files::writeAtomically(path, "saved", {}, QStringLiteral("The rota")); },
         "The rota was written to the file \"%1\", but the disk could not confirm that it is kept: the disk "
         "reported an error."},
        {"a printout", ENOSPC,
         [&] {
             EXPECT_EQ(platform::files::writeFileOrDevice(path, "saved", QStringLiteral("The printout")), 0);
         },
         "The printout was written to the file \"%1\", but the disk could not confirm that it is kept: the "
         "disk is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("data.svd"), "old");
        seams.messages->shown.clear();
        {
            ScopedFaultyDisk disk;
            disk->folderSyncError = c.error;
            EXPECT_NO_THROW(c.save());
        }
        EXPECT_EQ(readFile(QStringLiteral("data.svd")), QByteArray("saved"));
        EXPECT_EQ(seams.messages->shown,
                  c.message ? QStringList{QString::fromUtf8(c.message).arg(path)} : QStringList());
        EXPECT_EQ(folderEntries(m_dir.path()), QStringList{QStringLiteral("data.svd")});
    }
}

// A save killed where its temporary file had a name leaves it behind; the next save of that file
// removes it, and so does the program's start, for every file of its folder. Neither ever removes
// one that a save still running holds, nor anything else that only looks like one: a link, a
// folder or a pipe in its place, a file of a name alike, a person's own file of that form.
TEST_F(FilesTest, AStaleTemporaryFileIsRemovedAtTheNextSaveOfItsFileAndAtStart)
{
    const auto pathOf = [this](const QString& name) { return QFile::encodeName(appPath(name)); };
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        const QString data = appPath(QStringLiteral("data.svd"));
        // Each save of a file removes what earlier ones left: what only looks like a temporary
        // file of data.svd is put in place first, then one a save holds, then one to remove.
        // Alike: other letters, one letter more or less, a name a person chose, the mark alone.
        const QString model = leftByAKilledSave(data, named);
        QString otherLetter = model;
        otherLetter.back() = otherLetter.back() == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        ASSERT_TRUE(QFile::rename(appPath(model), appPath(otherLetter)));
        QStringList kept = {otherLetter, model + QLatin1Char('x'), model.chopped(1),
                            QStringLiteral("money.saving-tips2024"), QStringLiteral("data.svd.saving-")};
        for (const QString& name : kept.mid(1))
            writeFile(name, "the person's own");
        // In a temporary file's own place: a link to a person's file, a folder, a pipe.
        writeFile(QStringLiteral("mine.txt"), "the person's own");
        kept << QStringLiteral("mine.txt");
        const std::function<void(const QString&)> inPlace[] = {
            [&](const QString& name) {
                ASSERT_TRUE(QFile::link(appPath(QStringLiteral("mine.txt")), appPath(name)));
            },
            [&](const QString& name) { ASSERT_TRUE(QDir(m_dir.path()).mkdir(name)); },
            [&](const QString& name) { ASSERT_EQ(::mkfifo(pathOf(name).constData(), 0600), 0); },
        };
        for (const auto& put : inPlace) {
            const QString name = leftByAKilledSave(data, named);
            ASSERT_TRUE(QFile::remove(appPath(name)));
            put(name);
            kept << name;
        }
        // One a save still running holds.
        const QString held = leftByAKilledSave(data, named);
        const int holding = ::open(pathOf(held).constData(), O_WRONLY);
        ASSERT_EQ(::flock(holding, LOCK_EX), 0);
        kept << held;
        leftByAKilledSave(data, named); // removed by the save
        const QStringList removedAtStart = {
            leftByAKilledSave(appPath(QStringLiteral("other.svd")), named),
            leftByAKilledSave(appPath(QStringLiteral(".Selvane.kept")), named)};

        platform::files::writeAtomically(data, "new");
        QStringList left = removedAtStart + kept + QStringList{QStringLiteral("data.svd")};
        left.sort();
        EXPECT_EQ(folderEntries(m_dir.path()), left);

        platform::files::removeStaleTemporaries(m_dir.path());
        left = kept + QStringList{QStringLiteral("data.svd")};
        left.sort();
        EXPECT_EQ(folderEntries(m_dir.path()), left);
        EXPECT_EQ(readFile(QStringLiteral("mine.txt")), QByteArray("the person's own"));
        ::close(holding);
    }
}

// A name as long as the folder allows saves, whatever its characters: its temporary file's name is
// shortened to fit, never inside a character, and what a killed save left is still removed at the
// next save of the file and at start. A copy kept beside it is named within the limit too.
TEST_F(FilesTest, ANameAsLongAsTheFolderAllowsSaves)
{
    const auto fits = [](const QString& name) {
        const QByteArray bytes = QFile::encodeName(name);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        return bytes.size() <= 255 && !utf8.hasError() && decoded.toUtf8() == bytes;
    };
    for (const QString& character : {QStringLiteral("n"), QStringLiteral("é"), QStringLiteral("✝"),
                                     QString::fromUtf8("\xF0\x9F\x8E\xB5")}) {
        const int each = int(character.toUtf8().size());
        for (int bytes = 240; bytes <= 255; ++bytes) {
            for (const bool named : {false, true}) {
                // The character as often as it fits, after as many letters as make up the length.
                const QString name =
                    QString(bytes % each, QLatin1Char('a')) + character.repeated(bytes / each);
                const QString path = appPath(name);
                SCOPED_TRACE(name.toStdString() + (named ? ", named at once" : ""));
                ASSERT_EQ(QFile::encodeName(name).size(), bytes);
                writeFile(name, "old");
                {
                    ScopedFaultyDisk disk;
                    disk->unnamedFiles = !named;
                    platform::files::writeAtomically(path, "new");
                }
                EXPECT_EQ(readFile(name), QByteArray("new"));
                EXPECT_EQ(folderEntries(m_dir.path()), QStringList{name});

                const QString left = leftByAKilledSave(path, named);
                EXPECT_TRUE(fits(left)) << left.toStdString();
                EXPECT_TRUE(left.startsWith(name.first(name.size() / 2))) << left.toStdString();
                platform::files::writeAtomically(path, "newer");
                EXPECT_EQ(folderEntries(m_dir.path()), QStringList{name});
                leftByAKilledSave(path, named);
                platform::files::removeStaleTemporaries(m_dir.path());
                EXPECT_EQ(folderEntries(m_dir.path()), QStringList{name});

                platform::files::noteUnreadable(path);
                platform::files::writeAtomically(path, "newest");
                EXPECT_EQ(readFile(name), QByteArray("newest"));
                QStringList aside = folderEntries(m_dir.path());
                aside.removeOne(name);
                ASSERT_EQ(aside.size(), 1);
                EXPECT_TRUE(fits(aside[0]) && aside[0].endsWith(QStringLiteral(".unreadable")))
                    << aside[0].toStdString();
                EXPECT_EQ(readFile(aside[0]), QByteArray("newer"));
                QFile::remove(appPath(name));
                QFile::remove(appPath(aside[0]));
            }
        }
    }
}

// Saves in one process while others remove stale temporary files from the same folder at the same
// time (a start in the folder, a save of another file there): no save ever loses its temporary
// file to a removal, whether it is named at once or only when it takes the file's place.
TEST_F(FilesTest, ARemovalOfStaleFilesNeverTakesTheTemporaryFileOfASaveThatRuns)
{
    constexpr int kSaves = 1000;
    constexpr int kRemovers = 2;
    std::vector<pid_t> removers;
    for (int i = 0; i < kRemovers; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (;;)
                platform::files::removeStaleTemporaries(m_dir.path());
        removers.push_back(child);
    }
    const QString path = appPath(QStringLiteral("data.svd"));
    int failed = 0;
    for (int i = 0; i < kSaves; ++i) {
        ScopedFaultyDisk disk;
        disk->unnamedFiles = i % 2 == 0;
        try {
            platform::files::writeAtomically(path, QByteArray::number(i));
        } catch (const platform::NilObjectError& error) {
            ++failed;
            ADD_FAILURE() << i << ": " << error.what();
        }
    }
    for (const pid_t child : removers) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(readFile(QStringLiteral("data.svd")), QByteArray::number(kSaves - 1));
    EXPECT_EQ(failed, 0);
    std::printf("%d saves beside %d removals running: %d failed\n", kSaves, kRemovers, failed);
}

// A symbolic link stays a link, its target replaced; the new file keeps the old one's permissions.
TEST_F(FilesTest, ASaveKeepsLinksAndPermissions)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("real"));
    writeFile(QStringLiteral("real/data.svd"), "old");
    ASSERT_TRUE(QFile::link(appPath(QStringLiteral("real/data.svd")), appPath(QStringLiteral("data.svd"))));
    ASSERT_EQ(::chmod(QFile::encodeName(appPath(QStringLiteral("real/data.svd"))).constData(), 0640), 0);

    platform::files::writeAtomically(appPath(QStringLiteral("data.svd")), "new");
    EXPECT_TRUE(QFileInfo(appPath(QStringLiteral("data.svd"))).isSymLink());
    EXPECT_EQ(readFile(QStringLiteral("real/data.svd")), QByteArray("new"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(appPath(QStringLiteral("real/data.svd"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(appPath(QStringLiteral("real"))), QStringList{QStringLiteral("data.svd")});
}

// Only a regular file is read, whole, and only up to the size asked: a pipe would wait for a
// writer for ever, and a link to an endless device would fill memory.
TEST_F(FilesTest, ReadRegularReadsOnlyARegularFileOfAtMostTheSizeAsked)
{
    writeFile(QStringLiteral("long"), "0123456789");
    EXPECT_EQ(platform::files::readRegular(appPath(QStringLiteral("long")), 10), QByteArray("0123456789"));
    EXPECT_EQ(platform::files::readRegular(appPath(QStringLiteral("long")), 100), QByteArray("0123456789"));
    EXPECT_EQ(platform::files::readAll(appPath(QStringLiteral("long"))), QByteArray("0123456789"));
    writeFile(QStringLiteral("empty"), QByteArray());
    EXPECT_EQ(platform::files::readRegular(appPath(QStringLiteral("empty")), 4), QByteArray());
    ASSERT_TRUE(QFile::link(appPath(QStringLiteral("long")), appPath(QStringLiteral("link"))));
    EXPECT_EQ(platform::files::readRegular(appPath(QStringLiteral("link")), 10), QByteArray("0123456789"));

    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), appPath(QStringLiteral("zero"))));
    for (const char* name : {"pipe", "zero", "missing", "."})
        EXPECT_THROW(platform::files::readAll(appPath(QLatin1String(name))), platform::NilObjectError)
            << name;
    EXPECT_THROW(platform::files::readRegular(appPath(QStringLiteral("long")), 9), platform::NilObjectError);
}

// A file noted unreadable is kept aside before the first write over it, whatever it is; earlier
// copies are never replaced.
TEST_F(FilesTest, AFileNotedUnreadableIsKeptAsideBeforeItIsFirstReplaced)
{
    writeFile(QStringLiteral("data.svd"), "damaged");
    writeFile(QStringLiteral("data.svd.unreadable"), "kept before");
    platform::files::noteUnreadable(appPath(QStringLiteral("data.svd")));
    platform::files::writeAtomically(appPath(QStringLiteral("data.svd")), "new");
    platform::files::writeAtomically(appPath(QStringLiteral("data.svd")), "newer");
    EXPECT_EQ(readFile(QStringLiteral("data.svd")), QByteArray("newer"));
    EXPECT_EQ(readFile(QStringLiteral("data.svd.unreadable")), QByteArray("kept before"));
    EXPECT_EQ(readFile(QStringLiteral("data.svd.unreadable-2")), QByteArray("damaged"));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("data.svd.unreadable-3"))));

    // What cannot be read is moved aside as it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe.svd"))).constData(), 0600), 0);
    platform::files::noteUnreadable(appPath(QStringLiteral("pipe.svd")));
    platform::files::writeAtomically(appPath(QStringLiteral("pipe.svd")), "regular");
    EXPECT_EQ(readFile(QStringLiteral("pipe.svd")), QByteArray("regular"));
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(appPath(QStringLiteral("pipe.svd.unreadable"))).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file that cannot be copied (it cannot be read, or held in memory) is kept aside under a second
// name, and stays where it was: should no write come to put a new file there, none is missing.
TEST_F(FilesTest, AFileThatCannotBeCopiedIsKeptAsideAndStaysWhereItWas)
{
    writeFile(QStringLiteral("lybak6.svd"), "the words");
    const QByteArray path = QFile::encodeName(appPath(QStringLiteral("lybak6.svd")));
    ASSERT_EQ(::chmod(path.constData(), 0200), 0); // its owner may not read it
    QString aside;
    {
        // Root reads every file: the keeping is done as the file's owner, another user.
        const bool root = ::geteuid() == 0;
        const uid_t owner = 65534;
        if (root) {
            ASSERT_EQ(::chown(path.constData(), owner, owner), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
            ::setfsuid(owner);
        }
        const auto back = qScopeGuard([&] {
            if (root)
                ::setfsuid(0);
        });
        ASSERT_EQ(::access(path.constData(), R_OK) == 0 && !root, false);
        aside = platform::files::keepAside(appPath(QStringLiteral("lybak6.svd")), QStringLiteral(".lost-words"));
    }
    EXPECT_EQ(aside, appPath(QStringLiteral("lybak6.svd.lost-words")));
    struct stat there;
    struct stat kept;
    ASSERT_EQ(::lstat(path.constData(), &there), 0) << "the file is no longer where it was";
    ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &kept), 0);
    EXPECT_EQ(kept.st_ino, there.st_ino);
    // A write then puts a new file in its place, and what was kept stays as it was.
    platform::files::writeAtomically(appPath(QStringLiteral("lybak6.svd")), "new words");
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd")), QByteArray("new words"));
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd.lost-words")), QByteArray("the words"));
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
        EXPECT_EQ(platform::files::withExtension(QLatin1String(c.path), QStringLiteral(".lst")),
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
        EXPECT_EQ(platform::files::safeChildName(c.name), c.safe) << c.name.toStdString();
}

TEST_F(FilesTest, OnlyRegularFilesOfAtMostOneMebibyteAreReadAsDrops)
{
    writeFile(QStringLiteral("exact"), QByteArray(1024 * 1024, 'x'));
    writeFile(QStringLiteral("over"), QByteArray(1024 * 1024 + 1, 'x'));
    writeFile(QStringLiteral("empty"), QByteArray());
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe"))).constData(), 0600), 0);

    EXPECT_TRUE(platform::files::isReadableDrop(appPath(QStringLiteral("exact"))));
    EXPECT_TRUE(platform::files::isReadableDrop(appPath(QStringLiteral("empty"))));
    EXPECT_FALSE(platform::files::isReadableDrop(appPath(QStringLiteral("over"))));
    EXPECT_FALSE(platform::files::isReadableDrop(appPath(QStringLiteral("folder"))));
    EXPECT_FALSE(platform::files::isReadableDrop(appPath(QStringLiteral("missing"))));
    EXPECT_FALSE(platform::files::isReadableDrop(appPath(QStringLiteral("pipe")))); // reading it would block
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
        const QString result = platform::files::finalSaveName(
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

namespace {
// Another program writing its own file beside `path` and renaming it over `path`.
std::function<void(const QString& path)> replaceWith(const QByteArray& bytes)
{
    return [bytes](const QString& path) {
        QFile other(path + QStringLiteral(".new"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(bytes);
        other.close();
        ASSERT_EQ(
            ::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()),
            0);
    };
}
} // namespace

// A data file another program changed after the program read it is kept aside before a save
// writes over it, and the person is told once, naming the copy; the file the save puts in place is
// the program's own, and the next save replaces it without a word. A file the program never read
// (a backup it only writes) is replaced as it is.
TEST_F(FilesTest, AFileChangedSinceItWasReadIsKeptAsideBeforeASaveReplacesIt)
{
    struct Case
    {
        const char* name;
        const char* before; // nullptr: no file when the program looked
        bool read;
        std::function<void(const QString& path)> meanwhile; // what another program does
        const char* kept;                                   // as NAME.changed; nullptr: nothing
    };
    // Same size, written in place, its modification time put back: only the time of change tells.
    const auto editInPlaceKeepingTimes = [](const QString& path) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("ORIGINAL");
        f.close();
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const Case cases[] = {
        {"untouched.svd", "original", true, [](const QString&) {}, nullptr},
        {"replaced.svd", "original", true, replaceWith("theirs"), "theirs"},
        {"edited.svd", "original", true, editInPlaceKeepingTimes, "ORIGINAL"},
        {"copied-in.svd", nullptr, true, replaceWith("from a stick"), "from a stick"},
        {"removed.svd", "original", true, [](const QString& path) { QFile::remove(path); }, nullptr},
        {"never-read.svd", "original", false, replaceWith("theirs"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const QString path = appPath(name);
        seams.messages->shown.clear();
        if (c.before)
            writeFile(name, c.before);
        if (c.read)
            platform::files::noteRead(path, platform::files::identityOf(path));
        c.meanwhile(path);

        platform::files::writeAtomically(path, "saved");
        EXPECT_EQ(readFile(name), QByteArray("saved"));
        if (c.kept) {
            EXPECT_EQ(readFile(name + QStringLiteral(".changed")), QByteArray(c.kept));
            ASSERT_EQ(seams.messages->shown.size(), 1);
            EXPECT_TRUE(seams.messages->shown[0].contains(QStringLiteral("\"%1.changed\"").arg(name)))
                << seams.messages->shown[0].toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(path + QStringLiteral(".changed")));
            EXPECT_TRUE(seams.messages->shown.isEmpty());
        }

        seams.messages->shown.clear();
        platform::files::writeAtomically(path, "saved again");
        EXPECT_EQ(readFile(name), QByteArray("saved again"));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".changed-2")));
        EXPECT_TRUE(seams.messages->shown.isEmpty());
    }
}

// A save that lacks part of what was read (it could not be read back as it was) still keeps the
// changed file aside, but never tells the person that neither version is lost: what it lacks is in
// neither.
TEST_F(FilesTest, ASaveThatIsNotWholeNeverSaysNeitherVersionIsLost)
{
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "not whole");
        const QString name = whole ? QStringLiteral("whole.svd") : QStringLiteral("lacking.svd");
        const QString path = appPath(name);
        seams.messages->shown.clear();
        writeFile(name, "original");
        platform::files::noteRead(path, platform::files::identityOf(path),
                                  platform::files::digestOf("original"));
        EXPECT_FALSE(platform::files::changedSinceRead(path));
        replaceWith("theirs")(path);
        EXPECT_TRUE(platform::files::changedSinceRead(path));
        {
            platform::files::AtomicFile file(path);
            file.write("saved", 5);
            if (!whole)
                file.setNotWhole();
            file.commit();
        }
        EXPECT_EQ(readFile(name), QByteArray("saved"));
        EXPECT_EQ(readFile(name + QStringLiteral(".changed")), QByteArray("theirs"));
        EXPECT_EQ(
            seams.messages->shown,
            QStringList{whole ? QStringLiteral("The file %1 was changed outside Selvane while Selvane was "
                                               "running. So that neither version is lost, the changed "
                                               "file is kept beside it as \"%1.changed\", and Selvane's "
                                               "own data is saved as %1.")
                                    .arg(name)
                              : QStringLiteral("The file %1 was changed outside Selvane while Selvane was "
                                               "running. The changed file is kept beside it as "
                                               "\"%1.changed\", and Selvane's own data is saved as %1, but "
                                               "without what Selvane could not read back from the file as "
                                               "it was: that is in neither version.")
                                    .arg(name)});
        EXPECT_FALSE(platform::files::changedSinceRead(path)); // the program's own file now
    }
    // Touched, its bytes as read, a file has not changed; a file never read, or gone, neither.
    writeFile(QStringLiteral("touched.svd"), "same");
    const QString touched = appPath(QStringLiteral("touched.svd"));
    platform::files::noteRead(touched, platform::files::identityOf(touched),
                              platform::files::digestOf("same"));
    replaceWith("same")(touched);
    EXPECT_FALSE(platform::files::changedSinceRead(touched));
    writeFile(QStringLiteral("unread.svd"), "theirs");
    EXPECT_FALSE(platform::files::changedSinceRead(appPath(QStringLiteral("unread.svd"))));
    QFile::remove(touched);
    EXPECT_FALSE(platform::files::changedSinceRead(touched));
}

// A file noted unreadable and changed since is kept aside once, as unreadable.
TEST_F(FilesTest, AnUnreadableFileChangedSinceIsKeptAsideOnce)
{
    const QString path = appPath(QStringLiteral("data.svd"));
    writeFile(QStringLiteral("data.svd"), "damaged");
    platform::files::noteRead(path, platform::files::identityOf(path));
    platform::files::noteUnreadable(path);
    writeFile(QStringLiteral("data.svd"), "damaged, and longer");
    platform::files::writeAtomically(path, "saved");
    platform::files::writeAtomically(path, "saved again"); // over the program's own file
    EXPECT_EQ(readFile(QStringLiteral("data.svd.unreadable")), QByteArray("damaged, and longer"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".changed")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".unreadable-2")));
}

// A file is changed on disk only when its bytes changed: touched, or its own bytes written back
// (in place or by a rename), it is written over without a copy or a word. The program's own save
// is remembered with the bytes it wrote, so the same holds after it.
TEST_F(FilesTest, AFileWhoseBytesAreAsReadIsNotKeptAsChanged)
{
    const auto touch = [](const QString& path) {
        const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
    };
    const auto writeInPlace = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
    };
    // A file larger than a block of the digest, so that its pieces are cut differently when it is
    // read, written and looked at again.
    QByteArray original;
    for (int i = 0; i < 20000; ++i)
        original += QByteArray::number(i) + ' ';
    QByteArray sameSizeOther = original;
    sameSizeOther[70000] = '#';
    struct Case
    {
        const char* name;
        std::function<void(const QString& path)> meanwhile;
        bool kept;
    };
    const Case cases[] = {
        {"touched", touch, false},
        {"same bytes written in place", writeInPlace(original), false},
        {"same bytes put in its place", replaceWith(original), false},
        {"one byte other", writeInPlace(sameSizeOther), true},
        {"longer", writeInPlace(original + "more"), true},
    };
    const QString path = appPath(QStringLiteral("data.svd"));
    for (const bool afterOwnSave : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (afterOwnSave ? ", after the program's own save" : ""));
            seams.messages->shown.clear();
            QFile::remove(path + QStringLiteral(".changed"));
            if (afterOwnSave) {
                platform::files::noteRead(path, std::nullopt);
                QFile::remove(path);
                platform::files::writeAtomically(path, original); // remembered as written
            } else {
                writeFile(QStringLiteral("data.svd"), original);
                platform::files::FileIdentity identity;
                const QByteArray read = platform::files::readRegular(path, 1 << 30, &identity);
                platform::files::noteRead(path, identity, platform::files::digestOf(read));
            }
            c.meanwhile(path);

            platform::files::writeAtomically(path, "saved");
            EXPECT_EQ(readFile(QStringLiteral("data.svd")), QByteArray("saved"));
            EXPECT_EQ(QFile::exists(path + QStringLiteral(".changed")), c.kept);
            EXPECT_EQ(seams.messages->shown.size(), c.kept ? 1 : 0);
        }
    }
}

// The digest of the same bytes is the same however they come in, and tells other bytes apart.
TEST(Files, TheDigestOfTheSameBytesIsTheSameInPiecesOfAnySize)
{
    QByteArray bytes(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 300);
    const quint64 whole = platform::files::digestOf(bytes);
    for (const qsizetype piece : {qsizetype(1000), qsizetype(65536), qsizetype(65537), qsizetype(131072)}) {
        platform::files::ContentDigest digest;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            digest.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        EXPECT_EQ(digest.value(), whole) << piece;
    }
    // Whole blocks digested apart (on other threads) and added in order, the rest as it comes.
    using platform::files::ContentDigest;
    ContentDigest apart;
    apart.add(QByteArrayView(bytes).first(1000));
    apart.add(QByteArrayView(bytes).sliced(1000, ContentDigest::kBlock - 1000));
    for (qsizetype at = ContentDigest::kBlock; at + ContentDigest::kBlock <= bytes.size();
         at += ContentDigest::kBlock)
        apart.addBlockDigest(ContentDigest::blockDigest(bytes.constData() + at));
    apart.add(QByteArrayView(bytes).sliced(bytes.size() / ContentDigest::kBlock * ContentDigest::kBlock));
    EXPECT_EQ(apart.value(), whole);
    QByteArray other = bytes;
    other[150000] = char(other[150000] + 1);
    EXPECT_NE(platform::files::digestOf(other), whole);
    EXPECT_NE(platform::files::digestOf(bytes.first(bytes.size() - 1)), whole);
}

// A new file that takes the place of something other than a regular file takes no permissions from
// it: a new file's own, as where there was nothing. A folder put where the program found no file is
// kept aside as a changed file; a pipe where it never looked is written over as it is.
TEST_F(FilesTest, ANewFileTakesNoPermissionsFromAFolderOrPipeItReplaces)
{
    platform::files::writeAtomically(appPath(QStringLiteral("fresh.svd")), "new");
    const auto modeOf = [this](const char* name) {
        struct stat st = {};
        EXPECT_EQ(::lstat(QFile::encodeName(appPath(QLatin1String(name))).constData(), &st), 0) << name;
        return st.st_mode;
    };
    const mode_t fresh = modeOf("fresh.svd") & 07777;

    platform::files::noteAsFound(appPath(QStringLiteral("folder.svd")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.svd")));
    ASSERT_EQ(::chmod(QFile::encodeName(appPath(QStringLiteral("folder.svd"))).constData(), 0755), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe.svd"))).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(appPath(QStringLiteral("pipe.svd"))).constData(), 0777), 0);
    for (const char* name : {"folder.svd", "pipe.svd"}) {
        SCOPED_TRACE(name);
        platform::files::writeAtomically(appPath(QLatin1String(name)), "new");
        EXPECT_TRUE(S_ISREG(modeOf(name)));
        EXPECT_EQ(modeOf(name) & 07777, fresh);
    }
}

// What a print dialog must not open to look at: anything but a regular file (or a link to one) or
// a name that is not taken yet.
TEST_F(FilesTest, WhatANameStandsForIsToldWithoutOpeningIt)
{
    writeFile(QStringLiteral("file.pdf"), "x");
    ASSERT_TRUE(QFile::link(appPath(QStringLiteral("file.pdf")), appPath(QStringLiteral("link.pdf"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(appPath(QStringLiteral("pipe.pdf")), appPath(QStringLiteral("to-pipe.pdf"))));
    ASSERT_TRUE(QFile::link(appPath(QStringLiteral("gone")), appPath(QStringLiteral("dangling.pdf"))));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    const QString socket = appPath(QStringLiteral("socket.pdf"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socket);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::pair<QString, const char*> cases[] = {
        {appPath(QStringLiteral("file.pdf")), ""},
        {appPath(QStringLiteral("link.pdf")), ""},
        {appPath(QStringLiteral("new.pdf")), ""},
        {appPath(QStringLiteral("dangling.pdf")), ""},
        {QString(), ""},
        {appPath(QStringLiteral("pipe.pdf")), "a pipe"},
        {appPath(QStringLiteral("to-pipe.pdf")), "a pipe"},
        {QStringLiteral("/dev/null"), "a device"},
        {QStringLiteral("/dev/full"), "a device"},
        {appPath(QStringLiteral("folder.pdf")), "a folder"},
        {socket, "a socket"},
    };
    for (const auto& [path, what] : cases)
        EXPECT_EQ(platform::files::otherThanAFile(path), QLatin1String(what)) << path.toStdString();
    ::close(s);
}

// A write that fails says why, for the person to be told: a full disk, a folder that cannot be
// written, a device that takes nothing, a pipe nobody reads.
TEST_F(FilesTest, AWriteThatFailsSaysWhy)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe"))).constData(), 0600), 0);
    struct Case
    {
        const char* name;
        QString path;
        std::function<void(FaultyDisk&)> fault;
        int error;
    };
    const Case cases[] = {
        {"disk full", appPath(QStringLiteral("a.pdf")),
         [](FaultyDisk& d) {
             d.writeLimit = 0;
             d.writeError = ENOSPC;
         },
         ENOSPC},
        {"disk full at the sync", appPath(QStringLiteral("a.pdf")),
         [](FaultyDisk& d) { d.fileSyncError = ENOSPC; }, ENOSPC},
        {"read-only folder", appPath(QStringLiteral("a.pdf")),
         [this](FaultyDisk& d) { d.readOnlyFolder = m_dir.path(); }, EROFS},
        {"full device", QStringLiteral("/dev/full"), [](FaultyDisk&) {}, ENOSPC},
        {"pipe without a reader", appPath(QStringLiteral("pipe")), [](FaultyDisk&) {}, ENXIO},
        {"no such folder", appPath(QStringLiteral("none/a.pdf")), [](FaultyDisk&) {}, ENOENT},
        {"written", appPath(QStringLiteral("b.pdf")), [](FaultyDisk&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFaultyDisk disk;
        c.fault(*disk);
        EXPECT_EQ(platform::files::writeFileOrDevice(c.path, "%PDF-1.4 ... %%EOF"), c.error);
    }
    // The saves of data files raise the same reason, still a missing object to every caller.
    ScopedFaultyDisk disk;
    disk->readOnlyFolder = m_dir.path();
    try {
        platform::files::writeAtomically(appPath(QStringLiteral("c.svd")), "x");
        ADD_FAILURE() << "no error";
    } catch (const platform::files::WriteError& error) {
        EXPECT_EQ(error.error(), EROFS);
        EXPECT_EQ(QFileInfo(error.path()).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    }
}

namespace {
class AppFolderLock : public FilesTest
{
protected:
    ~AppFolderLock() override { platform::AppFolder::unlock(); }
    QString lockPath() const { return appPath(platform::AppFolder::kLockName); }
    bool lockedByAProcess() const
    {
        const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return locked;
    }
    // What a copy of the program that runs writes into the lock file.
    QByteArray runningCopysLock() const
    {
        QLockFile other(lockPath());
        EXPECT_TRUE(other.tryLock(0));
        return readFile(platform::AppFolder::kLockName);
    }
};
} // namespace

// The folder is held through its lock file while the program runs, and let go (the file stays,
// unlocked) when it ends.
TEST_F(AppFolderLock, IsHeldUntilLetGo)
{
    EXPECT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Held);
    EXPECT_TRUE(lockedByAProcess());
    EXPECT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Held);
    platform::AppFolder::unlock();
    EXPECT_FALSE(lockedByAProcess());
    EXPECT_TRUE(QFile::exists(lockPath()));
}

// A lock that a running copy holds keeps this one out, and is left as it is.
TEST_F(AppFolderLock, ALockARunningCopyHoldsKeepsASecondOut)
{
    QLockFile other(lockPath());
    ASSERT_TRUE(other.tryLock(0));
    const QByteArray held = readFile(platform::AppFolder::kLockName);
    EXPECT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Taken);
    EXPECT_EQ(readFile(platform::AppFolder::kLockName), held);
}

// A lock that no running copy holds is taken over: one whose process has ended (a crash, a kill),
// one that says a running copy holds it but that none does (copied with the folder while the
// program ran), and one a power cut left empty.
TEST_F(AppFolderLock, ALockNoRunningCopyHoldsIsTakenOver)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    QByteArray ofAnEndedProcess = runningCopysLock();
    ofAnEndedProcess.replace(0, ofAnEndedProcess.indexOf('\n'), QByteArray::number(child));

    for (const QByteArray& lock : {ofAnEndedProcess, runningCopysLock(), QByteArray()}) {
        SCOPED_TRACE(lock.toStdString());
        writeFile(platform::AppFolder::kLockName, lock);
        EXPECT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Held);
        EXPECT_TRUE(lockedByAProcess());
        platform::AppFolder::unlock();
    }
}

// A folder that cannot take a lock file holds nothing, and keeps nothing out.
TEST_F(AppFolderLock, AFolderThatTakesNoLockFileIsNotHeld)
{
    platform::AppFolder::setPath(appPath(QStringLiteral("missing")));
    EXPECT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Unusable);
}
