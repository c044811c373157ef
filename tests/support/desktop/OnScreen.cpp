#include "OnScreen.h"

#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace onscreen {

namespace {

// A connection of its own to the X server.
Display* x()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

Atom atom(const char* name)
{
    return XInternAtom(x(), name, False);
}

QByteArray property(Window window, Atom name, Atom type, int format)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(x(), window, name, 0, 4096, False, type, &actualType, &actualFormat, &items, &left,
                           &data) == Success &&
        data && actualFormat == format)
        // Xlib hands 32-bit items over as longs.
        bytes = QByteArray(reinterpret_cast<const char*>(data),
                           qsizetype(items * (format == 32 ? sizeof(long) : size_t(format / 8))));
    if (data)
        XFree(data);
    return bytes;
}

} // namespace

bool windowManagerCaughtUp(int timeoutMs)
{
    // What this program's windows asked goes out first.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        XFlush(x11->display());
    Display* d = x();
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(d);
    const bool answered = desktop::waitFor(
        [&] {
            XEvent event;
            while (XCheckTypedWindowEvent(d, probe, PropertyNotify, &event))
                if (event.xproperty.atom == atom("_NET_FRAME_EXTENTS"))
                    return true;
            return false;
        },
        timeoutMs);
    XDestroyWindow(d, probe);
    XFlush(d);
    return answered;
}

KeyboardWindow windowWithKeyboard()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x(), &focus, &revert);
    KeyboardWindow w;
    if (focus == None || focus == PointerRoot)
        return w;
    w.title = QString::fromUtf8(property(focus, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8));
    const QByteArray pid = property(focus, atom("_NET_WM_PID"), XA_CARDINAL, 32);
    if (pid.size() >= qsizetype(sizeof(long)))
        w.pid = *reinterpret_cast<const long*>(pid.constData());
    return w;
}

Program::Program(const QString& folder) : m_program(QDir(folder).filePath(QStringLiteral("Selvane")))
{
    // The program is built beside the test programs.
    const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Selvane"));
    if (QFile::exists(m_program))
        return; // a second copy in the same folder
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(m_program).constData()) != 0) {
        EXPECT_TRUE(QFile::copy(built, m_program)) << "no program at " << built.toStdString();
    }
}

Program::~Program()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(30000);
    }
}

bool Program::start()
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(m_program, {});
    return process.waitForStarted(10000);
}

bool Program::hasKeyboardIn(const QString& windowTitle) const
{
    const KeyboardWindow w = windowWithKeyboard();
    return w.pid == process.processId() && w.title == windowTitle;
}

bool Program::waitForKeyboardIn(const QString& windowTitle, int timeoutMs) const
{
    return desktop::waitFor([&] { return hasKeyboardIn(windowTitle); }, timeoutMs);
}

bool Program::endBySignal()
{
    ::kill(pid_t(process.processId()), SIGTERM);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
}

} // namespace onscreen
