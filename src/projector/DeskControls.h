#pragma once

#include "shell/Controls.h"

#include <QLabel>
#include <functional>

// A label of plain text that shows a text of the program (lines ended by CR) with the widget's
// line ends, and gives back the program's text unchanged.
class CrLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CrLabel(QWidget* parent = nullptr);
    const QString& value() const { return m_value; }
    void setValue(const QString& text);

private:
    QString m_value;
};

// One of the desk's eight song parts, which knows its place in the control array.
class part : public CrLabel
{
    Q_OBJECT
public:
    part(int index, QWidget* parent);
    int index() const { return m_index; }

private:
    int m_index;
};

// A list of the desk, whose rows are song references. A press on a row is reported before the list
// takes it, with whether it is a contextual click (a right-click or a Ctrl-click). A row dragged out
// carries its whole text. A list that takes drops adds each dropped text as a new last row, and
// moves a row dragged within it to where it is dropped. Typed characters go on to the desk's keys.
class DeskList : public ListBox
{
    Q_OBJECT
public:
    DeskList(const QString& objectName, bool takesDrops, QWidget* parent);

    // A press on a row; returns true when the press goes no further (the row is gone).
    std::function<bool(int row, bool contextual)> cellClick;
    // A text dropped from elsewhere.
    std::function<void(const QString& text)> dropObject;
    // A row moved within the list by a drag.
    std::function<void(int from, int to)> rowMoved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(QDropEvent* event);
    int ownRow(const QMimeData* data) const; // the row a drag of this list carries, or -1
    int dropRow(const QPoint& at) const;
};
