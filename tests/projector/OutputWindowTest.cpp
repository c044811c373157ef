/*
 * Checks the projector output window, which every test reaches through projector::Words::get(),
 * together with the desk fixture. The tests cover its starting look and window flags, how its
 * canvas and text follow the window's edges, and that each real move or resize raises the
 * fixture's prefsSaves counter. They also cover how the desk's PushButton1 and a move onto the
 * second screen take away or restore its frame. Geometry, fonts and text set earlier in a test
 * stay in effect for that test's later steps, because every step works on the same window.
 */
#include "DeskTestSupport.h"

#include "platformgui/Fonts.h"
#include "shell/Widgets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using OutputWindowTest = DeskTest;

namespace {
// Maps the control's top-left corner into the window's coordinates and keeps the control's own
// size, so a label nested inside Canvas1 can be compared with rectangles measured from the
// window's corner.
QRect inWindow(const projector::Words& w, const QWidget* control)
{
    return QRect(control->mapTo(&w, QPoint(0, 0)), control->size());
}
} // namespace

TEST_F(OutputWindowTest, ItStartsWhiteWithItsGreetingInFrontOfEveryWindow)
{
    projector::Words& w = projector::Words::get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Selvane - Projector Window - Orvel Brask"));
    EXPECT_EQ(w.size(), QSize(600, 340));
    EXPECT_EQ(w.minimumSize(), QSize(500, 250));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));
    const Qt::WindowFlags flags = w.windowHandle()->flags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);

    const projector::CrLabel* text = w.StaticText1;
    EXPECT_EQ(text->objectName(), QStringLiteral("StaticText1"));
    EXPECT_EQ(w.Canvas1->objectName(), QStringLiteral("Canvas1"));
    // The text lies inside the canvas rather than directly inside the window, which is why
    // positions below are read through inWindow.
    EXPECT_EQ(text->parentWidget(), w.Canvas1);
    EXPECT_EQ(text->value(), QStringLiteral("Drag me to the projector"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->font().family(), platform::fonts::family(QStringLiteral("helvetica")));
    EXPECT_EQ(text->font().pixelSize(), 30);
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(shell::widgets::textColour(text), QColor(Qt::black));
    EXPECT_EQ(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_FALSE(text->autoFillBackground());
    EXPECT_TRUE(w.Canvas1->backdrop().isNull());
}

TEST_F(OutputWindowTest, TheCanvasAndItsTextFollowTheWindowsFourEdges)
{
    projector::Words& w = projector::Words::get();
    struct Case
    {
        QSize window;
        QRect canvas;
        QRect text;
    };
    // The canvas sits 5 across and 6 down, 10 narrower and 14 shorter than the window; the text
    // sits at 13,14, 26 narrower and 29 shorter. For 600x340 that gives 590x326 and 574x311. A
    // 400x100 request is held at the 500x250 minimum by Qt, so it expects the same rectangles as
    // 500x250.
    const Case cases[] = {
        {{600, 340}, {5, 6, 590, 326}, {13, 14, 574, 311}},
        {{500, 250}, {5, 6, 490, 236}, {13, 14, 474, 221}},
        {{400, 100}, {5, 6, 490, 236}, {13, 14, 474, 221}}, // the smallest it can be
        {{1024, 768}, {5, 6, 1014, 754}, {13, 14, 998, 739}},
    };
    for (const Case& c : cases) {
        w.resize(c.window);
        // Lets the layout handle the resize before the rectangles are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(inWindow(w, w.Canvas1), c.canvas) << c.window.width();
        EXPECT_EQ(inWindow(w, w.StaticText1), c.text) << c.window.width();
    }
}

TEST_F(OutputWindowTest, EachMoveOrResizeWritesThePreferences)
{
    projector::Words& w = projector::Words::get();
    // Flushes events still queued from setup, so saves they trigger are counted before the
    // baseline is taken.
    QCoreApplication::processEvents();
    const int before = top.prefsSaves;
    // A single move adds exactly one save, and the resize below adds one more.
    w.move(w.x() + 10, w.y() + 10);
    EXPECT_EQ(top.prefsSaves, before + 1);
    w.resize(w.width() + 40, w.height() + 20);
    EXPECT_EQ(top.prefsSaves, before + 2);
    w.setGeometry(w.geometry()); // nothing changes: nothing written
    // Gives any queued save a chance to land, so the unchanged count is not just a save that has
    // not run yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(top.prefsSaves, before + 2);
}

TEST_F(OutputWindowTest, FindProjScreenBringsItBackNearTheTopLeftWithItsLook)
{
    projector::Pjwindow& d = desk();
    projector::Words& w = projector::Words::get();
    w.StaticText1->setFont(platform::fonts::widgetFont(QStringLiteral("courier"), 44, true));
    w.setGeometry(3000, 2000, 800, 600); // off every screen: it stays there
    w.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.geometry(), QRect(3000, 2000, 800, 600));

    // PushButton1 is the desk's "Find Proj Screen" button. It shows the hidden window again at
    // 50,50, sized to its 500x250 minimum.
    click(d.PushButton1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), QRect(50, 50, 500, 250));
    EXPECT_EQ(w.StaticText1->value(), QStringLiteral("Here I am!"));
    // The 44-pixel font set above survives the restore, while the text is replaced.
    EXPECT_EQ(w.StaticText1->font().pixelSize(), 44);
    EXPECT_GE(top.prefsSaves, 1);
}

TEST_F(OutputWindowTest, OnTheProjectorsScreenItShedsItsFrameAndFillsTheScreen)
{
    // Needs two screens; the second is taken as the projector's, and its geometry is what the
    // window should fill.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QRect beam = QGuiApplication::screens().at(1)->geometry();
    projector::Pjwindow& d = desk();
    projector::Words& w = projector::Words::get();
    // Holds only when the window is off the projector's screen and framed again.
    const auto settled = [&] {
        return !w.onProjectorScreen() && !(w.windowFlags() & Qt::FramelessWindowHint);
    };

    // Moved about the operator's screen it keeps its frame, once it has stood still.
    const auto* settle = w.findChild<QTimer*>(QStringLiteral("settle"));
    ASSERT_NE(settle, nullptr);
    // The spy waits for the window's "settle" timer, which has to fire after a move before the
    // window decides where it stands.
    QSignalSpy settling(settle, &QTimer::timeout);
    w.move(300, 200);
    ASSERT_TRUE(settling.wait());
    EXPECT_FALSE(settle->isActive());
    EXPECT_TRUE(settled());

    // Let go with its centre on the projector's screen.
    w.move(beam.x() + 100, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.onProjectorScreen(); }, 3000));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == beam; }, 1000));
    // The same 26 and 29 pixel margins as in the windowed layout, now measured against the full
    // projector screen.
    EXPECT_EQ(inWindow(w, w.StaticText1), QRect(13, 14, beam.width() - 26, beam.height() - 29));
    // Saves are counted from here, so the check at the end shows that the restore itself wrote the
    // preferences.
    const int saves = top.prefsSaves;

    // "Find Proj Screen" brings it back, framed, where the operator sees it.
    click(d.PushButton1);
    EXPECT_TRUE(QTest::qWaitFor(settled, 3000));
    EXPECT_EQ(w.geometry(), QRect(50, 50, 500, 250));
    EXPECT_TRUE(w.isVisible());
    EXPECT_GT(top.prefsSaves, saves);
}

TEST_F(OutputWindowTest, ItHidesOnItsCloseBoxKeepingWhatItShows)
{
    projector::Words& w = projector::Words::get();
    w.StaticText1->setValue(QStringLiteral("Verse"));
    w.close();
    // Runs any pending deleteLater, so exists() would catch the close destroying the singleton.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(projector::Words::exists());
    EXPECT_FALSE(w.isVisible());
    desk(); // the desk's activation shows it again
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.StaticText1->value(), QStringLiteral("Verse"));
}
