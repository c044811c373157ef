#include "DesktopTest.h"
#include "OnScreen.h"

#include <QWidget>

namespace {

const QString kWelcome = QStringLiteral("Welcome to Selvane");
// The help viewer and a message box have the program's name for a title; a message box is modal.
const QString kHelp = QStringLiteral("Selvane");
const QString kMessage = QStringLiteral("Selvane (modal)");

using StartupFocusTest = DesktopTest;

} // namespace

// The program as a person starts it, with a whole library: the welcome window is the one window
// that comes on screen, even for a moment (the X server records, from before the program starts,
// every window the program maps, however briefly), and the Help key pressed as soon as the welcome
// window has the keyboard opens the help viewer.
TEST_F(StartupFocusTest, OnlyTheWelcomeWindowComesOnScreenAndTheHelpKeyReachesIt)
{
    copyFixtureFolder(QStringLiteral("full"));
    onscreen::MappedWindows mapped;
    onscreen::Program program(m_dir.path());
    ASSERT_TRUE(program.start());
    const qint64 pid = program.process.processId();
    ASSERT_TRUE(mapped.waitForMapped(pid, kWelcome)) << mapped.namesOf(pid).join(u',').toStdString();
    ASSERT_TRUE(program.waitForKeyboardIn(kWelcome))
        << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
    desktop::pressKey(Qt::Key_F1);
    EXPECT_TRUE(mapped.waitForMapped(pid, kHelp)) << "the Help key did not reach the welcome window";
    EXPECT_EQ(mapped.namesOf(pid), (QStringList{kWelcome, kHelp}));
    ASSERT_TRUE(program.endBySignal());
}

// A damaged diary file is told while the program starts. Meanwhile another program's window
// comes up and takes the keyboard; the person goes back to the message through the task bar and
// answers it. Start-up then ends with the welcome window in front, holding the keyboard, and no
// other window of the program came on screen.
TEST_F(StartupFocusTest, AfterAMessageAtStartUpTheWelcomeWindowEndsInFront)
{
    copyFixtureFolder(QStringLiteral("full"));
    writeFile(QStringLiteral("calendar.svd"), "not a diary\n");
    onscreen::MappedWindows mapped;
    onscreen::Program program(m_dir.path());
    ASSERT_TRUE(program.start());
    const qint64 pid = program.process.processId();
    ASSERT_TRUE(mapped.waitForMapped(pid, kMessage)) << mapped.namesOf(pid).join(u',').toStdString();
    ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Selvane")));

    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.resize(400, 300);
    ASSERT_TRUE(desktop::inFront(other));
    for (const auto& w : mapped.of(pid))
        if (w.name() == kMessage)
            onscreen::activateByWindowManager(w.id);
    ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Selvane")));
    desktop::pressKey(Qt::Key_Return);

    EXPECT_TRUE(program.waitForKeyboardIn(kWelcome))
        << "the keyboard is with " << onscreen::windowWithKeyboard().title.toStdString();
    EXPECT_EQ(mapped.namesOf(pid), (QStringList{kWelcome, kMessage}));
    ASSERT_TRUE(program.endBySignal());
}
