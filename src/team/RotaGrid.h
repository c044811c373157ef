#pragma once

#include "shell/Controls.h"

namespace team {

// The rota window's grid: a list box whose cells are edited in place where they are marked
// editable, with dotted lines between its rows and columns. Every other cell is read-only.
class RotaGrid : public shell::ListBox
{
    Q_OBJECT
public:
    RotaGrid(const QString& objectName, int columns, QWidget* parent = nullptr);

    void setCellEditable(int row, int column, bool editable);
    bool cellEditable(int row, int column) const;
    int lastRowIndex() const { return rowCount() - 1; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

} // namespace team
