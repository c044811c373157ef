#include "DesktopTest.h"

#include "Library.h"
#include "songs/Songwindow.h"

#include <QApplication>
#include <QTimer>
#include <optional>
#include <utility>

using namespace desktop;

namespace {

// The frame of the next modal window, as the desktop placed and framed it (as thick as `framed`'s),
// once it has the keyboard and its frame has stopped moving; then Escape closes it, from inside the
// event loop it runs.
void recordNextModal(std::optional<QRect>& frame, const QWidget& framed)
{
    auto* poll = new QTimer(qApp);
    auto* last = new QRect;
    QObject::connect(poll, &QTimer::destroyed, [last] { delete last; });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, last, &frame, &framed] {
        QWidget* modal = QApplication::activeModalWidget();
        const QSize border = framed.frameGeometry().size() - framed.geometry().size();
        if (!modal || !modal->isVisible() || windowWithKeyboard() != modal ||
            modal->frameGeometry().size() - modal->geometry().size() != border)
            return;
        const QRect now = modal->frameGeometry();
        if (now != std::exchange(*last, now))
            return; // seen once: the same again at the next look, and it is where it stays
        frame = now;
        poll->stop();
        poll->deleteLater();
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
    ASSERT_TRUE(waitFor([&] { return s.frameGeometry() != s.geometry(); }));
    const QPoint movedTo(700, 120);
    s.move(movedTo);
    ASSERT_TRUE(waitFor([&] { return s.frameGeometry().topLeft() == movedTo; }));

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
        const QRect song = s.frameGeometry();
        EXPECT_LE(std::abs(frame->center().x() - song.center().x()), 1) << frame->x() << " " << song.x();
        if (c.levelWithTop)
            EXPECT_EQ(frame->top(), song.top());
        else
            EXPECT_LE(std::abs(frame->center().y() - song.center().y()), 1) << frame->y() << " " << song.y();
    }
}
