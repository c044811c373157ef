#pragma once

#include "platform/Errors.h"
#include "shell/TopHooks.h"
#include "store/StoreHooks.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QWidget;
namespace shell {
class SvWindow;
}

namespace app {

// What the data-file routines ask of the windows.
class AppStoreHooks : public store::StoreHooks
{
public:
    void popup() override;
    void hideSongWindow() override;
    void createAndHideRotaWindow() override;
    void showProfile() override;
    bool membersAutoBackupOff() override;
    void songsMoved(const SVmodule::SongMoves& moves) override; // the planner's and the desk's references
};

// What the windows ask of each other: every main window by its id, and the preferences.
class AppTopHooks : public shell::TopHooks
{
public:
    shell::SvWindow* window(shell::WindowId id, bool create) override;
    void loadprefs() override;
    void saveprefs() override;
    bool prefsLoading() override;
};

// Takes the application folder for this run (platform::AppFolder::lock), before anything could write
// into it, and listens there for later starts (onecopy::listen). When another copy of the program
// holds the folder, it is asked to bring its window forward, and false is returned with the exit
// status 0: this start ends having shown and written nothing. Only when that copy cannot be reached
// (another user's, one on another machine, one that does not answer) is the person told that it runs,
// in a message alone. When what stands at the lock's name cannot be taken over or the lock file
// cannot be made (a full disk), the person is told so and false is returned with the exit status 1:
// the program then ends at once, having written nothing. A folder that cannot be written and a disk
// that keeps no locks are told once, and the program runs on. Those messages open over the welcome
// window, shown for them. The folder is let go when the App ends, after the last save.
bool takeAppFolder(int* endStatus = nullptr);
// Whether this run's start told the person that its folder cannot be written, so that nothing will
// be saved there (takeAppFolder); until the App ends.
bool folderTakesNoSaves();
// The saves of an end the person asked for (Quit, the welcome window's close box), once a changed rota
// and meeting list were offered (askToSaveWork): what the change flags mark. A save that fails throws
// as it does anywhere, so that the program stays open and nothing is lost; in a folder told at start
// to take no saves it is told, and what could not be saved is let go, so that the end goes on.
void saveForTheEnd();
inline const QString kAlreadyRunning =
    QStringLiteral("Selvane is already running from this folder.\nUse the Selvane that is open, or quit it "
                   "before you start Selvane again.");

// The running program: its start-up, its own menu commands and enable handler, its page-setup
// text, and the saves made however the program ends. One instance, made by main.
class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;
    static App* instance();

    QString settings; // the page-setup text of the main bar's "Page set up"

    // Loads every data file in order, creates the main windows hidden and fills the verses, then
    // tells of work the last ending kept (tellKeptWork) and greets a first start (greetFirstStart).
    // Each step runs under its own guard: one that fails reports its error and the rest still run.
    // No window but the welcome window comes on screen meanwhile, and the welcome window is
    // activated at the end, so that it has the keyboard.
    void Event_Open();
    // The error that left a handler (platform::runHandler sends it here while the App lives): a
    // message for the two kinds the program knows, nothing for any other. Always true: the error
    // is handled, the command it arose in goes no further and the program carries on.
    static bool Event_UnhandledException(std::exception_ptr error);
    void Event_EnableMenuItems(shell::SvWindow& window);
    void _FilePrintsetup_Action();
    void _helpsvhelp_Action();

    // However the program ends without asking (the application's quit command, the desktop session
    // ending, a signal, the display going away), what the change flags mark is saved. No one may be
    // there to answer a message then, and the end never waits for one: what the saves tell goes to
    // the error output.
    void programEnding();

    // SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) end the program as the
    // application's quit command does, saves included, while this App lives; its end puts back what
    // they did before. The handlers only wake the event loop.
    // The display going away (the X server ended, a remote display dropped, the Wayland compositor
    // gone), on which Qt ends the program itself, first saves and keeps what a signal's ending does;
    // what that tells goes to the error output, as no screen is left to show it on.
    // Drawing, and with it every ending, then never waits for a thread that cannot be started (no
    // memory left for its stack, no thread left to the user): Qt's pool of drawing threads gets its
    // one thread now, keeps it for the whole run and never asks for another.
    void endOnSignals();

    // Runs the event loop until the program ends. Once it is left (every ending's saves are made by
    // then), what is left of the end (the windows let go, the threads Qt waits for, the display's
    // connection closed) may take kLeftOfEndSeconds at most: then the system ends the program, with
    // the loop's status, whatever it was waiting for. So does the display going away meanwhile.
    int run();
    static constexpr unsigned kLeftOfEndSeconds = 10;

    // Called with each start-up step's name as the step begins, inside its guard.
    std::function<void(const QString&)> stepObserver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runOpenSteps();
    void endIfNothingOnShow();
    void signalArrived();
    AppStoreHooks m_storeHooks;
    AppTopHooks m_topHooks;
    store::StoreHooks* m_previousStoreHooks;
    shell::TopHooks* m_previousTopHooks;
    platform::UnhandledErrorEvent m_previousErrorEvent;
};
} // namespace app

namespace SVmodule {
// The seven verses the members window shows, in order.
const QStringList& verses();
void fillscripture();
} // namespace SVmodule
