#pragma once

#include <QLabel>

namespace shell {

// A label that behaves like a link: blue and underlined under the pointer, red while pressed.
// The window that places it connects to its signals, which stand for the events the label
// raises on its instance.
class StaticTextButton : public QLabel
{
    Q_OBJECT
public:
    explicit StaticTextButton(const QString& objectName, QWidget* parent = nullptr);

    // Run once the window has connected its handlers: the text font becomes Geneva, whatever
    // the label was built with, and Open is raised.
    void open();

signals:
    void Open();
    void MouseEnter(); // also raised on each press and each release
    void MouseExit();
    void Action(); // every release of a press that began on the label, wherever it ends

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setLook(const QColor& colour, bool underline);
};

} // namespace shell
