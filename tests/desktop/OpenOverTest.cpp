#include "DesktopTest.h"

#include "Library.h"
#include "songs/Songwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>
#include <utility>

using namespace desktop;

namespace {

// The frame of the next modal window, as the desktop placed and framed it (as thick as `framed`'s),
// once it has the keyboard and its frame has stopped moving; then Escape closes it, from inside the
// event loop it runs. A modal window that never settles so, or that Escape does not close, is a
// failure, said with what was seen, and is closed.
void recordNextModal(std::optional<QRect>& frame, const QWidget& framed)
{
    auto* poll = new QTimer(qApp);
    auto* last = new QRect;
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::destroyed, [last, started] {
        delete last;
        delete started;
    });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, last, started, &frame, &framed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (frame && !modal) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (started->elapsed() > 15000) {
            ADD_FAILURE() << (frame ? "Escape did not close " : "no modal window settled on screen: ")
                          << (modal ? modal->objectName().toStdString() : "no modal window");
            if (modal)
                QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
            poll->stop();
            poll->deleteLater();
            return;
        }
        if (frame || !modal || !modal->isVisible() || windowWithKeyboard() != modal)
            return;
        const QSize border = frameOnScreen(&framed).size() - framed.size();
        const QRect now = frameOnScreen(modal);
        if (now.size() - modal->size() != border || now != std::exchange(*last, now))
            return; // not framed yet, or seen once: the same again at the next look is where it stays
        frame = now;
        pressKey(Qt::Key_Escape);
    });
    poll->start(50);
}

} // namespace

// A window opened from another opens over it, wherever the person moved that one: the transpose
// window over the song window and level with its top, the help viewer over its middle.
TEST_F(DesktopTest, AWindowOpensOverTheWindowThatAsked)
{
    testlib::setLibrary({testlib::Song("Shine", "F", {}, QStringLiteral("Author Unknown"),
                                       testlib::crLines({"F  Bb", "la"}))});
    songs::Songwindow& s = songs::Songwindow::get();
    s.show();
    // Framed, and known to be by the window, whose move places its frame.
    ASSERT_TRUE(waitFor(
        [&] { return frameOnScreen(&s).size() != s.size() && s.frameGeometry() == frameOnScreen(&s); }));
    const QPoint movedTo(700, 120);
    s.move(movedTo);
    ASSERT_TRUE(waitFor([&] { return frameOnScreen(&s).topLeft() == movedTo; }));

    struct Case
    {
        const char* what;
        Qt::Key key;
        bool levelWithTop; // else centred down the song window too
    };
    for (const Case& c : {Case{"Transpose", Qt::Key_T, true}, Case{"Selvane Help", Qt::Key_H, false}}) {
        SCOPED_TRACE(c.what);
        s.raise();
        s.activateWindow();
        ASSERT_TRUE(waitFor([&] { return windowWithKeyboard() == &s; }));
        std::optional<QRect> frame;
        recordNextModal(frame, s);
        pressKey(c.key, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return frame && !QApplication::activeModalWidget(); }));
        const QRect song = frameOnScreen(&s);
        EXPECT_LE(std::abs(frame->center().x() - song.center().x()), 1) << frame->x() << " " << song.x();
        if (c.levelWithTop)
            EXPECT_EQ(frame->top(), song.top());
        else
            EXPECT_LE(std::abs(frame->center().y() - song.center().y()), 1) << frame->y() << " " << song.y();
    }
}
