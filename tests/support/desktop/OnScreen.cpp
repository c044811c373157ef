#include "OnScreen.h"

#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

namespace onscreen {

namespace {

// A window may be gone by the time it is asked about: the error that brings is no fault of the test.
XErrorHandler g_previousErrorHandler = nullptr;

int ignoreGoneWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// A connection of its own to the X server, which asks about windows that may be gone.
Display* x()
{
    static Display* display = [] {
        if (XErrorHandler previous = XSetErrorHandler(ignoreGoneWindows); previous != ignoreGoneWindows)
            g_previousErrorHandler = previous;
        return XOpenDisplay(nullptr);
    }();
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

// The fields of a recorded request, in the byte order of the program that sent it.
class Request
{
public:
    explicit Request(const XRecordInterceptData& d)
        : m_bytes(d.data), m_size(size_t(d.data_len) * 4), m_swapped(d.client_swapped)
    {
        // A big request (its 16-bit length 0) carries a 32-bit length before its fields.
        m_fields = m_size >= 8 && card16(2) == 0 ? 8 : 4;
    }
    bool has(size_t bytes) const { return m_size >= m_fields + bytes; }
    int opcode() const { return m_size ? m_bytes[0] : -1; }
    int second() const { return m_size > 1 ? m_bytes[1] : 0; } // the byte beside the opcode
    // The 32-bit field at that offset after the request's length.
    quint32 field(size_t offset) const { return card32(m_fields + offset); }
    // The bytes at that offset after the request's length, as many as there are of them.
    QByteArray bytes(size_t offset, size_t count) const
    {
        const size_t from = std::min(m_fields + offset, m_size);
        return QByteArray(reinterpret_cast<const char*>(m_bytes + from),
                          qsizetype(std::min(count, m_size - from)));
    }
    // Item i of a list of 32-bit items the request carries.
    quint32 item32(const QByteArray& items, qsizetype i) const
    {
        quint32 value = 0;
        std::memcpy(&value, items.constData() + i * 4, 4);
        return m_swapped ? qbswap(value) : value;
    }

private:
    quint16 card16(size_t at) const
    {
        quint16 value = 0;
        if (at + 2 <= m_size)
            std::memcpy(&value, m_bytes + at, 2);
        return m_swapped ? qbswap(value) : value;
    }
    quint32 card32(size_t at) const
    {
        quint32 value = 0;
        if (at + 4 <= m_size)
            std::memcpy(&value, m_bytes + at, 4);
        return m_swapped ? qbswap(value) : value;
    }

    const unsigned char* m_bytes;
    size_t m_size;
    bool m_swapped;
    size_t m_fields = 4;
};

} // namespace

// Two connections: one asks (the recording context, the marks that say how far the record has come),
// the other receives what the server records of every client. Nothing is asked of a window after the
// fact: its owner, title, process and modality are taken from the requests themselves.
struct MappedWindows::Recording
{
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    bool started = false;
    Window root = None;
    Window markWindow = None;
    unsigned long marksSent = 0;
    unsigned long marksSeen = 0;
    Atom mark = None, netWmName = None, netWmPid = None, netWmState = None, netWmStateModal = None;

    struct Properties
    {
        QByteArray netName; // _NET_WM_NAME, UTF-8
        QByteArray name;    // WM_NAME, Latin-1
        qint64 pid = 0;
        bool modal = false;
    };
    struct WindowState
    {
        XID creator = 0; // the client that made it
        bool topLevel = false;
        bool shown = false;
        qsizetype showing = -1; // its entry while it is mapped
        Properties properties;
    };
    struct Showing
    {
        Window window = None;
        XID creator = 0;
        Properties properties;
    };
    std::map<Window, WindowState> windows;
    std::map<XID, qint64> clientPids; // a client's process, from any window it named it on
    std::set<Window> frames;          // windows the window manager put another client's window into
    std::vector<Showing> shown;       // every time a top-level window was mapped, in order

    static void intercepted(XPointer closure, XRecordInterceptData* d)
    {
        auto* self = reinterpret_cast<Recording*>(closure);
        if (d->category == XRecordStartOfData)
            self->started = true;
        else if (d->category == XRecordFromClient)
            self->take(*d);
        XRecordFreeData(d);
    }

    void take(const XRecordInterceptData& d)
    {
        const Request r(d);
        if (!r.has(4))
            return;
        const Window w = r.field(0);
        switch (r.opcode()) {
        case X_CreateWindow:
            if (r.has(8)) {
                WindowState made;
                made.creator = d.id_base;
                made.topLevel = r.field(4) == root;
                windows[w] = made;
            }
            break;
        case X_ReparentWindow:
            if (r.has(8))
                reparented(d.id_base, w, r.field(4));
            break;
        case X_MapWindow:
            if (ownedBy(d.id_base, w))
                map(w);
            break;
        case X_MapSubwindows:
            if (w == root)
                for (auto& [child, state] : windows)
                    if (state.topLevel)
                        map(child);
            break;
        case X_UnmapWindow:
        case X_DestroyWindow:
            if (r.opcode() == X_DestroyWindow || ownedBy(d.id_base, w))
                if (auto it = windows.find(w); it != windows.end()) {
                    it->second.shown = false;
                    it->second.showing = -1;
                }
            if (r.opcode() == X_DestroyWindow)
                windows.erase(w);
            break;
        case X_ChangeProperty:
            if (r.has(20))
                changed(d.id_base, w, Atom(r.field(4)), r.second(), r.field(12) & 0xff, r);
            break;
        case X_DeleteProperty:
            if (r.has(8))
                deleted(w, Atom(r.field(4)));
            break;
        default:
            break;
        }
    }

    void reparented(XID client, Window w, Window parent)
    {
        auto it = windows.find(w);
        if (it == windows.end())
            return;
        if (client == it->second.creator)
            it->second.topLevel = parent == root;
        else if (parent != root)
            frames.insert(parent); // the window manager framing a program's window
    }

    // A showing is the program's own: it begins when the program maps its window and ends when the
    // program unmaps it (or the window goes). The window manager maps the window in answer, even
    // when the program has taken it back meanwhile: that is no second showing.
    bool ownedBy(XID client, Window w) const
    {
        const auto it = windows.find(w);
        return it != windows.end() && it->second.creator == client;
    }

    void map(Window w)
    {
        auto it = windows.find(w);
        if (it == windows.end() || !it->second.topLevel || it->second.shown)
            return;
        it->second.shown = true;
        it->second.showing = qsizetype(shown.size());
        shown.push_back(Showing{w, it->second.creator, it->second.properties});
    }

    void changed(XID client, Window w, Atom property, int mode, quint32 format, const Request& r)
    {
        const size_t count = size_t(r.field(16)) * (format / 8);
        const QByteArray value = r.bytes(20, count);
        if (w == markWindow && property == mark && format == 32 && value.size() == 4) {
            marksSeen = r.item32(value, 0);
            return;
        }
        auto it = windows.find(w);
        if (it == windows.end())
            return;
        Properties& p = it->second.properties;
        const auto apply = [&](QByteArray& bytes) {
            if (mode == PropModeReplace)
                bytes = value;
            else if (mode == PropModePrepend)
                bytes.prepend(value);
            else
                bytes.append(value);
        };
        if (property == netWmName && format == 8)
            apply(p.netName);
        else if (property == XA_WM_NAME && format == 8)
            apply(p.name);
        else if (property == netWmPid && format == 32 && value.size() >= 4) {
            p.pid = r.item32(value, 0);
            clientPids[client] = p.pid;
        } else if (property == netWmState && format == 32) {
            // Qt sets the state of a window about to be mapped in whole, before it maps it.
            bool modal = false;
            for (qsizetype i = 0; i < value.size() / 4; ++i)
                modal = modal || r.item32(value, i) == netWmStateModal;
            p.modal = mode == PropModeReplace ? modal : p.modal || modal;
        } else
            return;
        refresh(it->second);
    }

    void deleted(Window w, Atom property)
    {
        auto it = windows.find(w);
        if (it == windows.end())
            return;
        Properties& p = it->second.properties;
        if (property == netWmName)
            p.netName.clear();
        else if (property == XA_WM_NAME)
            p.name.clear();
        else if (property == netWmState)
            p.modal = false;
        else
            return;
        refresh(it->second);
    }

    // A window named or made modal while on screen is seen so.
    void refresh(const WindowState& state)
    {
        if (state.showing >= 0)
            shown[size_t(state.showing)].properties = state.properties;
    }

    // Reads what the server recorded until the mark now sent comes back: then everything the server
    // did before this call is in. False when the record stops coming.
    bool catchUp(int timeoutMs = 10000)
    {
        const unsigned long sent = ++marksSent;
        const long item = long(sent);
        XChangeProperty(control, markWindow, mark, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&item), 1);
        // The server sends what it recorded only when it sends a client anything: the reply to this
        // round trip makes it send the mark too, even when nothing else happens on the display.
        XSync(control, False);
        return readUntil([&] { return marksSeen >= sent; }, timeoutMs);
    }

    bool readUntil(const std::function<bool()>& done, int timeoutMs)
    {
        return desktop::waitFor(
            [&] {
                XRecordProcessReplies(data);
                return done();
            },
            timeoutMs);
    }
};

MappedWindows::MappedWindows() : m_x(std::make_unique<Recording>())
{
    Recording& r = *m_x;
    r.control = XOpenDisplay(nullptr);
    r.data = XOpenDisplay(nullptr);
    if (!r.control || !r.data) {
        ADD_FAILURE() << "cannot open the X display";
        return;
    }
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(r.control, &major, &minor)) {
        ADD_FAILURE() << "the X server offers no RECORD extension";
        return;
    }
    r.root = DefaultRootWindow(r.control);
    r.mark = atom("_SELVANE_RECORDED_MARK", r.control);
    r.netWmName = atom("_NET_WM_NAME", r.control);
    r.netWmPid = atom("_NET_WM_PID", r.control);
    r.netWmState = atom("_NET_WM_STATE", r.control);
    r.netWmStateModal = atom("_NET_WM_STATE_MODAL", r.control);
    r.markWindow = XCreateSimpleWindow(r.control, r.root, 0, 0, 1, 1, 0, 0, 0);

    // The requests that make, frame, map, unmap and name windows, of every client now and to come.
    const std::pair<int, int> requests[] = {{X_CreateWindow, X_CreateWindow},
                                            {X_DestroyWindow, X_DestroyWindow},
                                            {X_ReparentWindow, X_UnmapWindow},
                                            {X_ChangeProperty, X_DeleteProperty}};
    std::vector<XRecordRange*> ranges;
    for (const auto& [first, last] : requests) {
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = (unsigned char)(first);
        range->core_requests.last = (unsigned char)(last);
        ranges.push_back(range);
    }
    XRecordClientSpec clients = XRecordAllClients;
    r.context = XRecordCreateContext(r.control, 0, &clients, 1, ranges.data(), int(ranges.size()));
    for (XRecordRange* range : ranges)
        XFree(range);
    XSync(r.control, False);
    // Recording has begun once the server says the data starts; only then may the program start.
    if (!r.context ||
        !XRecordEnableContextAsync(r.data, r.context, &Recording::intercepted,
                                   reinterpret_cast<XPointer>(&r)) ||
        !r.readUntil([&] { return r.started; }, 10000))
        ADD_FAILURE() << "the X server does not record";
}

MappedWindows::~MappedWindows()
{
    Recording& r = *m_x;
    if (r.control && r.context) {
        XRecordDisableContext(r.control, r.context);
        XRecordFreeContext(r.control, r.context);
        XSync(r.control, False);
    }
    if (r.data)
        XCloseDisplay(r.data);
    if (r.control)
        XCloseDisplay(r.control);
}

QString MappedWindows::Mapped::name() const
{
    return modal ? title + QStringLiteral(" (modal)") : title;
}

QList<MappedWindows::Mapped> MappedWindows::windows()
{
    Recording& r = *m_x;
    QList<Mapped> found;
    if (!r.started)
        return found;
    if (!r.catchUp()) {
        ADD_FAILURE() << "the X server stopped sending what it records";
        r.started = false; // told once; what came before is still given
    }
    for (const Recording::Showing& s : r.shown) {
        // The window manager's frames are known as such once it has put a window into them.
        if (r.frames.count(s.window))
            continue;
        Mapped m;
        m.id = s.window;
        m.pid = s.properties.pid;
        if (m.pid == 0)
            if (auto client = r.clientPids.find(s.creator); client != r.clientPids.end())
                m.pid = client->second;
        m.title = s.properties.netName.isNull() ? QString::fromLatin1(s.properties.name)
                                                : QString::fromUtf8(s.properties.netName);
        m.modal = s.properties.modal;
        found.append(m);
    }
    return found;
}

QList<MappedWindows::Mapped> MappedWindows::of(qint64 pid)
{
    QList<Mapped> found;
    for (const Mapped& w : windows())
        if (w.pid == pid)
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

bool minimiseByWindowManager(unsigned long window)
{
    Display* d = x();
    XIconifyWindow(d, Window(window), DefaultScreen(d));
    XFlush(d);
    // The window manager says so in the window's state, as the X conventions have it.
    return desktop::waitFor([&] {
        const QList<long> state = longs(Window(window), atom("WM_STATE"), atom("WM_STATE"));
        return !state.isEmpty() && state.first() == IconicState;
    });
}

KeyboardWindow windowWithKeyboard(Display* display)
{
    Display* const d = display ? display : x();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    KeyboardWindow w;
    if (focus == None || focus == PointerRoot)
        return w;
    w.id = focus;
    w.title = titleOf(focus, d);
    w.pid = pidOf(focus, d);
    return w;
}

bool waitUntilHandled(unsigned long window, Display* display, int timeoutMs)
{
    // The answer goes to the root window, to those that listen for the root window's own changes:
    // on the test's display, a connection of its own that does.
    static Display* const listening = [] {
        Display* d = XOpenDisplay(nullptr);
        if (d)
            XSelectInput(d, DefaultRootWindow(d), StructureNotifyMask);
        return d;
    }();
    Display* const d = display ? display : listening;
    if (!d)
        return false;
    static long pings = 0;
    const Atom ping = atom("_NET_WM_PING", d);
    const auto answered = [&] {
        const long serial = ++pings;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS", d);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = serial; // in the place of the time, which the answer gives back
        event.xclient.data.l[2] = long(window);
        XSendEvent(d, window, False, NoEventMask, &event);
        XFlush(d);
        return desktop::waitFor(
            [&] {
                while (XPending(d)) {
                    XEvent answer;
                    XNextEvent(d, &answer);
                    if (answer.type == ClientMessage && answer.xclient.data.l[0] == long(ping) &&
                        answer.xclient.data.l[1] == serial && answer.xclient.data.l[2] == long(window))
                        return true;
                }
                return false;
            },
            timeoutMs);
    };
    return answered() && answered();
}

QRect insideOnScreen(unsigned long window)
{
    Display* d = x();
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XGetWindowAttributes(d, Window(window), &attributes) ||
        !XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return {};
    return {x, y, attributes.width, attributes.height};
}

unsigned long transientFor(unsigned long window)
{
    Window owner = None;
    return XGetTransientForHint(x(), Window(window), &owner) ? owner : 0;
}

bool hasEnded(QProcess& process, int timeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs) ||
           process.state() == QProcess::NotRunning;
}

Program::Program(const QString& folder) : m_program(QDir(folder).filePath(QStringLiteral("Selvane")))
{
    // The program is built beside the test programs.
    const QString another = qEnvironmentVariable("SELVANE_PROGRAM");
    const QString built =
        !another.isEmpty() ? another
                           : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Selvane"));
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
    const bool started = process.waitForStarted(10000);
    m_pid = process.processId();
    return started;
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
    // A process Qt saw end has no id: a signal to process 0 would go to the tests themselves.
    const qint64 pid = process.processId();
    if (pid <= 0)
        return false;
    ::kill(pid_t(pid), SIGTERM);
    return hasEnded() && process.exitStatus() == QProcess::NormalExit;
}

} // namespace onscreen
