#include "DesktopTest.h"
#include "OnScreen.h"

#include "platform/AppFolder.h"

#include <QFileInfo>

// A second start on a folder a running copy of the program holds shows its message, which has the
// keyboard, and ends once it is answered, having written nothing into the folder.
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

    ASSERT_TRUE(first.endBySignal());
    EXPECT_FALSE(QFileInfo::exists(appPath(platform::AppFolder::kLockName)));
}
