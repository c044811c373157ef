#include "OwnDesktop.h"

#include "Desktop.h"
#include "OnScreen.h"

#include <QDir>
#include <QFile>
#include <set>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace desktop {

namespace {

// A window asked about may be gone by then; an error on a connection to a desktop of the test's
// own is no fault of the test, and must not end it as Xlib's default handler would.
std::set<Display*> g_ownConnections;
XErrorHandler g_previousErrorHandler = nullptr;

int ignoreOwnErrors(Display* display, XErrorEvent* error)
{
    if (g_ownConnections.count(display))
        return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

} // namespace

OwnDesktop::OwnDesktop()
{
    // Xvfb writes its display number once it takes clients, on the descriptor named.
    m_server.setStandardErrorFile(m_work.filePath(QStringLiteral("xvfb.log")));
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!waitFor([&] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; }, 20000) ||
        !m_server.canReadLine())
        return;
    m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());

    // openbox runs its start-up command once it manages the screen.
    const QString managing = m_work.filePath(QStringLiteral("wm"));
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setStandardOutputFile(m_work.filePath(QStringLiteral("openbox.log")));
    m_windowManager.setStandardErrorFile(m_work.filePath(QStringLiteral("openbox.log")), QIODevice::Append);
    m_windowManager.start(
        QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + managing});
    if (!waitFor([&] { return QFile::exists(managing) || m_windowManager.state() == QProcess::NotRunning; },
                 20000) ||
        !QFile::exists(managing))
        return;

    Display* x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return;
    if (XErrorHandler previous = XSetErrorHandler(ignoreOwnErrors); previous != ignoreOwnErrors)
        g_previousErrorHandler = previous;
    g_ownConnections.insert(x);
    // The answers to pings come to the root window, for those who watch its structure (Qt 6.4) or
    // that of its children.
    XSelectInput(x, DefaultRootWindow(x), StructureNotifyMask | SubstructureNotifyMask);
    XSync(x, False);
    m_x = x;
}

OwnDesktop::~OwnDesktop()
{
    end();
    for (QProcess* p : {&m_windowManager, &m_server}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }
}

void OwnDesktop::end()
{
    if (!m_x)
        return;
    g_ownConnections.erase(m_x);
    XCloseDisplay(m_x);
    m_x = nullptr;
}

QProcessEnvironment OwnDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

unsigned long OwnDesktop::waitForKeyboardIn(qint64 pid, const QString& title, int timeoutMs)
{
    if (!m_x)
        return 0;
    unsigned long found = 0;
    waitFor(
        [&] {
            const onscreen::KeyboardWindow w = onscreen::windowWithKeyboard(m_x);
            found = w.pid == pid && w.title == title ? w.id : 0;
            return found != 0;
        },
        timeoutMs);
    return found;
}

bool OwnDesktop::clickAt(unsigned long window, QPoint point)
{
    if (!m_x)
        return false;
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), point.x(), point.y(), &x, &y, &child);
    XTestFakeMotionEvent(m_x, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
    XFlush(m_x);
    // The window manager holds a click on a window back while it brings the window to the front
    // (keys typed meanwhile would go ahead of it), and the press holds the pointer until the
    // release: a grab of our own succeeds once both went on to the program.
    const bool passedOn = waitFor([&] {
        if (XGrabPointer(m_x, DefaultRootWindow(m_x), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime) != GrabSuccess)
            return false;
        XUngrabPointer(m_x, CurrentTime);
        XFlush(m_x);
        return true;
    });
    return passedOn && waitUntilHandled(window);
}

void OwnDesktop::typeText(const QString& text)
{
    if (!m_x)
        return;
    const KeyCode shift = XKeysymToKeycode(m_x, XK_Shift_L);
    for (const QChar c : text) {
        // A Latin-1 character's keysym is its code; the keyboard's map says whether Shift makes it.
        const KeySym sym = c == QLatin1Char('\n') ? KeySym(XK_Return) : KeySym(c.unicode());
        const KeyCode code = XKeysymToKeycode(m_x, sym);
        if (code == 0)
            continue;
        const bool shifted = XkbKeycodeToKeysym(m_x, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(m_x, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_x, code, True, CurrentTime);
        XTestFakeKeyEvent(m_x, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(m_x, shift, False, CurrentTime);
    }
    XFlush(m_x);
}

bool OwnDesktop::waitUntilHandled(unsigned long window, int timeoutMs)
{
    return m_x && onscreen::waitUntilHandled(window, m_x, timeoutMs);
}

void OwnDesktop::crash()
{
    end(); // our own connection goes first: Xlib ends a program whose server is gone
    m_server.kill();
    m_server.waitForFinished(10000);
    if (!m_windowManager.waitForFinished(10000))
        m_windowManager.kill();
}

} // namespace desktop
