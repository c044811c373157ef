#include "DesktopTest.h"

#include "shell/SvWindow.h"
#include "shell/TopHooks.h"

#include <QPointer>

using shell::WindowId;

class CloseBoxTest : public DesktopTest, public ::testing::WithParamInterface<WindowId>
{
};

// A window that holds settings or unsaved data only hides when its close box is used through the
// window manager, so what its controls hold is there when it is shown again.
TEST_P(CloseBoxTest, AWindowThatHoldsDataHidesAndKeepsItsControls)
{
    QPointer<shell::SvWindow> w = shell::navigation::window(GetParam());
    ASSERT_TRUE(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << w->objectName().toStdString() << " never came on screen";

    desktop::closeByWindowManager(w);
    ASSERT_TRUE(desktop::waitFor([&] { return !w || !w->isVisible(); }))
        << w->objectName().toStdString() << " is still on show after its close box";
    EXPECT_TRUE(w) << "the window was destroyed, and the data in its controls with it";
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseBoxTest,
                         ::testing::Values(WindowId::Members, WindowId::Rota, WindowId::Songs,
                                           WindowId::Meetings, WindowId::Filters, WindowId::Preview,
                                           WindowId::Output, WindowId::Calendar),
                         [](const auto& info) { return windowName(info.param).toStdString(); });
