/*
 * Checks how shell::navigation moves between windows by WindowId. Without the WindowTest fixture,
 * lookups give null and going home only hides the window being left. Under the fixture, leaving or
 * going home hides one window and shows another, hiding a window not yet made makes it, and the
 * window registry ends every window at once.
 */
#include "WindowTest.h"

#include "shell/SureWindow.h"
#include "shell/TopHooks.h"

// Without the top of the program there is no other window to go to, and nothing fails.
TEST(NavigationTest, WithoutTheTopNothingIsShownOrMade)
{
    EXPECT_EQ(shell::navigation::window(shell::WindowId::Songs), nullptr);
    shell::SvWindow w(QStringLiteral("Alone"));
    w.show();
    // goHome hides the window it is given even when there is no home window to show instead.
    shell::navigation::goHome(w);
    EXPECT_FALSE(w.isVisible());
    shell::navigation::show(shell::WindowId::Welcome);
    EXPECT_EQ(shell::navigation::ifExists(shell::WindowId::Welcome), nullptr);
}

TEST_F(WindowTest, LeavingAWindowHidesItAndShowsTheOther)
{
    shell::SvWindow w(QStringLiteral("From"));
    w.show();
    shell::navigation::leaveFor(w, shell::WindowId::Meetings);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Meetings));
    EXPECT_EQ(shell::navigation::window(shell::WindowId::Meetings)->objectName(),
              QStringLiteral("meetingwindow"));

    shell::navigation::goHome(*shell::navigation::window(shell::WindowId::Meetings));
    EXPECT_FALSE(onShow(shell::WindowId::Meetings));
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(WindowTest, HidingAWindowThatDoesNotExistMakesItHidden)
{
    // Rota is not asked for before this, yet hide leaves it both made and hidden.
    shell::navigation::hide(shell::WindowId::Rota);
    ASSERT_NE(shell::navigation::ifExists(shell::WindowId::Rota), nullptr);
    EXPECT_FALSE(onShow(shell::WindowId::Rota));
}

TEST_F(WindowTest, EveryWindowMadeIsEndedAtOnce)
{
    shell::SureWindow::get().show();
    ASSERT_TRUE(shell::SureWindow::exists());
    shell::windowregistry::destroyAll();
    EXPECT_FALSE(shell::SureWindow::exists());
}
