#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <QWindow>

// Records every window of the program that comes on screen (whose window the platform is asked to
// show, as a desktop then maps it) while it lives, by the objectName of its widget.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (const auto* window = qobject_cast<QWindow*>(watched))
                for (const QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == window)
                        names.append(w->objectName());
        return false;
    }
};
