#include "TestSupport.h"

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
