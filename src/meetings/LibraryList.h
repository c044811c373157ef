#pragma once

#include "shell/Controls.h"

// The meeting planner's library list. A row dragged out of it carries the row's whole text, so
// that every song index reaches the slots whatever its number of digits; the list takes dropped
// text and does nothing with it. Typed characters go on to the window's searches, as they do
// while no control holds the keyboard focus.
class LibraryList : public ListBox
{
    Q_OBJECT
public:
    LibraryList(const QString& objectName, QWidget* parent);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
