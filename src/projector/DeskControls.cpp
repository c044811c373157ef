#include "projector/DeskControls.h"

#include "platform/TextCodec.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

CrLabel::CrLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CrLabel::setValue(const QString& text)
{
    m_value = text;
    setText(textcodec::toWidget(text));
}

part::part(int index, QWidget* parent) : CrLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("part_") + QString::number(index));
}

namespace {
// Names the list and the row a drag of one of the desk's lists carries, so that the list it
// started in knows its own row again.
const QString kRowFormat = QStringLiteral("application/x-selvane-desk-row");
} // namespace

DeskList::DeskList(const QString& objectName, bool takesDrops, QWidget* parent)
    : ListBox(objectName, 1, parent)
{
    setDragEnabled(true);
    setAcceptDrops(takesDrops);
    viewport()->setAcceptDrops(takesDrops);
    setDragDropMode(takesDrops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
}

void DeskList::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const bool contextual = event->button() == Qt::RightButton ||
                            (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    if (item && cellClick && cellClick(indexOfTopLevelItem(item), contextual))
        return;
    ListBox::mousePressEvent(event);
}

void DeskList::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Escape);
    if (character && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // on to the desk
        return;
    }
    ListBox::keyPressEvent(event);
}

QStringList DeskList::mimeTypes() const
{
    return {QStringLiteral("text/plain"), kRowFormat};
}

QMimeData* DeskList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(items.first()->text(0));
    const QString own = objectName() + QLatin1Char(':') + QString::number(indexOfTopLevelItem(items.first()));
    data->setData(kRowFormat, own.toUtf8());
    return data;
}

Qt::DropActions DeskList::supportedDropActions() const
{
    return Qt::CopyAction; // a row dragged out stays in its list
}

int DeskList::ownRow(const QMimeData* data) const
{
    const QString own = QString::fromUtf8(data->data(kRowFormat));
    const QString prefix = objectName() + QLatin1Char(':');
    if (!own.startsWith(prefix))
        return -1;
    bool ok = false;
    const int row = own.mid(prefix.size()).toInt(&ok);
    return ok && row >= 0 && row < rowCount() ? row : -1;
}

int DeskList::dropRow(const QPoint& at) const
{
    QTreeWidgetItem* item = itemAt(at);
    if (!item)
        return rowCount();
    const int row = indexOfTopLevelItem(item);
    return at.y() > visualItemRect(item).center().y() ? row + 1 : row;
}

bool DeskList::accepts(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void DeskList::dragEnterEvent(QDragEnterEvent* event)
{
    accepts(event);
}

void DeskList::dragMoveEvent(QDragMoveEvent* event)
{
    accepts(event);
}

void DeskList::dropEvent(QDropEvent* event)
{
    if (!accepts(event))
        return;
    const int from = ownRow(event->mimeData());
    if (from < 0) {
        if (dropObject)
            dropObject(event->mimeData()->text());
        return;
    }
    int to = dropRow(event->position().toPoint());
    if (to > from)
        --to; // the row leaves its place first
    if (to != from && rowMoved)
        rowMoved(from, to);
}
