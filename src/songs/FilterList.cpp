/*
 * Sets up a one-column list whose rows are renamed in place, each editor limited to what the
 * preferences keep. Rows are made editable one by one, and open editors are kept or dropped on
 * request.
 */
#include "songs/FilterList.h"

#include "shell/TextLimits.h"

namespace songs {

FilterList::FilterList(const QString& objectName, const QString& heading, QWidget* parent)
    : shell::ListBox(objectName, 1, parent)
{
    setHeadings({heading});
    // The preferences keep each row behind one length byte.
    setItemDelegate(new shell::LimitedItemDelegate(shell::storedText(), this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
}

void FilterList::makeEditable()
{
    for (int i = 0; i < rowCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

void FilterList::finishEditing(bool keepText)
{
    // Committing first writes the typed text into the rows; the editors are then closed with no
    // further hint.
    if (keepText)
        commitOpenEditors();
    for (QWidget* editor : openEditors())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace songs
