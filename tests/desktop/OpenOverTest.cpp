#include "DesktopTest.h"

#include "Library.h"
#include "songs/Songwindow.h"

#include <QApplication>
#include <QPointer>
#include <optional>
#include <utility>

using namespace desktop;

namespace {

// The frame of the next modal window, as the desktop placed and framed it: as thick as `framed`'s
// and the same at two looks. Escape then closes it, from inside the event loop it runs. A modal
// window that never settles so, or that Escape does not close, is a failure and is closed.
void recordNextModal(std::optional<QRect>& frame, const QWidget& framed)
{
    answerNextModal([&frame, &framed](QWidget* modal) {
        const QPointer<QWidget> window = modal;
        QRect last;
        const bool settled = waitFor(
            [&] {
                if (!window)
                    return true;
                const QSize border = frameOnScreen(&framed).size() - framed.size();
                const QRect now = frameOnScreen(window);
                return now.size() - window->size() == border && now == std::exchange(last, now);
            },
            15000);
        if (!window) {
            ADD_FAILURE() << "the modal window went before it settled on screen";
            return;
        }
        if (!settled) {
            ADD_FAILURE() << "no modal window settled on screen: " << window->objectName().toStdString();
        } else {
            frame = last;
            pressKey(Qt::Key_Escape);
            if (waitFor([&] { return !window || !window->isVisible(); }))
                return;
            ADD_FAILURE() << "Escape did not close " << window->objectName().toStdString();
        }
        window->close();
    });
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
        ASSERT_TRUE(inFront(s));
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
