#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <Qt>
#include <functional>

class QWidget;

// What a person does on a real desktop, for the tests that run on an X server with a window manager
// (tests/scripts/on-desktop.sh): keys and clicks go in through the X server, as from the keyboard and
// the mouse, to whichever window the window manager has given the focus; close boxes go through the
// window manager. Nothing here calls a window's handlers directly.
namespace desktop {

// Whether the tests run on an X server (QT_QPA_PLATFORM=xcb); each test skips itself otherwise.
bool onDesktop();

// Runs events until the condition holds or the time is up (a limit for a hung program, never a
// pause): what a test waits for is always a state.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Presses and releases a key, with the modifiers held around it, as the keyboard does.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Holds a key down a moment longer than a tap, as a person may: until the program has had the
// keyboard's repeats of it, wherever they went; then lets it go. True once the program has had the
// repeats and the release, and its windows have acted on them.
bool holdKey(Qt::Key key);

// Types text as the keyboard does (plain letters, digits, space and the usual punctuation).
void typeText(const QString& text);

// A click of the mouse at a point of the screen; at the middle of a widget.
void clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton);
void clickOn(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton);

// A click on a text field, then what it holds taken over by the typed text (Select All, then typed
// over); true once the field holds just that text.
bool typeInto(QWidget* field, const QString& text);

// Whether a mouse button was let go on the widget, or on one inside it, since this was made: the
// widget has had the whole of a click or a drag.
class ReleaseSeen : public QObject
{
public:
    explicit ReleaseSeen(QWidget* target);
    ~ReleaseSeen() override;
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target;
};

// Presses the mouse button at `from`, moves with it held to `to` and lets go there, as a person
// drags; the moves go on from inside the drag's own event loop. True once `dropped` holds and the
// program has let go of the pointer, so that the next click goes where it is aimed.
bool dragWithMouse(QPoint from, QPoint to, const std::function<bool()>& dropped);

// Asks the window manager to close a window, as a click on its close box does.
void closeByWindowManager(const QWidget* window);

// A window's frame as the window manager drew it, read from the X server (Qt's own idea of it can
// lag behind the window manager on a busy machine); empty when the server does not know the window.
QRect frameOnScreen(const QWidget* window);

// Where a window's inside (its top-left corner, under the frame) stands on the screen, read from the
// X server; the program's own idea of it (mapToGlobal) can lag behind a move the window manager made.
QPoint insideOnScreen(const QWidget* window);

// The window that has the keyboard: the active window as the X server's focus says, or nullptr.
QWidget* windowWithKeyboard();

// A modal window that a key should have closed: when it is still open, a failure, and it is closed
// (a test waiting for it would otherwise wait for ever).
void closeIfStillOpen(QWidget* modal);

// The program's windows on show, by their names, in order.
QStringList windowsOnShow();

// The window on screen with the keyboard, as after a click on its launcher (again, when another
// window took the keyboard back meanwhile); false when the window manager does not give it the
// keyboard in time.
bool inFront(QWidget& window);

// The modal window on show (a message box, a question), once the window manager has given it the
// keyboard; nullptr when none came within the time.
QWidget* waitForModalWithKeyboard(int timeoutMs = 10000);

// Answers the next modal window that takes the keyboard with a key (Return, Escape, ...), from
// inside the event loop that the modal window runs; returns at once. `shown` receives the modal
// window's text when it is a message box, before the key.
void answerNextModal(Qt::Key key, std::function<void(const QString& text)> shown = {});
// The same with any answer a person gives it (a click on one of its buttons, ...). A modal window
// that does not take the keyboard in time is a failure, and is closed.
void answerNextModal(std::function<void(QWidget* modal)> answer,
                     std::function<void(const QString& text)> shown = {});

} // namespace desktop
