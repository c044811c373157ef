#include "FaultyDisk.h"
#include "ProgramTest.h"
#include "RefusingDisk.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// The person is told the truth about the folder's lock: what stands in the way of one that cannot be
// taken over and which item to remove, and a folder that cannot be written once, as the program
// starts regardless.
class FolderLockTest : public ProgramTest
{
protected:
    ~FolderLockTest() override { platform::AppFolder::unlock(); }
    QString lockPath() const { return QDir::toNativeSeparators(appPath(platform::AppFolder::kLockName)); }
};

} // namespace

TEST_F(FolderLockTest, WhatCannotBeTakenOverIsToldAndTheProgramEndsHavingWrittenNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> make;
        int removeError; // 0: removable; else this user may not write it either
        QString told;
    };
    const Case cases[] = {
        {"a folder with items at the lock's name",
         [&] {
             QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName);
             writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
         },
         0,
         QStringLiteral(
             "Selvane cannot start: where it keeps its lock file, \"%1\", there is a folder with items in "
             "it.\n\nMove that folder elsewhere or remove it (it is hidden: its name begins with a dot), "
             "then start Selvane again.")
             .arg(lockPath())},
        {"a lock left behind that this user may neither write nor remove",
         [&] { writeFile(platform::AppFolder::kLockName, "4194304\nSelvane\nhost\n"); }, EPERM,
         QStringLiteral(
             "Selvane cannot start: its lock file \"%1\" was left by a copy of Selvane that no longer "
             "runs, and it cannot be removed (Operation not permitted).\n\nRemove that file (it is "
             "hidden: its name begins with a dot; the person who looks after this computer may have to "
             "do it), then start Selvane again.")
             .arg(lockPath())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages->shown.clear();
        c.make();
        const QStringList before = folderListing();
        {
            const ScopedRefusingDisk refusing(appPath(platform::AppFolder::kLockName), c.removeError != 0,
                                              c.removeError);
            EXPECT_FALSE(app::takeAppFolder());
        }
        EXPECT_EQ(seams.messages->shown, QStringList{c.told});
        EXPECT_EQ(folderListing(), before);
        QDir(appPath(platform::AppFolder::kLockName)).removeRecursively();
        QFile::remove(appPath(platform::AppFolder::kLockName));
    }
}

// What can be taken over is, without a word: the program starts as on any day.
TEST_F(FolderLockTest, AnEmptyFolderAtTheLocksNameIsTakenOverWithoutAWord)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName));
    EXPECT_TRUE(app::takeAppFolder());
    EXPECT_EQ(seams.messages->shown, QStringList());
    EXPECT_TRUE(QFileInfo(appPath(platform::AppFolder::kLockName)).isFile());
}

// A folder that cannot be written is told once, before anything else, and the program runs on it,
// holding no lock there.
TEST_F(FolderLockTest, AFolderThatCannotBeWrittenIsToldOnceAndTheProgramRuns)
{
    copyFixtureFolder(QStringLiteral("full")); // its files read without a word
    ScopedFaultyDisk disk;
    disk->readOnlyFolder = m_dir.path();
    EXPECT_TRUE(app::takeAppFolder());
    {
        app::App app;
        app::mainwindow::get().show();
        app.Event_Open();
        EXPECT_TRUE(app::mainwindow::get().isVisible());
    }
    EXPECT_EQ(
        seams.messages->shown,
        QStringList{QStringLiteral("Selvane cannot write in its folder \"%1\" (Read-only file system).\n\nIt "
                                   "will run, but nothing will be saved there: what you change is lost when "
                                   "Selvane ends.")
                        .arg(QDir::toNativeSeparators(m_dir.path()))});
    EXPECT_FALSE(QFileInfo::exists(appPath(platform::AppFolder::kLockName)));
}

// A lock file that cannot be made or locked is told for what stands in the way, naming it. A disk
// that is full or failing ends the start having written nothing; a folder that cannot be written, and
// a disk that keeps no locks, are told once and the program runs: a disk without locks would never
// let it start otherwise.
TEST_F(FolderLockTest, ALockThatCannotBeMadeOrLockedIsToldForWhatStandsInTheWay)
{
    const auto notMade = [this](const char* reason) {
        return QStringLiteral(
                   "Selvane cannot start: its lock file \"%1\" could not be made (%2).\n\nNothing was "
                   "written. Start Selvane again once that is put right.")
            .arg(lockPath(), QLatin1String(reason));
    };
    const auto unwritable = [this](const char* reason) {
        return QStringLiteral("Selvane cannot write in its folder \"%1\" (%2).\n\nIt will run, but nothing "
                              "will be saved there: what you change is lost when Selvane ends.")
            .arg(QDir::toNativeSeparators(m_dir.path()), QLatin1String(reason));
    };
    struct Case
    {
        const char* what;
        int createError;
        int lockError;
        bool runs;
        QString told;
    };
    const Case cases[] = {
        {"a full disk", ENOSPC, 0, false, notMade("the disk is full")},
        {"a quota used up", EDQUOT, 0, false, notMade("your share of the disk is used up")},
        {"a failing device", EIO, 0, false, notMade("the disk reported an error")},
        {"too many files open", EMFILE, 0, false, notMade("Selvane has too many files open")},
        {"too many files open on the computer", ENFILE, 0, false,
         notMade("the computer has too many files open")},
        {"a folder this user may not write", EACCES, 0, true, unwritable("Permission denied")},
        {"a disk that is only read", EROFS, 0, true, unwritable("Read-only file system")},
        {"a disk that keeps no locks", 0, ENOLCK, true,
         QStringLiteral(
             "Selvane cannot lock its folder: its lock file \"%1\" cannot be locked (the disk cannot "
             "lock files).\n\nIt will run, but it cannot keep a second copy of Selvane from starting "
             "on this folder: start only one.")
             .arg(lockPath())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages->shown.clear();
        const QStringList before = folderListing();
        {
            ScopedFaultyDisk disk;
            disk->createError = c.createError;
            disk->lockError = c.lockError;
            EXPECT_EQ(app::takeAppFolder(), c.runs);
        }
        EXPECT_EQ(seams.messages->shown, QStringList{c.told});
        if (!c.runs) {
            EXPECT_EQ(folderListing(), before);
        }
        QFile::remove(appPath(platform::AppFolder::kLockName));
    }
}
