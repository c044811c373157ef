/*
 * Checks where shell::placement puts a window opened from another. First the function over is
 * tried against a fixed screen rectangle; then openOverAsker is tried with real windows, whose
 * place shows only once they are shown and is kept after the person moves them.
 */
#include "TestSupport.h"

#include "shell/Placement.h"
#include "shell/SvWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using shell::placement::over;

// A window opened from another stands over it: centred across it, at the top its layout fixes or
// else centred down it too, and never off the screen.
TEST(PlacementTest, AWindowStandsOverTheOneThatAsksAndOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    struct Case
    {
        const char* name;
        QRect asker;
        QSize size;
        std::optional<int> top;
        QPoint at;
    };
    // Each expected point centres size on asker and then clamps it to the screen. In the first
    // case the asker's centre is (1202, 331), and taking half of 400 by 300 gives (1002, 181). In
    // the last case y comes to 745, and 745 plus 300 passes 1000, so it is pulled up to 700.
    const Case cases[] = {
        {"centred over a window moved right", {902, 46, 600, 570}, {400, 300}, std::nullopt, {1002, 181}},
        {"its own top edge kept", {902, 46, 600, 570}, {400, 300}, 100, {1002, 100}},
        {"wider than the asker", {902, 46, 400, 570}, {600, 300}, 46, {802, 46}},
        {"kept inside the right edge", {1300, 46, 300, 570}, {800, 577}, 46, {800, 46}},
        {"kept inside the left edge", {-200, 46, 300, 570}, {800, 577}, 46, {0, 46}},
        {"kept above the bottom", {100, 800, 300, 190}, {400, 300}, std::nullopt, {50, 700}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(over(c.asker, c.size, c.top, screen), c.at) << c.name;
}

namespace {
struct Window : shell::SvWindow
{
    Window(const QString& name, const QSize& size) : shell::SvWindow(name) { resize(size); }
};
} // namespace

TEST(PlacementTest, TheWindowOpensOverTheWindowInFrontAndThenKeepsItsPlace)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Window asker(QStringLiteral("asker"), {300, 200});
    asker.move(screen.topLeft() + QPoint(400, 300));
    asker.show();
    asker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));

    Window fixedTop(QStringLiteral("fixedTop"), {200, 100});
    // asker was made active above, and the checks below treat it as the window to stand over.
    shell::placement::openOverAsker(&fixedTop, screen.top() + 100);
    Window centred(QStringLiteral("centred"), {200, 100});
    shell::placement::openOverAsker(&centred);
    // Taken from the asker's frame, so centring is compared frame to frame.
    const QPoint middle = asker.frameGeometry().center();
    centred.show();
    EXPECT_EQ(centred.frameGeometry().center().x(), middle.x());
    EXPECT_EQ(centred.frameGeometry().center().y(), middle.y());
    fixedTop.show();
    EXPECT_EQ(fixedTop.frameGeometry().center().x(), middle.x());
    EXPECT_EQ(fixedTop.y(), screen.top() + 100);

    // Moved by the person, hidden and shown again from a window elsewhere: it stays where it was.
    fixedTop.move(screen.topLeft() + QPoint(20, 30));
    fixedTop.hide();
    asker.move(screen.topLeft() + QPoint(100, 100));
    fixedTop.show();
    EXPECT_EQ(fixedTop.pos(), screen.topLeft() + QPoint(20, 30));
}
