/*
 * Checks the desk and output windows under the shared window fixture: leaving by Escape or Close
 * All, the font size label following its slider, the meeting planner being made hidden along with
 * the desk, and preference saves when the output window moves.
 */
#include "WindowTest.h"

#include "projector/Pjwindow.h"
#include "projector/Words.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

TEST_F(WindowTest, TheDeskLeavesByEscapeOrCloseAll)
{
    projector::Pjwindow& desk = projector::Pjwindow::get();
    desk.show();
    projector::Words::get().show();
    QTest::keyClick(&desk, Qt::Key_Escape);
    EXPECT_FALSE(desk.isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));

    shell::navigation::hide(shell::WindowId::Welcome);
    desk.show();
    projector::Words::get().show();
    click(desk.closeallbutt);
    // Deferred deletions are delivered, so a window deleted on close would already be gone when
    // exists() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(projector::Pjwindow::exists()); // only hidden: its lists stay filled
    EXPECT_FALSE(desk.isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(WindowTest, TheFontSizeLabelFollowsTheSlider)
{
    projector::Pjwindow& desk = projector::Pjwindow::get();
    auto* label = desk.control<QLabel>(QStringLiteral("fontsizetext"));
    auto* slider = desk.control<QSlider>(QStringLiteral("Slider1"));
    EXPECT_EQ(label->text(), QStringLiteral("Font size:30"));
    slider->setValue(45);
    EXPECT_EQ(label->text(), QStringLiteral("Font size:45"));
    // A single step down from 45 gives 44, so the label follows slider actions as well as
    // setValue.
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(label->text(), QStringLiteral("Font size:44"));
}

TEST_F(WindowTest, TheDeskMakesTheMeetingPlannerHidden)
{
    EXPECT_EQ(shell::navigation::ifExists(shell::WindowId::Meetings), nullptr);
    projector::Pjwindow::get();
    ASSERT_NE(shell::navigation::ifExists(shell::WindowId::Meetings), nullptr);
    EXPECT_FALSE(onShow(shell::WindowId::Meetings));
}

TEST_F(WindowTest, TheOutputWindowWritesThePreferencesWhenMovedButNotWhileTheyLoad)
{
    projector::Words& out = projector::Words::get();
    out.move(out.x() + 10, out.y() + 10);
    EXPECT_EQ(top.prefsSaves, 1);
    // While loading is set a move must not save, so the count stays at the one save from the move
    // before.
    top.loading = true;
    out.setTop(out.Top() + 10);
    EXPECT_EQ(top.prefsSaves, 1);
}
