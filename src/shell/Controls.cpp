#include "shell/Controls.h"

#include "platform/MainThread.h"
#include "store/SongLibrary.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace shell {

namespace {
// A row that keeps the text it was made with in its first column until that text is changed. A
// plain item makes a list of values for every row besides, and a list of thousands of songs is
// filled while the program starts.
class ListRow : public QTreeWidgetItem
{
public:
    explicit ListRow(const QString& text) : m_text(text)
    {
        platform::mainthread::assertOn("a list row made");
        setFlags(flags() & ~Qt::ItemIsDropEnabled);
    }

    QVariant data(int column, int role) const override
    {
        if (m_kept && column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_text;
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (m_kept && column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            // From now on the item keeps its text itself, and tells its list of changes.
            m_kept = false;
            m_text.clear();
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    QString m_text;
    bool m_kept = true;
};

// A character typed, which a list that passes typing on leaves to its window.
bool isTypedCharacter(const QKeyEvent* event)
{
    const QString typed = event->text();
    // The first character whole: a letter beyond the first 65,536 is two UTF-16 units.
    const bool character =
        !typed.isEmpty() && (QChar::isPrint(typed.toUcs4().value(0)) || event->key() == Qt::Key_Escape);
    return character && !(event->modifiers() & Qt::ControlModifier);
}
} // namespace

bool isContextualClick(const QMouseEvent* event)
{
    return event->button() == Qt::RightButton ||
           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
}

namespace {
// An item view (a list's rows, and its heading row, a view of its own) draws all it shows again
// when its window is activated or deactivated, for the selection's colours; where the palette gives
// both states the same colours that draws the same pixels: a few milliseconds for a window of rows,
// and a window that first comes to the front would be drawn a second time once the window manager
// has made it active. Such an event is kept from the view's drawing surface.
class SameColoursInFront : public QObject
{
public:
    explicit SameColoursInFront(QAbstractItemView* view) : QObject(view), m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* surface, QEvent* event) override
    {
        if ((event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate) ||
            !m_view->palette().isEqual(QPalette::Active, QPalette::Inactive))
            return false;
        // Only the controls on the surface (a cell's editor) still hear of it, as they would.
        for (QObject* child : surface->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && !w->isWindow())
                QCoreApplication::sendEvent(w, event);
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// A list box and a list of many rows are the same control to the person: flat rows of one height,
// one chosen at a time, none edited in place, no heading until one is given.
void setUpAsListBox(QTreeView* list, const QString& objectName)
{
    list->setObjectName(objectName);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setHeaderHidden(true);
    new SameColoursInFront(list);
    new SameColoursInFront(list->header());
}
} // namespace

ListBox::ListBox(const QString& objectName, int columns, QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(columns);
    setUpAsListBox(this, objectName);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    if (m_typingToWindow && isTypedCharacter(event)) {
        event->ignore(); // on to the window
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ListBox::setHeadings(const QStringList& headings)
{
    setHeaderLabels(headings);
    setHeaderHidden(false);
}

QString ListBox::heading(int column) const
{
    return headerItem()->text(column);
}

void ListBox::setHeading(int column, const QString& text)
{
    headerItem()->setText(column, text);
}

void ListBox::addRow(const QString& text)
{
    insertRow(rowCount(), text);
}

void ListBox::insertRow(int row, const QString& text)
{
    insertTopLevelItem(std::clamp(row, 0, rowCount()), new ListRow(text));
}

void ListBox::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        delete takeTopLevelItem(row);
}

void ListBox::deleteAllRows()
{
    clear();
}

void ListBox::setRows(const QStringList& rows)
{
    platform::mainthread::assertOn("a list filled");
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QString& row : rows)
        items.append(new ListRow(row));
    addTopLevelItems(items);
    setUpdatesEnabled(true);
}

QString ListBox::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return topLevelItem(row)->text(column);
}

void ListBox::setCell(int row, int column, const QString& text)
{
    if (row >= 0 && row < rowCount())
        topLevelItem(row)->setText(column, text);
}

QStringList ListBox::rows() const
{
    QStringList out;
    for (int i = 0; i < rowCount(); ++i)
        out.append(cell(i));
    return out;
}

int ListBox::listIndex() const
{
    const auto selected = selectedItems();
    if (selected.isEmpty())
        return -1;
    return indexOfTopLevelItem(selected.first());
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(topLevelItem(row));
    topLevelItem(row)->setSelected(true);
}

QList<QWidget*> ListBox::openEditors() const
{
    QList<QWidget*> editors;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QWidget* editor = indexWidget(model()->index(row, column)))
                editors.append(editor);
    return editors;
}

void ListBox::commitOpenEditors()
{
    for (QWidget* editor : openEditors())
        commitData(editor);
}

// The rows of a RowList as its view reads them: the list's own texts, and its heading.
class RowList::Rows : public QAbstractTableModel
{
public:
    explicit Rows(RowList* list) : QAbstractTableModel(list), m_list(list) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_list->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_list->rowCount() || index.column() != 0 ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_list->m_rows.at(index.row());
    }

    // A list box's row's: chosen, not edited in place, and no target for drops.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 &&
            (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_list->m_heading;
        return {};
    }

    void replace(const QStringList& rows)
    {
        beginResetModel();
        m_list->m_rows = rows;
        endResetModel();
    }

    void headingChanged() { emit headerDataChanged(Qt::Horizontal, 0, 0); }

private:
    RowList* m_list;
};

RowList::RowList(const QString& objectName, QWidget* parent) : QTreeView(parent), m_model(new Rows(this))
{
    setModel(m_model);
    setUpAsListBox(this, objectName);
}

void RowList::setHeadings(const QStringList& headings)
{
    setHeading(0, headings.value(0));
    setHeaderHidden(false);
}

QString RowList::heading(int column) const
{
    return column == 0 ? m_heading : QString();
}

void RowList::setHeading(int column, const QString& text)
{
    if (column != 0)
        return;
    m_heading = text;
    m_model->headingChanged();
}

void RowList::setRows(const QStringList& rows)
{
    platform::mainthread::assertOn("a list filled");
    m_model->replace(rows);
}

void RowList::deleteAllRows()
{
    setRows({});
}

QString RowList::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column != 0)
        return {};
    return m_rows.at(row);
}

int RowList::listIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void RowList::setListIndex(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void RowList::scrollToRow(int row)
{
    if (row >= 0 && row < rowCount())
        scrollTo(m_model->index(row, 0));
}

void RowList::keyPressEvent(QKeyEvent* event)
{
    if (m_typingToWindow && isTypedCharacter(event)) {
        event->ignore(); // on to the window
        return;
    }
    QTreeView::keyPressEvent(event);
}

void RowList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}

namespace {
// Names the list and the row a drag carries, so that the list it started in knows its own row again.
const QString kRowFormat = QStringLiteral("application/x-selvane-list-row");

// A drop is only ever a copy of text: a move would take the dragged row out of its list.
bool acceptText(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}
} // namespace

DragList::DragList(const QString& objectName, bool takesDrops, QWidget* parent)
    : ListBox(objectName, 1, parent)
{
    setDragEnabled(true);
    setAcceptDrops(takesDrops);
    viewport()->setAcceptDrops(takesDrops);
    setDragDropMode(takesDrops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(false);
    passTypingToWindow();
}

void DragList::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && cellClick && cellClick(indexOfTopLevelItem(item), isContextualClick(event)))
        return;
    ListBox::mousePressEvent(event);
}

QStringList DragList::mimeTypes() const
{
    return {QStringLiteral("text/plain"), kRowFormat};
}

QMimeData* DragList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(items.first()->text(0));
    const QString own = objectName() + QLatin1Char(':') + QString::number(indexOfTopLevelItem(items.first()));
    data->setData(kRowFormat, own.toUtf8());
    return data;
}

Qt::DropActions DragList::supportedDropActions() const
{
    return Qt::CopyAction; // a row dragged out stays in its list
}

int DragList::ownRow(const QMimeData* data) const
{
    const QString own = QString::fromUtf8(data->data(kRowFormat));
    const QString prefix = objectName() + QLatin1Char(':');
    if (!own.startsWith(prefix))
        return -1;
    bool ok = false;
    const int row = own.mid(prefix.size()).toInt(&ok);
    return ok && row >= 0 && row < rowCount() ? row : -1;
}

int DragList::dropRow(const QPoint& at) const
{
    QTreeWidgetItem* item = itemAt(at);
    if (!item)
        return rowCount();
    const int row = indexOfTopLevelItem(item);
    return at.y() > visualItemRect(item).center().y() ? row + 1 : row;
}

void DragList::dragEnterEvent(QDragEnterEvent* event)
{
    acceptText(event);
}

void DragList::dragMoveEvent(QDragMoveEvent* event)
{
    acceptText(event);
}

void DragList::dropEvent(QDropEvent* event)
{
    if (!acceptText(event))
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

void DragList::followSongs(const SVmodule::SongMoves& moves)
{
    // Rows change in place, so the row chosen stays chosen, or none is once it is gone; no handler
    // runs, as the person chose nothing.
    const QSignalBlocker quiet(this);
    const int chosen = listIndex();
    bool chosenGone = false;
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (const std::optional<QString> followed = SVmodule::followSong(cell(row), moves)) {
            setCell(row, 0, *followed);
        } else {
            removeRow(row);
            chosenGone = chosenGone || row == chosen;
        }
    }
    if (chosenGone)
        setListIndex(-1);
}

ContextMenu::ContextMenu(const QString& objectName, QWidget* parent) : QMenu(parent)
{
    setObjectName(objectName);
}

void ContextMenu::addRow(const QString& text)
{
    // "&" would mark a mnemonic: show it as typed and keep the row's own text in the data.
    QAction* action = addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    action->setData(text);
    connect(action, &QAction::triggered, this,
            [this, action] { emit rowChosen(int(actions().indexOf(action)), action->data().toString()); });
}

void ContextMenu::deleteAllRows()
{
    clear();
}

int ContextMenu::rowCount() const
{
    return int(actions().size());
}

QStringList ContextMenu::rows() const
{
    QStringList out;
    for (const QAction* a : actions())
        out.append(a->data().toString());
    return out;
}

} // namespace shell
