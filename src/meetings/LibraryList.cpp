/*
 * A list whose rows drag out as plain text, and which takes text dropped on it only as a copy and
 * throws it away. Typed printable characters without Control are passed on to the window rather
 * than handled by the list.
 */
#include "meetings/LibraryList.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {
// A drop is only ever a copy: a move would take the dragged row out of the list.
template <class E> void takeText(E* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
} // namespace

LibraryList::LibraryList(const QString& objectName, QWidget* parent) : ListBox(objectName, 1, parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Drops must be accepted as well as drags started. With drop-back allowed, the copy-only
    // actions below keep a drag onto the list itself from removing its row.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
}

QStringList LibraryList::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* LibraryList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first dragged row's first-column text is carried, however many rows were selected.
    data->setText(items.first()->text(0));
    return data;
}

Qt::DropActions LibraryList::supportedDropActions() const
{
    return Qt::CopyAction;
}

void LibraryList::dragEnterEvent(QDragEnterEvent* event)
{
    takeText(event);
}

void LibraryList::dragMoveEvent(QDragMoveEvent* event)
{
    takeText(event);
}

void LibraryList::dropEvent(QDropEvent* event)
{
    takeText(event);
}

void LibraryList::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint();
    // Characters typed with Control held stay with the list, so its shortcuts keep working. Keys
    // with no printable text, such as the arrows, also stay.
    if (character && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // on to the window
        return;
    }
    ListBox::keyPressEvent(event);
}
