#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The program's list box: rows of one or more columns, with an optional heading row.
// Rows are top-level items; a list index of -1 means no row is selected.
class ListBox : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListBox(const QString& objectName, int columns = 1, QWidget* parent = nullptr);

    void setHeadings(const QStringList& headings); // shows the heading row
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

    int rowCount() const { return topLevelItemCount(); }
    void addRow(const QString& text); // the text goes into column 0
    void insertRow(int row, const QString& text);
    void removeRow(int row);
    void deleteAllRows();
    void setRows(const QStringList& rows);       // replaces every row at once, quick for long lists
    QString cell(int row, int column = 0) const; // empty outside the rows
    void setCell(int row, int column, const QString& text);
    QStringList rows() const; // column 0 of every row

    int listIndex() const;      // the selected row, or -1
    void setListIndex(int row); // -1 clears the selection
};

// A contextual (or pop-up) menu whose rows are its actions' texts, in order.
class ContextMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ContextMenu(const QString& objectName, QWidget* parent = nullptr);
    void addRow(const QString& text);
    void deleteAllRows();
    int rowCount() const;
    QStringList rows() const;

signals:
    void rowChosen(int row, const QString& text);
};
