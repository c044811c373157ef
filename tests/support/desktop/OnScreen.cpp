#include "OnScreen.h"

#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <vector>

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

Atom atom(const char* name, Display* d = x())
{
    return XInternAtom(d, name, False);
}

QByteArray property(Window window, Atom name, Atom type, int format, Display* d = x())
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(d, window, name, 0, 4096, False, type, &actualType, &actualFormat, &items, &left,
                           &data) == Success &&
        data && actualFormat == format)
        // Xlib hands 32-bit items over as longs.
        bytes = QByteArray(reinterpret_cast<const char*>(data),
                           qsizetype(items * (format == 32 ? sizeof(long) : size_t(format / 8))));
    if (data)
        XFree(data);
    return bytes;
}

// The items of a 32-bit property.
QList<long> longs(Window window, Atom name, Atom type, Display* d = x())
{
    const QByteArray bytes = property(window, name, type, 32, d);
    QList<long> items(bytes.size() / qsizetype(sizeof(long)));
    if (!items.isEmpty())
        std::memcpy(items.data(), bytes.constData(), size_t(items.size()) * sizeof(long));
    return items;
}

QString titleOf(Window window, Display* d = x())
{
    return QString::fromUtf8(property(window, atom("_NET_WM_NAME", d), atom("UTF8_STRING", d), 8, d));
}

qint64 pidOf(Window window, Display* d = x())
{
    const QList<long> pid = longs(window, atom("_NET_WM_PID", d), XA_CARDINAL, d);
    return pid.isEmpty() ? 0 : pid.first();
}

// A window may be gone by the time it is asked about: the error that brings is no fault of the test.
XErrorHandler g_previousErrorHandler = nullptr;

int ignoreGoneWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

} // namespace

struct MappedWindows::Connection
{
    Display* display = nullptr;
    std::set<Window> frames;    // the window manager's: windows it put a program's window into
    std::vector<Window> mapped; // in order, not yet looked at
};

MappedWindows::MappedWindows() : m_x(new Connection)
{
    if (XErrorHandler previous = XSetErrorHandler(ignoreGoneWindows); previous != ignoreGoneWindows)
        g_previousErrorHandler = previous;
    m_x->display = XOpenDisplay(nullptr);
    if (!m_x->display) {
        ADD_FAILURE() << "cannot open the X display";
        return;
    }
    // Windows made at the top come as CreateNotify; each is then watched for its own MapNotify, and
    // a window put into another (a frame) says so by ReparentNotify.
    XSelectInput(m_x->display, DefaultRootWindow(m_x->display), SubstructureNotifyMask);
    XSync(m_x->display, False);
}

MappedWindows::~MappedWindows()
{
    if (m_x->display)
        XCloseDisplay(m_x->display);
    delete m_x;
}

QString MappedWindows::Mapped::name() const
{
    if (!readable)
        return QStringLiteral("(a window gone before it was seen)");
    return modal ? title + QStringLiteral(" (modal)") : title;
}

const QList<MappedWindows::Mapped>& MappedWindows::windows()
{
    Display* d = m_x->display;
    if (!d)
        return m_windows;
    const Window root = DefaultRootWindow(d);
    XEvent event;
    XSync(d, False); // what the server has done so far is all in the queue
    while (XPending(d)) {
        XNextEvent(d, &event);
        switch (event.type) {
        case CreateNotify:
            if (event.xcreatewindow.parent == root) {
                const Window w = event.xcreatewindow.window;
                XSelectInput(d, w, StructureNotifyMask);
                // Mapped before it was watched: it counts all the same.
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state != IsUnmapped)
                    m_x->mapped.push_back(w);
            }
            break;
        case ReparentNotify:
            if (event.xreparent.parent != root)
                m_x->frames.insert(event.xreparent.parent);
            break;
        case MapNotify:
            // Once, from the window's own events (the root's tell of its children too).
            if (event.xmap.event == event.xmap.window)
                m_x->mapped.push_back(event.xmap.window);
            break;
        default:
            break;
        }
    }
    // Looked at once every event so far is in: a frame may be mapped before it is known as one.
    for (const Window w : m_x->mapped) {
        if (m_x->frames.count(w))
            continue;
        XWindowAttributes attributes{};
        Mapped m;
        m.id = w;
        m.readable = XGetWindowAttributes(d, w, &attributes) != 0;
        if (m.readable) {
            m.pid = pidOf(w, d);
            if (m.pid == 0)
                continue; // no program's: the window manager's own
            m.title = titleOf(w, d);
            m.modal =
                longs(w, atom("_NET_WM_STATE", d), XA_ATOM, d).contains(long(atom("_NET_WM_STATE_MODAL", d)));
        }
        m_windows.append(m);
    }
    m_x->mapped.clear();
    return m_windows;
}

QList<MappedWindows::Mapped> MappedWindows::of(qint64 pid)
{
    QList<Mapped> found;
    for (const Mapped& w : windows())
        if (w.pid == pid || !w.readable)
            found.append(w);
    return found;
}

QStringList MappedWindows::namesOf(qint64 pid)
{
    QStringList names;
    for (const Mapped& w : of(pid))
        names.append(w.name());
    return names;
}

bool MappedWindows::waitForMapped(qint64 pid, const QString& name, int timeoutMs)
{
    return desktop::waitFor([&] { return namesOf(pid).contains(name); }, timeoutMs);
}

void activateByWindowManager(unsigned long window)
{
    Display* d = x();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager or task bar: the person's own choice
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d);
}

KeyboardWindow windowWithKeyboard()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x(), &focus, &revert);
    KeyboardWindow w;
    if (focus == None || focus == PointerRoot)
        return w;
    w.title = titleOf(focus);
    w.pid = pidOf(focus);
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
