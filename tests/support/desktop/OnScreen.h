#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

struct _XDisplay;

// What the X server shows of any program, this one or another, and the program itself run as a
// person starts it.
namespace onscreen {

// The window that has the keyboard (its X id, 0 when none), its title, and the process it belongs
// to (0 when unknown); on the test's own display, or on `display` when one is given.
struct KeyboardWindow
{
    unsigned long id = 0;
    QString title;
    qint64 pid = 0;
};
KeyboardWindow windowWithKeyboard(_XDisplay* display = nullptr);

// Where an X window's inside (under the frame) stands on the screen.
QRect insideOnScreen(unsigned long window);

// True once the program that owns the window has handled every event the X server sent it before
// (keys typed, clicks): it answers a ping of the window manager's protocol only after them, and hands
// the events it read before one ping to its windows before it reads the next. On the test's own
// display, or on `display` when one is given.
bool waitUntilHandled(unsigned long window, _XDisplay* display = nullptr, int timeoutMs = 20000);

// The window an X window belongs to and opens over (its WM_TRANSIENT_FOR), as the window manager
// reads it; 0 when it names none, or the window is gone.
unsigned long transientFor(unsigned long window);

// Every window a program maps while this lives, as the X server itself records it (its RECORD
// extension) from before the program starts: the requests that make, name and map windows, so a
// window on screen for a moment is known by its title and its process even after it is gone. The
// window manager's own (its frames) are left out.
class MappedWindows
{
public:
    MappedWindows(); // records from its return on
    ~MappedWindows();
    MappedWindows(const MappedWindows&) = delete;
    MappedWindows& operator=(const MappedWindows&) = delete;

    struct Mapped
    {
        unsigned long id = 0; // the X server's
        qint64 pid = 0;
        QString title;
        bool modal = false;
        // Its title, with " (modal)" for a modal window (a message box).
        QString name() const;
    };
    // Those of one process, in the order they were mapped (a window mapped again counts again); and
    // their names.
    QList<Mapped> of(qint64 pid);
    QStringList namesOf(qint64 pid);
    // Waits until a window of the process with that name has mapped.
    bool waitForMapped(qint64 pid, const QString& name, int timeoutMs = 20000);

private:
    // The windows mapped so far, with everything the server had done when this was called.
    QList<Mapped> windows();

    struct Recording;
    std::unique_ptr<Recording> m_x;
};

// Brings a window to the front with the keyboard, as a click on it in a task bar does: through
// the window manager, as the person's request.
void activateByWindowManager(unsigned long window);

// Puts a window into the task bar, as its minimise button does: through the window manager. True
// once the window manager has.
bool minimiseByWindowManager(unsigned long window);

// True once the process has ended, however that came about: also when Qt saw it end already, while
// the test waited for something else (waitForFinished then says false at once), or it never ran.
bool hasEnded(QProcess& process, int timeoutMs = 30000);

// The program itself: the program built beside the tests, put into an application folder and
// started from there (the folder a program is started from is the one it uses). SELVANE_PROGRAM,
// when set, names another build of it (the release program, for long runs of the races).
class Program
{
public:
    explicit Program(const QString& folder); // a link to the built program where the disk allows
    ~Program();                              // a program still running is killed

    bool start(); // true once the process runs
    // Its process id from the start on: Qt forgets it once it has seen the process end.
    qint64 pid() const { return m_pid; }
    bool hasEnded(int timeoutMs = 30000) { return onscreen::hasEnded(process, timeoutMs); }
    // One of its windows, by title, has the keyboard (now; within the time).
    bool hasKeyboardIn(const QString& windowTitle) const;
    bool waitForKeyboardIn(const QString& windowTitle, int timeoutMs = 20000) const;
    // SIGTERM, as a logout sends it; true when it ended by itself then (false when it had already
    // ended, or was never started: there is no process to send it to).
    bool endBySignal();

    QProcess process;

private:
    QString m_program;
    qint64 m_pid = 0;
};

} // namespace onscreen
