#include "TestSupport.h"

#include "platform/Errors.h"
#include "shell/SvWindow.h"

#include <QTest>

namespace {
class CountingWindow : public SvWindow
{
public:
    CountingWindow() : SvWindow(QStringLiteral("CountingWindow")) {}
    void onActivate() override { ++activations; }
    int activations = 0;
};

// A window that saves as it is left, with a save that fails while `failing`.
class LeavingWindow : public SvWindow
{
public:
    LeavingWindow() : SvWindow(QStringLiteral("LeavingWindow")) {}
    bool onClose() override
    {
        ++closes;
        if (failing)
            throw NilObjectError();
        return true;
    }
    void onDeactivate() override
    {
        ++leaves;
        if (failing)
            throw NilObjectError();
    }
    bool failing = false;
    int closes = 0;
    int leaves = 0;
};

class SvWindowLeavingTest : public AppTest
{
protected:
    static void deactivate(QWidget& w)
    {
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&w, &event);
    }
};
} // namespace

// A shown window does what it does on activation exactly once, whether or not the window
// manager ever activates it.
TEST(SvWindowTest, AShownWindowRunsItsActivationOnceEvenWhenNeverActivated)
{
    CountingWindow w;
    w.show();
    QTest::qWait(400);
    EXPECT_EQ(w.activations, 1);

    w.hide();
    QTest::qWait(400);
    EXPECT_EQ(w.activations, 1); // nothing for a hidden window

    w.show();
    QTest::qWait(400);
    EXPECT_EQ(w.activations, 2);
}

// The close box of a window whose close handler fails leaves the window on screen, and the failure
// is told once: the message, taking the front from the window, runs no second save under it.
TEST_F(SvWindowLeavingTest, AFailedCloseKeepsTheWindowAndIsToldOnce)
{
    LeavingWindow w;
    w.failing = true;
    w.show();
    seams.messages->onShow = [&w] { deactivate(w); };
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.leaves, 0);
    EXPECT_EQ(seams.messages->shown, QStringList({kNilObjectMessage}));

    w.failing = false;
    seams.messages->onShow = nullptr;
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.closes, 2);
    EXPECT_EQ(seams.messages->shown.size(), 1);
}

// A window on screen is left each time it loses the front; one off screen is left once, however
// often the front passes over it afterwards, until it is shown again.
TEST_F(SvWindowLeavingTest, AHiddenWindowIsLeftOnceUntilShownAgain)
{
    LeavingWindow w;
    w.show();
    deactivate(w);
    deactivate(w);
    EXPECT_EQ(w.leaves, 2);

    w.hide();
    QCoreApplication::processEvents();
    deactivate(w);
    deactivate(w);
    EXPECT_EQ(w.leaves, 3);

    w.show();
    deactivate(w);
    EXPECT_EQ(w.leaves, 4);
}
