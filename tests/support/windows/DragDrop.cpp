/*
 * Drives a tree list's own drag with mouse events and replays data as drag events on a window's
 * native handle. dragOf watches the list for the QDrag child it makes, then presses, moves twice
 * with the button held, and releases. It then copies the drag's data out. dropOnto sends an enter
 * and a move, and then either a leave or a drop.
 */
#include "DragDrop.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace dragdrop {

namespace {
// Notes the drag a list starts: the drag is made as the list's child.
class DragWatch : public QObject
{
public:
    QDrag* drag() const
    {
        // QPointer turns null for a child already deleted, so qobject_cast yields null and that
        // entry is skipped; the first live QDrag found is returned.
        for (const QPointer<QObject>& child : m_children)
            if (auto* d = qobject_cast<QDrag*>(child.data()))
                return d;
        return nullptr;
    }

protected:
    // Returns false so every event still reaches the list. ChildAdded is noted for any child the
    // list gets while watched, not only drags.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            m_children.append(static_cast<QChildEvent*>(event)->child());
        return false;
    }

private:
    QList<QPointer<QObject>> m_children;
};
} // namespace

std::unique_ptr<QMimeData> dragOf(QTreeWidget* list, int row, const std::function<void()>& meanwhile)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item)
        return nullptr;
    // Scrolled into view first, so the row's rectangle lies in the viewport and the press lands on
    // the row.
    list->scrollToItem(item);
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(item).center();
    DragWatch watch;
    list->installEventFilter(&watch);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    if (meanwhile)
        meanwhile();
    // Moves of 10 and then 40 pixels straight down from the press point; the farther one is past
    // the application's start-drag distance in the usual setup.
    for (const int step : {10, 40}) {
        const QPoint to = at + QPoint(0, step);
        // The held-buttons argument is LeftButton while the event's own button is NoButton, as for
        // a move with the button down.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    list->removeEventFilter(&watch);
    const QDrag* drag = watch.drag();
    // No drag, or a drag with no data, gives nullptr, the same as an empty row.
    if (!drag || !drag->mimeData())
        return nullptr;
    // Copied format by format into a new object the caller owns, since the drag's own data belongs
    // to the drag.
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : drag->mimeData()->formats())
        copy->setData(format, drag->mimeData()->data(format));
    return copy;
}

bool dropOnto(QWidget* window, QWidget* onto, const QMimeData& data, std::optional<QPoint> at)
{
    QWindow* handle = window->windowHandle();
    // The point is turned into the window's coordinates because the events go to the window's
    // handle, not to `onto`.
    const QPoint point = onto->mapTo(window, at.value_or(onto->rect().center()));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    // An unaccepted move means no control under the point takes the data. A leave ends the drag
    // then, and nothing is dropped.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(handle, &leave);
        return false;
    }
    QDropEvent drop(QPointF(point), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    // Only a drop taken as a copy counts; a drop accepted as a move returns false.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

bool dropText(QWidget* window, QWidget* onto, const QString& text)
{
    QMimeData data;
    data.setText(text);
    return dropOnto(window, onto, data);
}

} // namespace dragdrop
