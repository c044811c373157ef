#include "shell/Placement.h"

#include "platformgui/Seams.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace shell {

namespace placement {

namespace {

// Places its window the first time the window is shown, before the desktop maps it, then goes.
class FirstShowing : public QObject
{
public:
    FirstShowing(QWidget* window, std::optional<int> top) : QObject(window), m_window(window), m_top(top)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            place();
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void place()
    {
        const QWidget* asker = platform::dialogOwner(m_window);
        QScreen* screen = asker ? asker->screen() : m_window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        // The new window's frame is taken to be as thick as the asker's, which the desktop drew;
        // the window is placed by its inside, which desktops place where they are asked to
        // before they know its frame.
        const QRect outside = asker ? asker->frameGeometry() : available;
        const QRect inside = asker ? asker->geometry() : available;
        const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(),
                             outside.right() - inside.right(), outside.bottom() - inside.bottom());
        const QPoint corner = over(outside, m_window->size().grownBy(frame), m_top, available);
        m_window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), m_window->size()));
    }

    QWidget* m_window;
    std::optional<int> m_top;
};

} // namespace

QPoint over(const QRect& asker, const QSize& size, std::optional<int> top, const QRect& screen)
{
    int x = asker.left() + (asker.width() - size.width()) / 2;
    int y = top ? *top : asker.top() + (asker.height() - size.height()) / 2;
    if (!screen.isEmpty()) {
        x = std::max(std::min(x, screen.right() + 1 - size.width()), screen.left());
        y = std::max(std::min(y, screen.bottom() + 1 - size.height()), screen.top());
    }
    return {x, y};
}

void openOverAsker(QWidget* window, std::optional<int> top)
{
    new FirstShowing(window, top);
}

} // namespace placement

} // namespace shell
