#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the X server shows of any program, this one or another, and the program itself run as a
// person starts it.
namespace onscreen {

// The title of the window that has the keyboard, and the process it belongs to (0 when unknown).
struct KeyboardWindow
{
    QString title;
    qint64 pid = 0;
};
KeyboardWindow windowWithKeyboard();

// Every window of a program the X server maps while this lives, seen from outside the programs:
// what a person sees come on screen, even for a moment. The window manager's own (its frames) are
// left out.
class MappedWindows
{
public:
    MappedWindows();
    ~MappedWindows();
    MappedWindows(const MappedWindows&) = delete;
    MappedWindows& operator=(const MappedWindows&) = delete;

    struct Mapped
    {
        unsigned long id = 0; // the X server's
        bool readable = true; // false: gone before it could be looked at
        qint64 pid = 0;
        QString title;
        bool modal = false;
        // Its title, with " (modal)" for a modal window (a message box).
        QString name() const;
    };
    // Those of one process, with those gone before they could be told apart; and their names.
    QList<Mapped> of(qint64 pid);
    QStringList namesOf(qint64 pid);
    // Waits until a window of the process with that name has mapped.
    bool waitForMapped(qint64 pid, const QString& name, int timeoutMs = 20000);

private:
    // The windows mapped so far, in order, with what the server has sent until now.
    const QList<Mapped>& windows();

    struct Connection;
    Connection* m_x;
    QList<Mapped> m_windows;
};

// Brings a window to the front with the keyboard, as a click on it in a task bar does: through
// the window manager, as the person's request.
void activateByWindowManager(unsigned long window);

// The program itself: the program built beside the tests, put into an application folder and
// started from there (the folder a program is started from is the one it uses).
class Program
{
public:
    explicit Program(const QString& folder); // a link to the built program where the disk allows
    ~Program();                              // a program still running is killed

    bool start(); // true once the process runs
    // One of its windows, by title, has the keyboard (now; within the time).
    bool hasKeyboardIn(const QString& windowTitle) const;
    bool waitForKeyboardIn(const QString& windowTitle, int timeoutMs = 20000) const;
    bool endBySignal(); // SIGTERM, as a logout sends it; true when it ended by itself

    QProcess process;

private:
    QString m_program;
};

} // namespace onscreen
