#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

class QMouseEvent;
namespace SVmodule {
struct SongMoves;
}

namespace shell {

// A contextual click: a right-click, or a click with Ctrl held.
bool isContextualClick(const QMouseEvent* event);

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

    // The in-place editors still open in the list's cells.
    QList<QWidget*> openEditors() const;
    // Every in-place editor still open hands its text to its cell, as Return would, and stays open.
    void commitOpenEditors();

    // Characters typed while the list holds the keyboard focus go on to the window's searches, as
    // they do while no control holds it, in place of the list's own search of its rows.
    void passTypingToWindow() { m_typingToWindow = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_typingToWindow = false;
};

// A list box of one column whose rows are one list of texts, and no more: no object stands for a
// row, so a list of tens of thousands of rows is filled at once, as quickly as a short one, and
// takes no memory beyond its texts. It looks and behaves as a ListBox of one column whose rows are
// neither edited nor dragged; a list index of -1 means no row is selected. The selection changing
// is told by rowSelectionChanged, which blocking the list's signals holds back.
class RowList : public QTreeView
{
    Q_OBJECT
public:
    explicit RowList(const QString& objectName, QWidget* parent = nullptr);

    void setHeadings(const QStringList& headings); // shows the heading row; the first is the column's
    QString heading(int column = 0) const;
    void setHeading(int column, const QString& text);

    int rowCount() const { return int(m_rows.size()); }
    void setRows(const QStringList& rows); // replaces every row at once
    void deleteAllRows();
    QString cell(int row, int column = 0) const; // empty outside the rows
    QStringList rows() const { return m_rows; }

    int listIndex() const;      // the selected row, or -1
    void setListIndex(int row); // -1 clears the selection
    void scrollToRow(int row);  // brings the row into view, if there is one

    // As ListBox::passTypingToWindow.
    void passTypingToWindow() { m_typingToWindow = true; }

signals:
    void rowSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Rows;
    Rows* m_model;
    QStringList m_rows;
    QString m_heading;
    bool m_typingToWindow = false;
};

// A list of song references (rows that begin with a song index) that a person drags rows out of.
// A row dragged out carries its whole text, so every song index arrives whatever its number of
// digits. A press on a row is reported before the list takes it, with whether it is a contextual
// click. A list that takes drops lets a text be dropped on it (reported by dropObject) and a row of
// its own be moved within it (reported by rowMoved); with neither reported, a drop changes nothing.
// Typed characters go on to the window's searches.
class DragList : public ListBox
{
    Q_OBJECT
public:
    DragList(const QString& objectName, bool takesDrops, QWidget* parent);

    // The library's songs moved: every row follows its song, and the row of a song gone goes too.
    void followSongs(const SVmodule::SongMoves& moves);

    // A press on a row; returns true when the press goes no further (the row is gone).
    std::function<bool(int row, bool contextual)> cellClick;
    // A text dropped from elsewhere.
    std::function<void(const QString& text)> dropObject;
    // A row moved within the list by a drag.
    std::function<void(int from, int to)> rowMoved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int ownRow(const QMimeData* data) const; // the row a drag of this list carries, or -1
    int dropRow(const QPoint& at) const;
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

} // namespace shell
