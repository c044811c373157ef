#pragma once

#include <QLabel>
#include <functional>

namespace projector {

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

// One of the desk's eight song parts, which knows its place in the control array and reports a
// press on it with that place.
class part : public CrLabel
{
    Q_OBJECT
public:
    part(int index, QWidget* parent);
    int index() const { return m_index; }

    std::function<void(int index)> mouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_index;
};

} // namespace projector
