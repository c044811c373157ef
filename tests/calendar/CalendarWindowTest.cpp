#include "WindowTest.h"

#include "calendar/cwindow.h"
#include "store/SVmodule.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

TEST_F(WindowTest, TheCalendarExitGoesBackToTheWelcomeWindow)
{
    cwindow& c = cwindow::get();
    c.show();
    click(c.exitbutt);
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(onShow(WindowId::Welcome));
}

TEST_F(WindowTest, SaveFileOnTheCalendarWritesTheCalendar)
{
    cwindow& c = cwindow::get();
    c.updateMenuItems();
    ASSERT_NE(c.menuItem(QStringLiteral("FileSave")), nullptr);
    EXPECT_TRUE(c.menuItem(QStringLiteral("FileSave"))->isEnabled());
    SVmodule::calendar(0, 0) = QStringLiteral("New year");
    c.chooseMenuItem(QStringLiteral("FileSave"));
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("calendar.svd"))));
}
