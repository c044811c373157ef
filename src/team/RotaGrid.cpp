/*
 * Draws the rota grid and lets only some of its cells be edited. Each cell's editability is stored
 * in its row item under a private data role. The row item is made editable when any of its cells
 * is. `edit` then turns away a cell whose own mark is not set before the base list box can open an
 * editor.
 */
#include "team/RotaGrid.h"

#include "shell/TextLimits.h"

#include <QHeaderView>
#include <QPainter>

namespace team {

namespace {

constexpr int kEditableRole = Qt::UserRole + 1;

// Draws each cell with a thin dotted line along its right and bottom edges. A cell takes what a
// rota file keeps of it.
class DottedCells : public shell::LimitedItemDelegate
{
public:
    explicit DottedCells(QObject* parent) : shell::LimitedItemDelegate(shell::storedText(), parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base delegate paints the cell first, so the dotted lines lie on top of it; save and
        // restore keep this pen from reaching the next cell painted.
        shell::LimitedItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1, Qt::DotLine));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

RotaGrid::RotaGrid(const QString& objectName, int columns, QWidget* parent)
    : shell::ListBox(objectName, columns, parent)
{
    setItemDelegate(new DottedCells(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAllColumnsShowFocus(false); // the cell a key would edit shows where it is
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSortingEnabled(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
}

void RotaGrid::setCellEditable(int row, int column, bool editable)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // A row item's flags cover all its columns, so the item counts as editable when any cell is.
    // For example, a row with only columns 2 to 6 marked still gets the flag, and `edit` refuses
    // its column 0.
    item->setData(column, kEditableRole, editable);
    bool any = false;
    for (int c = 0; c < columnCount(); ++c)
        any = any || item->data(c, kEditableRole).toBool();
    item->setFlags(any ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

bool RotaGrid::cellEditable(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->data(column, kEditableRole).toBool();
}

bool RotaGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // An invalid index is passed on to the base list box unchecked.
    if (index.isValid() && !cellEditable(index.row(), index.column()))
        return false;
    return shell::ListBox::edit(index, trigger, event);
}

} // namespace team
