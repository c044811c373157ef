#include "WindowTest.h"

#include "meetings/meetingwindow.h"

#include <QPushButton>

TEST_F(WindowTest, TheMeetingPlannerExitGoesBackToTheWelcomeWindow)
{
    meetingwindow& m = meetingwindow::get();
    m.show();
    click(m.ExitButt);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(onShow(WindowId::Welcome));
}
