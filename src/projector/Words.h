#pragma once

#include "shell/SvWindow.h"

#include <QColor>
#include <QPixmap>
#include <QTimer>

namespace projector {
class CrLabel;
}

namespace projector {

// The output window's canvas: it carries the backdrop picture behind the text, scaled to fill the
// canvas without distortion (centred, what overflows cut off), and takes no keyboard focus.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent);
    const QPixmap& backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap& picture); // a null picture shows none

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_backdrop;
};

// The output window shown on the projector's screen: the text of its label over the canvas and
// the window's back colour. It stays in front of other windows and never takes the keyboard focus.
// Every move or resize writes the preferences, which keep its bounds. Dropped onto a screen other
// than the operator's, it sheds its frame and fills that screen; back on the operator's screen it
// has its frame again.
class Words : public shell::SvWindow
{
    Q_OBJECT
public:
    Words();
    // Made visible when it is first made, as its layout says.
    static Words& get();
    static bool exists() { return shell::WindowAccessor<Words>::exists(); }

    Canvas* Canvas1;
    CrLabel* StaticText1;

    // Puts a text on the screen. Everything sent to the output window goes this way, so the window
    // is never changed unseen: hidden by its close box or minimised, it comes back with the text.
    void showText(const QString& text);
    // On show and not minimised.
    void bringBack();

    // How the text looks; the desk's appearance controls set it.
    void setTextSize(int size);            // a size of zero or less shows at the default size
    void setTextFont(const QString& name); // a name of the program's own, or an installed font's
    void setTextColour(const QColor& colour);
    void setTextAlign(Qt::Alignment horizontal);
    void setBackColour(const QColor& colour);
    QColor backColour() const;

    // Its bounds in whole screen points (the area inside the frame).
    int Top() const { return geometry().y(); }
    int Left() const { return geometry().x(); }
    int Width() const { return geometry().width(); }
    int Height() const { return geometry().height(); }
    void setTop(int top);
    void setLeft(int left);
    void setWidth(int width);
    void setHeight(int height);

    // Whether it stands on a projector's screen, without its frame.
    bool onProjectorScreen() const { return m_onProjector; }

    // Where a new window stands, before any bounds are set.
    static QRect firstPlace();
    static constexpr int kDefaultTop = 30;
    static constexpr int kDefaultLeft = 40; // when no screen is known
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 340;
    // How long the window must stand still after a move before it settles on a screen.
    static constexpr int kSettleMs = 400;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void boundsChanged();
    void setBounds(const QRect& bounds);
    void settleOnScreen();
    QRect m_saved;    // the bounds last written or loaded: a move event that changes nothing writes nothing
    QTimer* m_settle; // "settle": from a move or resize until the window has stood still kSettleMs
    bool m_onProjector = false;
};

} // namespace projector
