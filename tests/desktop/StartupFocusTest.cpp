#include "DesktopTest.h"
#include "OnScreen.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "platformgui/Seams.h"
#include "shell/DMDisplayWindow.h"

#include <QTimer>

class StartupFocusTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // The Help key is asked of the keyboard, as the program asks it (test_main tracks the keys).
        platform::install(std::unique_ptr<platform::KeyState>());
    }
};

// On a desktop the window manager gives the activation to a window that comes on screen, and when
// that window goes again it may leave the keyboard with no window at all. The program starts as
// main starts it (the welcome window shown, the Open event once the event loop runs); once the
// window manager has acted on all of it, the welcome window has the keyboard, and the Help key
// typed then opens the help viewer. Several starts, since such a race shows only now and then.
TEST_F(StartupFocusTest, AfterStartUpTheWelcomeWindowHasTheKeyboard)
{
    copyFixtureFolder(QStringLiteral("full"));
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        destroyAllWindows();
        app::App app;
        bool opened = false;
        app::mainwindow::get().show();
        QTimer::singleShot(0, &app, [&] {
            app.Event_Open();
            opened = true;
        });
        ASSERT_TRUE(desktop::waitFor([&] { return opened; }));
        ASSERT_TRUE(onscreen::windowManagerCaughtUp());
        const QWidget* keyboard = desktop::windowWithKeyboard();
        ASSERT_EQ(keyboard, &app::mainwindow::get())
            << "the keyboard is with " << (keyboard ? keyboard->objectName().toStdString() : "no window");

        desktop::pressKey(Qt::Key_F1);
        EXPECT_TRUE(desktop::waitFor([] {
            return shell::DMDisplayWindow::exists() && shell::DMDisplayWindow::get().isVisible();
        })) << "the Help key did not reach the welcome window";
    }
}
