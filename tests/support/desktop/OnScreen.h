#pragma once

#include <QProcess>
#include <QString>

// What the X server shows of any program, this one or another, and the program itself run as a
// person starts it.
namespace onscreen {

// Waits until the window manager has acted on everything this test program has asked of the X
// server so far (windows shown, hidden, activated): it handles what it is sent in order, and is
// sent one more request, whose answer is awaited.
bool windowManagerCaughtUp(int timeoutMs = 10000);

// The title of the window that has the keyboard, and the process it belongs to (0 when unknown).
struct KeyboardWindow
{
    QString title;
    qint64 pid = 0;
};
KeyboardWindow windowWithKeyboard();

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
