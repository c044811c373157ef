#include "WindowTest.h"

#include "shell/SureWindow.h"
#include "shell/TopHooks.h"

// Without the top of the program there is no other window to go to, and nothing fails.
TEST(NavigationTest, WithoutTheTopNothingIsShownOrMade)
{
    EXPECT_EQ(navigation::window(WindowId::Songs), nullptr);
    SvWindow w(QStringLiteral("Alone"));
    w.show();
    navigation::goHome(w);
    EXPECT_FALSE(w.isVisible());
    navigation::show(WindowId::Welcome);
    EXPECT_EQ(navigation::ifExists(WindowId::Welcome), nullptr);
}

TEST_F(WindowTest, LeavingAWindowHidesItAndShowsTheOther)
{
    SvWindow w(QStringLiteral("From"));
    w.show();
    navigation::leaveFor(w, WindowId::Meetings);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(onShow(WindowId::Meetings));
    EXPECT_EQ(navigation::window(WindowId::Meetings)->objectName(), QStringLiteral("meetingwindow"));

    navigation::goHome(*navigation::window(WindowId::Meetings));
    EXPECT_FALSE(onShow(WindowId::Meetings));
    EXPECT_TRUE(onShow(WindowId::Welcome));
}

TEST_F(WindowTest, HidingAWindowThatDoesNotExistMakesItHidden)
{
    navigation::hide(WindowId::Rota);
    ASSERT_NE(navigation::ifExists(WindowId::Rota), nullptr);
    EXPECT_FALSE(onShow(WindowId::Rota));
}

TEST_F(WindowTest, EveryWindowMadeIsEndedAtOnce)
{
    SureWindow::get().show();
    ASSERT_TRUE(SureWindow::exists());
    windowregistry::destroyAll();
    EXPECT_FALSE(SureWindow::exists());
}
