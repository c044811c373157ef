#include "shell/Controls.h"

#include <QHeaderView>
#include <algorithm>

ListBox::ListBox(const QString& objectName, int columns, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(objectName);
    setColumnCount(columns);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setHeaderHidden(true);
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
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    insertTopLevelItem(std::clamp(row, 0, rowCount()), item);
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
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QString& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{row});
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        items.append(item);
    }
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
