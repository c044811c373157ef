#pragma once

#include "shell/SvWindow.h"

// The output window shown on the projector's screen. Every move or resize writes the
// preferences, which keep its bounds.
class Words : public SvWindow
{
    Q_OBJECT
public:
    Words();
    // Made visible when it is first made, as its layout says.
    static Words& get();
    static bool exists() { return WindowAccessor<Words>::exists(); }

    // Its bounds in whole screen points (the area inside the frame).
    int Top() const { return geometry().y(); }
    int Left() const { return geometry().x(); }
    int Width() const { return geometry().width(); }
    int Height() const { return geometry().height(); }
    void setTop(int top);
    void setLeft(int left);
    void setWidth(int width);
    void setHeight(int height);

    static constexpr int kDefaultTop = 30;
    static constexpr int kDefaultLeft = 40;
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void boundsChanged();
    void setBounds(const QRect& bounds);
    QRect m_saved; // the bounds last written or loaded: a move event that changes nothing writes nothing
};
