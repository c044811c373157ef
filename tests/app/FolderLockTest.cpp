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
#include <memory>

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
    using Refused = RefusingDisk::Refused;
    const QString guard = QDir::toNativeSeparators(appPath(platform::AppFolder::kGuardName));
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::function<std::unique_ptr<platform::FileSystemCalls>()> disk;
        QString told;
        bool changedByAnother = false; // the folder, by something other than the program
    };
    const auto refusing = [this](Refused refused, int removeError, bool nfs) {
        return [=, this] {
            auto disk = std::make_unique<RefusingDisk>();
            disk->item = QFile::encodeName(appPath(platform::AppFolder::kLockName));
            disk->refused = refused;
            disk->removeError = removeError;
            disk->locksAsOnNfs = nfs;
            return std::unique_ptr<platform::FileSystemCalls>(std::move(disk));
        };
    };
    const auto leftLock = [this] { writeFile(platform::AppFolder::kLockName, "4194304\nSelvane\nhost\n"); };
    const Case cases[] = {
        {"a folder with items at the lock's name",
         [&] {
             QDir(m_dir.path()).mkdir(platform::AppFolder::kLockName);
             writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
         },
         refusing(Refused::Nothing, 0, false),
         QStringLiteral(
             "Selvane cannot start: where it keeps its lock file, \"%1\", there is a folder with items in "
             "it.\n\nMove that folder elsewhere or remove it (it is hidden: its name begins with a dot), "
             "then start Selvane again.")
             .arg(lockPath())},
        {"a lock left behind that this user may neither write nor remove", leftLock,
         refusing(Refused::Writing, EPERM, false),
         QStringLiteral(
             "Selvane cannot start: its lock file \"%1\" was left by a copy of Selvane that no longer "
             "runs, and it cannot be removed (you have no permission to write there).\n\nRemove that file "
             "(it is hidden: its name begins with a dot; the person who looks after this computer may have "
             "to do it), then start Selvane again.")
             .arg(lockPath())},
        {"another user's lock this user may not read, on a network disk", leftLock,
         refusing(Refused::Opening, 0, true),
         QStringLiteral(
             "Selvane cannot tell whether another copy of it runs from this folder: its lock file \"%1\" "
             "cannot be read (you have no permission to read it).\n\nIf no Selvane is running, remove "
             "that file (it is hidden: its name begins with a dot; the person who looks after this "
             "computer may have to do it), then start Selvane again.")
             .arg(lockPath())},
        {"a lock that keeps changing", [] {},
         [this] {
             auto disk = std::make_unique<ChangingDisk>();
             disk->item = QFile::encodeName(appPath(platform::AppFolder::kLockName));
             return std::unique_ptr<platform::FileSystemCalls>(std::move(disk));
         },
         QStringLiteral("Selvane cannot start yet: another start of Selvane on this folder has not finished "
                        "taking its lock file \"%1\", or something keeps changing that file.\n\nNothing "
                        "was written. Start Selvane again in a moment.")
             .arg(lockPath()),
         true},
        {"a folder at the guard's name",
         [this] { QDir(m_dir.path()).mkdir(platform::AppFolder::kGuardName); },
         refusing(Refused::Nothing, 0, false),
         QStringLiteral(
             "Selvane cannot start: it cannot use its file \"%1\", which each start of Selvane on this "
             "folder takes in turn (it is a folder).\n\nRemove that item (it is hidden: its name begins "
             "with a dot; the person who looks after this computer may have to do it), then start Selvane "
             "again.")
             .arg(guard)},
        {"a link at the guard's name",
         [this] { QFile::link(appPath(QStringLiteral("gone")), appPath(platform::AppFolder::kGuardName)); },
         refusing(Refused::Nothing, 0, false),
         QStringLiteral(
             "Selvane cannot start: it cannot use its file \"%1\", which each start of Selvane on this "
             "folder takes in turn (it is a link).\n\nRemove that item (it is hidden: its name begins "
             "with a dot; the person who looks after this computer may have to do it), then start Selvane "
             "again.")
             .arg(guard)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages->shown.clear();
        c.make();
        const QStringList before = listingBesideTheGuard();
        platform::install(c.disk());
        EXPECT_FALSE(app::takeAppFolder());
        platform::install(std::unique_ptr<platform::FileSystemCalls>());
        EXPECT_EQ(seams.messages->shown, QStringList{c.told});
        if (!c.changedByAnother) {
            EXPECT_EQ(listingBesideTheGuard(), before);
        }
        for (const QString& name : {platform::AppFolder::kLockName, platform::AppFolder::kGuardName}) {
            QDir(appPath(name)).removeRecursively();
            QFile::remove(appPath(name));
        }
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
// holding no lock there: a new folder, and one used before, whose lock file still opens for writing.
TEST_F(FolderLockTest, AFolderThatCannotBeWrittenIsToldOnceAndTheProgramRuns)
{
    copyFixtureFolder(QStringLiteral("full")); // its files read without a word
    for (const bool usedBefore : {false, true}) {
        SCOPED_TRACE(usedBefore ? "a folder used before" : "a new folder");
        seams.messages->shown.clear();
        if (usedBefore) { // the lock file and the guard an earlier run leaves
            ASSERT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Held);
            platform::AppFolder::unlock();
        }
        const QStringList before = folderListing();
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();
        disk->readOnlyError = EACCES;
        EXPECT_TRUE(app::takeAppFolder());
        {
            app::App app;
            app::mainwindow::get().show();
            app.Event_Open();
            EXPECT_TRUE(app::mainwindow::get().isVisible());
        }
        EXPECT_EQ(seams.messages->shown,
                  QStringList{QStringLiteral("Selvane cannot write in its folder \"%1\" (you have no "
                                             "permission to write there).\n\nIt will run, but nothing will "
                                             "be saved there: what you change is lost when Selvane ends.")
                                  .arg(QDir::toNativeSeparators(m_dir.path()))});
        EXPECT_EQ(folderListing(), before);
    }
}

// A lock file that cannot be made or locked is told for what stands in the way, naming it. A disk
// that is full or failing ends the start having written nothing; a folder that cannot be written, and
// a disk that keeps no locks, are told once and the program runs: a disk without locks would never
// let it start otherwise.
TEST_F(FolderLockTest, ALockThatCannotBeMadeOrLockedIsToldForWhatStandsInTheWay)
{
    // Made first: the guard each start takes in turn.
    const QString guard = QDir::toNativeSeparators(appPath(platform::AppFolder::kGuardName));
    const auto notMade = [&](const char* reason) {
        return QStringLiteral(
                   "Selvane cannot start: its lock file \"%1\" could not be made (%2).\n\nNothing was "
                   "written. Start Selvane again once that is put right.")
            .arg(guard, QLatin1String(reason));
    };
    const auto unwritable = [this](const char* reason) {
        return QStringLiteral("Selvane cannot write in its folder \"%1\" (%2).\n\nIt will run, but nothing "
                              "will be saved there: what you change is lost when Selvane ends.")
            .arg(QDir::toNativeSeparators(m_dir.path()), QLatin1String(reason));
    };
    struct Case
    {
        const char* what;
        int makeError; // what making a file fails with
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
        {"a folder this user may not write", EACCES, 0, true,
         unwritable("you have no permission to write there")},
        {"a disk that is only read", EROFS, 0, true, unwritable("the disk can only be read, not written")},
        {"a disk that keeps no locks", 0, ENOLCK, true,
         QStringLiteral(
             "Selvane cannot lock its folder: its lock file \"%1\" cannot be locked (the disk cannot "
             "lock files).\n\nIt will run, but it cannot keep a second copy of Selvane from starting "
             "on this folder: start only one.")
             .arg(guard)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages->shown.clear();
        const QStringList before = folderListing();
        {
            ScopedFaultyDisk disk;
            if (c.runs && c.makeError != 0) { // a folder this user may not write in, a read-only disk
                disk->readOnlyFolder = m_dir.path();
                disk->readOnlyError = c.makeError;
            } else {
                disk->createError = c.makeError;
            }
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
