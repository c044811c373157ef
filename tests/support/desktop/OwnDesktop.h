#pragma once

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

struct _XDisplay;

namespace desktop {

// An X server with the openbox window manager of a test's own, beside the one the test runs on
// (tests/scripts/on-desktop.sh's): a program started on it loses its display when the test ends
// the server, as a crashed X server or a dropped remote display takes it away, and the test lives
// on. What a person does there goes in through the server (XTest); what it shows is read from
// outside the programs.
class OwnDesktop
{
public:
    OwnDesktop(); // ready() says whether the server and the window manager came up
    ~OwnDesktop();
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

    bool ready() const { return m_x != nullptr; }
    // The test's own environment with DISPLAY naming this server, for a program started on it.
    QProcessEnvironment environment() const;

    // The window of the process, with that title, once it has the keyboard; 0 when none had it in
    // time.
    unsigned long waitForKeyboardIn(qint64 pid, const QString& title, int timeoutMs = 20000);
    // A click of the left mouse button at a point of a window, in the window's own coordinates;
    // true once the program that owns the window has handled it.
    bool clickAt(unsigned long window, QPoint point);
    // Types plain text as the keyboard does; a line break is the Return key.
    void typeText(const QString& text);
    // True once the program that owns the window has handled every event the server sent it
    // before: it answers a ping of the window manager's protocol only after them.
    bool waitUntilHandled(unsigned long window, int timeoutMs = 20000);
    // Ends the server at once, as a crash does; the window manager and every program's connection
    // to the server go with it.
    void crash();

private:
    void end();

    QTemporaryDir m_work;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    _XDisplay* m_x = nullptr;
};

} // namespace desktop
