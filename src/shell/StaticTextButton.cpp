/*
 * Turns a plain-text label into a link-like button. Hovering it shows blue underlined text, and
 * leaving it shows plain black text. A press shows red underlined text, and the release shows blue
 * again, then emits Action. Each signal is emitted through platform::runHandler. open() switches
 * the font before it emits Open.
 */
#include "shell/StaticTextButton.h"

#include "shell/Widgets.h"

#include "platform/Errors.h"
#include "platformgui/Fonts.h"

#include <QMouseEvent>

namespace shell {

StaticTextButton::StaticTextButton(const QString& objectName, QWidget* parent) : QLabel(parent)
{
    setObjectName(objectName);
    // Text is shown literally, so markup in it is never interpreted.
    setTextFormat(Qt::PlainText);
    setAcceptDrops(false);
}

void StaticTextButton::open()
{
    QFont f = font();
    f.setFamily(platform::fonts::family(QStringLiteral("geneva")));
    setFont(f);
    platform::runHandler([this] { emit Open(); });
}

void StaticTextButton::setLook(const QColor& colour, bool underline)
{
    widgets::setTextColour(this, colour);
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void StaticTextButton::enterEvent(QEnterEvent*)
{
    setLook(QColor(0, 0, 255), true);
    platform::runHandler([this] { emit MouseEnter(); });
}

void StaticTextButton::leaveEvent(QEvent*)
{
    setLook(QColor(0, 0, 0), false);
    platform::runHandler([this] { emit MouseExit(); });
}

void StaticTextButton::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps the release with this label, wherever the pointer goes.
    event->accept();
    setLook(QColor(255, 0, 0), true);
    platform::runHandler([this] { emit MouseEnter(); });
}

void StaticTextButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    setLook(QColor(0, 0, 255), true);
    platform::runHandler([this] { emit MouseEnter(); });
    // The accepted press keeps the release with this label, so Action is emitted even when the
    // button is let go outside it.
    platform::runHandler([this] { emit Action(); });
}

void StaticTextButton::mouseMoveEvent(QMouseEvent* event)
{
    // Accepting moves keeps them from reaching the parent widget while the button is held.
    event->accept();
}

void StaticTextButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

} // namespace shell
