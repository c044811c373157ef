#include "Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>
#include <utility>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// X11 names its key events as Qt does; here the names are Qt's.
#undef KeyPress
#undef KeyRelease

namespace desktop {

namespace {

// A connection of our own to the X server: what it sends arrives as from the devices.
Display* x()
{
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        ADD_FAILURE() << "cannot open the X display";
    return display;
}

KeySym keySymFor(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_PageUp:
        return XK_Page_Up;
    case Qt::Key_PageDown:
        return XK_Page_Down;
    default:
        ADD_FAILURE() << "no X key for Qt key " << key;
        return NoSymbol;
    }
}

void sendKeySym(KeySym sym, bool press)
{
    const KeyCode code = XKeysymToKeycode(x(), sym);
    if (code == 0) {
        ADD_FAILURE() << "the X keyboard has no key for keysym " << sym;
        return;
    }
    // A person presses a key again some time after letting it go, never in the same millisecond. The
    // X server stamps its events to the millisecond, and a release and a press of one key at one time
    // are what the keyboard's repeat sends: a key pressed again is sent once the server's clock has
    // moved on from its release.
    static KeyCode lastLetGo = 0;
    if (press && code == lastLetGo) {
        XSync(x(), False); // the release has its time
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    lastLetGo = press ? 0 : code;
    XTestFakeKeyEvent(x(), code, press ? True : False, CurrentTime);
}

void withModifiers(Qt::KeyboardModifiers modifiers, const std::function<void()>& inner)
{
    std::vector<KeySym> held;
    if (modifiers & Qt::ControlModifier)
        held.push_back(XK_Control_L);
    if (modifiers & Qt::ShiftModifier)
        held.push_back(XK_Shift_L);
    if (modifiers & Qt::AltModifier)
        held.push_back(XK_Alt_L);
    for (KeySym k : held)
        sendKeySym(k, true);
    inner();
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        sendKeySym(*it, false);
    XFlush(x());
}

QWidget* widgetForX(Window window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && Window(w->winId()) == window)
            return w;
    return nullptr;
}

// A click on a widget, once the widget has had it. The window manager may hold a click on a window
// back while it brings the window to the front, and keys pressed meanwhile go ahead of it.
bool clickSeenBy(QWidget* widget)
{
    ReleaseSeen watch(widget);
    clickOn(widget);
    return waitFor([&] { return watch.seen; });
}

} // namespace

ReleaseSeen::ReleaseSeen(QWidget* target) : m_target(target)
{
    qApp->installEventFilter(this);
}

ReleaseSeen::~ReleaseSeen()
{
    qApp->removeEventFilter(this);
}

bool ReleaseSeen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* w = qobject_cast<QWidget*>(watched); w && (w == m_target || m_target->isAncestorOf(w)))
            seen = true;
    return false;
}

bool onDesktop()
{
    return QApplication::platformName() == QLatin1String("xcb");
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const KeySym sym = keySymFor(key);
    withModifiers(modifiers, [&] {
        sendKeySym(sym, true);
        sendKeySym(sym, false);
    });
}

namespace {
// The presses of a key, as the program has them, each once however far it goes: the first, and the
// keyboard's repeats of it while it is held, whether Qt marks them as repeats or not. Seen first of
// every filter, before the program's own take them.
class PressesSeen : public QObject
{
public:
    explicit PressesSeen(Qt::Key key) : m_key(key) { qApp->installEventFilter(this); }
    ~PressesSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous())
            if (const auto* key = static_cast<QKeyEvent*>(event); key->key() == m_key)
                times.insert(key->timestamp());
        return false;
    }
    std::set<quint64> times;

private:
    Qt::Key m_key;
};

// A change of a property of a window of the program's, which the X server tells it after every
// event it had for it before.
class MarkSeen : public QAbstractNativeEventFilter
{
public:
    MarkSeen(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom)
    {
        qApp->installNativeEventFilter(this);
    }
    ~MarkSeen() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            seen = seen || (change->window == m_window && change->atom == m_atom);
        }
        return false;
    }
    bool seen = false;

private:
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

// Once the program has had every event that the X server had for it when this was called (keys
// sent, their repeats), and has handed them on to its windows.
bool everythingSentHasArrived()
{
    static QWidget* const marked = [] {
        auto* w = new QWidget; // never shown: its window only takes the mark
        w->winId();
        return w;
    }();
    const Window window = Window(marked->winId());
    const Atom atom = XInternAtom(x(), "_SELVANE_TEST_MARK", False);
    const MarkSeen mark{xcb_window_t(window), xcb_atom_t(atom)};
    static long serial = 0;
    ++serial;
    XChangeProperty(x(), window, atom, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&serial), 1);
    XFlush(x());
    if (!waitFor([&] { return mark.seen; }))
        return false;
    QCoreApplication::processEvents(); // what came before the mark goes to the windows
    return true;
}
} // namespace

bool holdKey(Qt::Key key)
{
    const KeySym sym = keySymFor(key);
    const PressesSeen presses(key);
    sendKeySym(sym, true);
    XFlush(x());
    // The press and a few repeats, so that the window in front once the press has acted has had its
    // share.
    const bool repeated = waitFor([&] { return presses.times.size() >= 4; });
    sendKeySym(sym, false);
    XFlush(x());
    return everythingSentHasArrived() && repeated;
}

void typeText(const QString& text)
{
    for (const QChar c : text) {
        // A Latin-1 character's keysym is its code; the keyboard's map says whether Shift makes it.
        const KeySym sym = c == QLatin1Char('\n') ? KeySym(XK_Return) : KeySym(c.unicode());
        const KeyCode code = XKeysymToKeycode(x(), sym);
        if (code == 0) {
            ADD_FAILURE() << "the X keyboard cannot type " << QString(c).toStdString();
            continue;
        }
        const bool shifted = XkbKeycodeToKeysym(x(), code, 0, 0) != sym;
        withModifiers(shifted ? Qt::ShiftModifier : Qt::NoModifier, [&] {
            XTestFakeKeyEvent(x(), code, True, CurrentTime);
            XTestFakeKeyEvent(x(), code, False, CurrentTime);
        });
    }
}

void clickAt(QPoint global, Qt::MouseButton button)
{
    const unsigned int xButton = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    XTestFakeMotionEvent(x(), -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(x(), xButton, True, CurrentTime);
    XTestFakeButtonEvent(x(), xButton, False, CurrentTime);
    XFlush(x());
}

void clickOn(const QWidget* widget, Qt::MouseButton button)
{
    clickAt(widget->mapToGlobal(widget->rect().center()), button);
}

bool typeInto(QWidget* field, const QString& text)
{
    const auto* line = qobject_cast<QLineEdit*>(field);
    const auto* box = qobject_cast<QPlainTextEdit*>(field);
    if (!line && !box) {
        ADD_FAILURE() << field->objectName().toStdString() << " is no text field";
        return false;
    }
    const auto holds = [&] { return line ? line->text() : box->toPlainText(); };
    if (!clickSeenBy(field) || !waitFor([&] { return field->hasFocus(); })) {
        ADD_FAILURE() << "a click did not give " << field->objectName().toStdString() << " the keyboard";
        return false;
    }
    // Select All, which every window offers on Ctrl+A, the field's own or its Edit menu's.
    const auto allSelected = [&] {
        return line ? line->selectedText() == line->text()
                    : box->textCursor().selectedText().size() == box->document()->characterCount() - 1;
    };
    if (!holds().isEmpty()) {
        pressKey(Qt::Key_A, Qt::ControlModifier);
        if (!waitFor(allSelected)) {
            ADD_FAILURE() << "Select All did not select what " << field->objectName().toStdString()
                          << " holds";
            return false;
        }
    }
    typeText(text);
    if (waitFor([&] { return holds() == text; }))
        return true;
    ADD_FAILURE() << field->objectName().toStdString() << " holds " << holds().toStdString() << ", not "
                  << text.toStdString();
    return false;
}

bool dragWithMouse(QPoint from, QPoint to, const std::function<bool()>& dropped)
{
    XTestFakeMotionEvent(x(), -1, from.x(), from.y(), CurrentTime);
    XTestFakeButtonEvent(x(), 1, True, CurrentTime);
    XFlush(x());
    // The drag begins once the pointer has left the press's neighbourhood; from then on the
    // drag's own event loop runs, in which these steps go on.
    const int away = QApplication::startDragDistance() + 5;
    const QList<QPoint> path = {from + QPoint(0, away / 2), from + QPoint(0, away), to, to + QPoint(1, 0),
                                to};
    auto* step = new QTimer(qApp);
    auto next = std::make_shared<qsizetype>(0);
    QObject::connect(step, &QTimer::timeout, step, [step, next, path] {
        if (*next < path.size()) {
            const QPoint at = path.at((*next)++);
            XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
        } else {
            XTestFakeButtonEvent(x(), 1, False, CurrentTime);
            step->stop();
            step->deleteLater();
        }
        XFlush(x());
    });
    step->start(50);
    if (!waitFor(dropped))
        return false;
    // A drag holds the pointer until it has ended; a grab of our own succeeds only once it is free.
    return waitFor([] {
        if (XGrabPointer(x(), DefaultRootWindow(x()), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime) != GrabSuccess)
            return false;
        XUngrabPointer(x(), CurrentTime);
        XFlush(x());
        return true;
    });
}

void closeByWindowManager(const QWidget* window)
{
    Display* d = x();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window->window()->winId());
    event.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager or a tool acting for the person
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d);
}

QRect frameOnScreen(const QWidget* window)
{
    Display* d = x();
    const Window root = DefaultRootWindow(d);
    // The window manager's frame is the window's ancestor that is a child of the root window.
    Window top = Window(window->window()->winId());
    for (;;) {
        Window rootOfTree = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, top, &rootOfTree, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    Window rootOfTree = 0, child = 0;
    int x0 = 0, y0 = 0, left = 0, topEdge = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, top, &rootOfTree, &x0, &y0, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(d, top, root, 0, 0, &left, &topEdge, &child))
        return {};
    return QRect(left, topEdge, int(width), int(height));
}

QPoint insideOnScreen(const QWidget* window)
{
    Window child = 0;
    int left = 0, top = 0;
    if (!XTranslateCoordinates(x(), Window(window->window()->winId()), DefaultRootWindow(x()), 0, 0, &left,
                               &top, &child))
        return {};
    return {left, top};
}

QWidget* windowWithKeyboard()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x(), &focus, &revert);
    if (QWidget* w = widgetForX(focus))
        return w;
    return nullptr;
}

void closeIfStillOpen(QWidget* modal)
{
    if (!modal->isVisible())
        return;
    ADD_FAILURE() << "the key did not close " << modal->metaObject()->className();
    modal->close();
}

QStringList windowsOnShow()
{
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names.append(w->objectName());
    names.sort();
    return names;
}

bool inFront(QWidget& window)
{
    window.show();
    window.raise();
    const auto hasKeyboard = [&] { return window.isActiveWindow() && windowWithKeyboard() == &window; };
    // A window that came on screen just before, of this program or another, can still be asking
    // for the keyboard, and the window manager grants it after this window had it: this window
    // then asks again, as a person clicks its launcher again.
    QElapsedTimer waited;
    waited.start();
    do {
        window.activateWindow();
        if (waitFor(hasKeyboard, 2000))
            return true;
    } while (waited.elapsed() < 10000);
    return false;
}

QWidget* waitForModalWithKeyboard(int timeoutMs)
{
    QWidget* modal = nullptr;
    waitFor(
        [&] {
            modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() && windowWithKeyboard() == modal;
        },
        timeoutMs);
    return modal && windowWithKeyboard() == modal ? modal : nullptr;
}

void answerNextModal(std::function<void(QWidget* modal)> answer,
                     std::function<void(const QString& text)> shown)
{
    auto* poll = new QTimer(qApp);
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, started, answer, shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && windowWithKeyboard() == modal) {
            poll->stop();
            if (shown)
                if (const auto* box = qobject_cast<QMessageBox*>(modal))
                    shown(box->text());
            answer(modal);
        } else if (started->elapsed() > 15000) {
            poll->stop();
            ADD_FAILURE() << "no modal window took the keyboard";
            if (modal)
                QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
        }
        if (!poll->isActive()) {
            delete started;
            poll->deleteLater();
        }
    });
    poll->start(20);
}

void answerNextModal(Qt::Key key, std::function<void(const QString& text)> shown)
{
    answerNextModal([key](QWidget*) { pressKey(key); }, std::move(shown));
}

} // namespace desktop
