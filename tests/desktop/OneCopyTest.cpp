#include "DesktopTest.h"
#include "LockHolders.h"
#include "OnScreen.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// A second start on a folder a running copy of the program holds shows its message, which has the
// keyboard, and ends once it is answered, having written nothing into the folder. The lock file stays
// in the folder when the program ends; only its lock says that a copy runs.
using OneCopyDesktopTest = DesktopTest;

TEST_F(OneCopyDesktopTest, ASecondStartSaysSoAndEndsHavingWrittenNothing)
{
    copyFixtureFolder(QStringLiteral("full"));
    onscreen::Program first(m_dir.path());
    onscreen::Program second(m_dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForKeyboardIn(QStringLiteral("Welcome to Selvane"))); // it holds the folder
    const QStringList before = folderListing();

    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Selvane"))) << "no message from the second start";
    desktop::pressKey(Qt::Key_Return);
    ASSERT_TRUE(second.process.waitForFinished(30000));
    EXPECT_EQ(second.process.exitCode(), 1);
    EXPECT_EQ(folderListing(), before);
    EXPECT_EQ(first.process.state(), QProcess::Running);

    EXPECT_TRUE(lockedByAnyone(appPath(platform::AppFolder::kLockName)));
    ASSERT_TRUE(first.endBySignal());
}

// A copy killed outright (a crash, a power cut) leaves its lock file: the next start comes up
// without a word, and holds the folder.
TEST_F(OneCopyDesktopTest, AStartAfterACopyWasKilledComesUp)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QString lock = appPath(platform::AppFolder::kLockName);
    onscreen::Program first(m_dir.path());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    first.process.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(first.process.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo(lock).isFile());

    onscreen::MappedWindows mapped;
    onscreen::Program second(m_dir.path());
    ASSERT_TRUE(second.start());
    const qint64 pid = second.process.processId();
    const QByteArray says = QByteArray::number(pid) + '\n';
    ASSERT_TRUE(desktop::waitFor([&] {
        return lockedByAnyone(lock) && readFile(platform::AppFolder::kLockName).startsWith(says);
    })) << "the second start did not take the folder";
    ASSERT_TRUE(second.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")))
        << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
    EXPECT_EQ(mapped.namesOf(pid), QStringList{QStringLiteral("Welcome to Selvane")}); // not a word
    ASSERT_TRUE(second.endBySignal());
}

namespace {
// The application folder made one that cannot be written, for root as for anyone else (root writes
// into a folder of any mode, not into one marked immutable); put back as it was at the end.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString& folder) : m_path(QFile::encodeName(folder))
    {
        ::chmod(m_path.constData(), 0555);
        if (::access(m_path.constData(), W_OK) == 0)
            m_immutable = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.constData(), 0700);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool holds() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QByteArray m_path;
    bool m_immutable = false;
};
} // namespace

// What stands at the lock's name and no copy holds is taken over: an empty folder of that name. A
// folder with items in it cannot be: the start says so in a message that has the keyboard, and ends
// having written nothing.
TEST_F(OneCopyDesktopTest, WhatStandsAtTheLocksNameIsTakenOverOrTold)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QString lock = appPath(platform::AppFolder::kLockName);
    for (const bool withItems : {false, true}) {
        SCOPED_TRACE(withItems ? "a folder with items" : "an empty folder");
        ASSERT_TRUE(QDir().mkdir(lock));
        if (withItems)
            writeFile(platform::AppFolder::kLockName + QStringLiteral("/notes.txt"), "mine");
        const QStringList before = folderListing();
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        if (withItems) {
            ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Selvane"))) << "no message";
            desktop::pressKey(Qt::Key_Return);
            ASSERT_TRUE(program.process.waitForFinished(30000));
            EXPECT_EQ(program.process.exitCode(), 1);
            EXPECT_EQ(folderListing(), before);
            QDir(lock).removeRecursively();
        } else {
            ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
            EXPECT_TRUE(QFileInfo(lock).isFile());
            EXPECT_TRUE(lockedByAnyone(lock));
            ASSERT_TRUE(program.endBySignal());
            QFile::remove(lock);
        }
    }
}

// A folder that cannot be written takes no lock: each start says once that nothing will be saved
// there, in a message that has the keyboard, and then runs, a second copy as well.
TEST_F(OneCopyDesktopTest, AFolderThatCannotBeWrittenIsToldOnceAtEachStart)
{
    copyFixtureFolder(QStringLiteral("full"));
    onscreen::Program first(m_dir.path());
    onscreen::Program second(m_dir.path());
    const UnwritableFolder unwritable(m_dir.path());
    if (!unwritable.holds())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    for (onscreen::Program* program : {&first, &second}) {
        ASSERT_TRUE(program->start());
        ASSERT_TRUE(program->waitForKeyboardIn(QStringLiteral("Selvane"))) << "no message";
        desktop::pressKey(Qt::Key_Return);
        ASSERT_TRUE(program->waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    }
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_TRUE(first.endBySignal());
    EXPECT_TRUE(second.endBySignal());
}
