#pragma once

#include "shell/Controls.h"

namespace songs {

// One of the filter editor's two lists: a one-column list box whose rows the user renames in
// place (double-click, a click on the selected row, or F2).
class FilterList : public shell::ListBox
{
    Q_OBJECT
public:
    FilterList(const QString& objectName, const QString& heading, QWidget* parent = nullptr);

    // Lets every row be edited in place; rows added later stay fixed until called again.
    void makeEditable();

    // Ends an in-place edit that is still open, keeping its text or dropping it, so that the
    // rows read afterwards are what the user sees.
    void finishEditing(bool keepText);
};

} // namespace songs
