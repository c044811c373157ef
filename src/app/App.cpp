#include "app/App.h"

#include "app/OneCopy.h"
#include "app/Prefs.h"
#include "app/Quit.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MainThread.h"
#include "platform/Seams.h"
#include "platformgui/Seams.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/ProjectorSetup.h"
#include "projector/Words.h"
#include "shell/DMDisplayWindow.h"
#include "shell/SvWindow.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/FirstStart.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/UserProfile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/twindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace app {

// The song file may be read on a thread of its own; the song window is filled on the main one.
void AppStoreHooks::popup()
{
    platform::mainthread::assertOn("the song window filled");
    songs::Songwindow::get().popup();
}

void AppStoreHooks::hideSongWindow()
{
    platform::mainthread::assertOn("the song window hidden");
    songs::Songwindow::get().hide();
}

void AppStoreHooks::createAndHideRotaWindow()
{
    team::RotaWindow::get().hide();
}

void AppStoreHooks::showProfile()
{
    if (team::personelwindow* members = shell::WindowAccessor<team::personelwindow>::ifExists())
        members->showProfile(store::userprofile::profile());
}

bool AppStoreHooks::membersAutoBackupOff()
{
    // Before the window exists automatic backup is on, as the window starts.
    const team::personelwindow* members = shell::WindowAccessor<team::personelwindow>::ifExists();
    return members && members->bakbuttValue();
}

void AppStoreHooks::songsMoved(const SVmodule::SongMoves& moves)
{
    // A window not made yet holds no reference.
    if (meetings::meetingwindow* planner = shell::WindowAccessor<meetings::meetingwindow>::ifExists())
        planner->followSongs(moves);
    if (projector::Pjwindow* desk = shell::WindowAccessor<projector::Pjwindow>::ifExists())
        desk->followSongs(moves);
}

namespace {
template <class W> shell::SvWindow* windowOf(bool create)
{
    return create ? &W::get() : shell::WindowAccessor<W>::ifExists();
}
} // namespace

shell::SvWindow* AppTopHooks::window(shell::WindowId id, bool create)
{
    switch (id) {
    case shell::WindowId::Welcome:
        return windowOf<mainwindow>(create);
    case shell::WindowId::Songs:
        return windowOf<songs::Songwindow>(create);
    case shell::WindowId::Filters:
        return windowOf<songs::Filters>(create);
    case shell::WindowId::Preview:
        return windowOf<printing::pwindow>(create);
    case shell::WindowId::Meetings:
        return windowOf<meetings::meetingwindow>(create);
    case shell::WindowId::Desk:
        return windowOf<projector::Pjwindow>(create);
    case shell::WindowId::Output:
        return windowOf<projector::Words>(create);
    case shell::WindowId::Transpose:
        return windowOf<transpose::twindow>(create);
    case shell::WindowId::Members:
        return windowOf<team::personelwindow>(create);
    case shell::WindowId::Rota:
        return windowOf<team::RotaWindow>(create);
    case shell::WindowId::Calendar:
        return windowOf<calendar::cwindow>(create);
    }
    return nullptr;
}

void AppTopHooks::loadprefs()
{
    SVmodule::loadprefs();
}

void AppTopHooks::saveprefs()
{
    SVmodule::saveprefs();
}

bool AppTopHooks::prefsLoading()
{
    return prefs::loading();
}

namespace {
App* g_app = nullptr;

// The self-pipe: a signal handler may only write a byte, which the event loop then reads.
int g_signalPipe[2] = {-1, -1};
QSocketNotifier* g_signalNotifier = nullptr; // the listening App's child
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
// What each signal did before, put back when the listening App ends.
struct sigaction g_previousActions[std::size(kEndingSignals)];

void onEndingSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    (void)written; // a full pipe already holds a wake-up
}

// Qt ends the program itself when its display goes away, with every window still alive: the X11
// platform says so in a warning from inside the event handling and calls exit() (so does Xlib's I/O
// error path); Qt 6.4's Wayland platform warns from its thread that reads the compositor's events
// and calls _exit() at once. That warning is the last moment the program has, and the only one the
// Wayland end leaves, so the work is kept there. An exit handler would come too late: by then the
// statics made since it was registered (the notes of the files read, the files held back) are
// destroyed.
QtMessageHandler g_previousMessageHandler = nullptr;
std::atomic<App*> g_displayWatcher = nullptr; // the App that keeps the work; once
// How long another thread that saw the display go holds the end back while the main thread saves.
constexpr int kSavingLimitMs = 30000;

// Whether the program's event loop runs (App::run): only then may the end be left to the system.
bool g_running = false;
volatile std::sig_atomic_t g_endStatus = 0;

void endNow(int)
{
    ::_exit(g_endStatus);
}

// The saves made, what is left of the end may not hold the program: a timer of the system ends it
// past kLeftOfEndSeconds, asking for no thread and no memory, whatever it waits for then.
void leaveTheEndToTheSystem(int status)
{
    g_endStatus = status;
    struct sigaction action = {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(App::kLeftOfEndSeconds);
}

// Qt draws a large area in pieces on its pool of threads and waits for them all. A piece handed to
// a thread that could not be started (no memory left for its stack, no thread left to the user) is
// never drawn, and the drawing waits for it without end, with every window, the ending and the
// pool's own end at the program's exit waiting behind it. So the pool takes its one thread while
// threads can be had, keeps it for the whole run and never asks for another: each piece is drawn
// there in turn while this thread waits, as it would wait for several.
void keepDrawingThread()
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    pool->start([] {});
}

bool tellsOfLostDisplay(QtMsgType type, const QString& message)
{
    return (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
           (message.startsWith(QLatin1String("The X11 connection broke")) ||
            message.startsWith(QLatin1String("The Wayland connection")));
}

// On the main thread, which the windows belong to.
void keepWorkWithoutDisplay()
{
    App* const app = g_displayWatcher.exchange(nullptr);
    if (!app)
        return;
    // A message box now would wait for a screen that is gone, or end the program halfway through
    // the saves: what they tell goes to the error output instead.
    platform::setRealMessages(nullptr);
    platform::install(std::unique_ptr<platform::Messages>());
    app->programEnding();
    // Qt ends the program as soon as this returns.
    if (g_running)
        leaveTheEndToTheSystem(1);
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
    QCoreApplication* const qtApp = QCoreApplication::instance();
    if (!tellsOfLostDisplay(type, message) || !qtApp || !g_displayWatcher)
        return;
    if (QThread::currentThread() == qtApp->thread()) {
        keepWorkWithoutDisplay();
        return;
    }
    // The program ends as soon as this returns: the main thread keeps the work meanwhile, the wait
    // bounded so that a main thread that never comes to it cannot keep the program from ending.
    const auto kept = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        qtApp,
        [kept] {
            keepWorkWithoutDisplay();
            kept->release();
        },
        Qt::QueuedConnection);
    kept->tryAcquire(1, kSavingLimitMs);
}
} // namespace

App::App()
    : m_previousStoreHooks(&store::storeHooks()), m_previousTopHooks(&shell::topHooks()),
      m_previousErrorEvent(platform::setUnhandledErrorEvent(&App::Event_UnhandledException))
{
    g_app = this;
    store::setStoreHooks(&m_storeHooks);
    shell::setTopHooks(&m_topHooks);
    shell::appmenu::setHandler(QStringLiteral("FilePrintsetup"), [this] { _FilePrintsetup_Action(); });
    shell::appmenu::setHandler(QStringLiteral("helpsvhelp"), [this] { _helpsvhelp_Action(); });
    shell::appmenu::setEnableHandler([this](shell::SvWindow& window) { Event_EnableMenuItems(window); });
    if (qApp) {
        connect(qApp, &QCoreApplication::aboutToQuit, this, &App::programEnding);
        connect(qApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { programEnding(); });
        qApp->installEventFilter(this);
        // Only the welcome window's close box may end the program, and only with nothing else on
        // show; closing any other window never does (see eventFilter).
        QApplication::setQuitOnLastWindowClosed(false);
    }
}

namespace {
// What the person is told of a lock that was not held (lock(), lockError() and lockItem()): what
// stands in the way, and which item to remove.
QString lockMessage(platform::AppFolder::Lock lock, int error)
{
    using Lock = platform::AppFolder::Lock;
    const QString lockFile =
        QDir::toNativeSeparators(platform::AppFolder::child(platform::AppFolder::kLockName));
    const QString item = QDir::toNativeSeparators(platform::AppFolder::lockItem());
    const QString reason = platform::files::reasonOf(error);
    const QString hidden = QStringLiteral("it is hidden: its name begins with a dot");
    const QString helper = QStringLiteral("; the person who looks after this computer may have to do it");
    switch (lock) {
    case Lock::Held:
        break;
    case Lock::Taken:
        return kAlreadyRunning;
    case Lock::Unusable:
        return QStringLiteral(
                   "Selvane cannot write in its folder \"%1\" (%2).\n\nIt will run, but nothing will be "
                   "saved there: what you change is lost when Selvane ends.")
            .arg(QDir::toNativeSeparators(platform::AppFolder::path()), reason);
    case Lock::Unlockable:
        return QStringLiteral(
                   "Selvane cannot lock its folder: its lock file \"%1\" cannot be locked (%2).\n\nIt will "
                   "run, but it cannot keep a second copy of Selvane from starting on this folder: start "
                   "only one.")
            .arg(item, reason);
    case Lock::NotMade:
        return QStringLiteral(
                   "Selvane cannot start: its lock file \"%1\" could not be made (%2).\n\nNothing was "
                   "written. Start Selvane again once that is put right.")
            .arg(item, reason);
    case Lock::NotRemovable:
        return QStringLiteral(
                   "Selvane cannot start: its lock file \"%1\" was left by a copy of Selvane that no "
                   "longer runs, and it cannot be removed (%2).\n\nRemove that file (%3%4), then start "
                   "Selvane again.")
            .arg(lockFile, reason, hidden, helper);
    case Lock::FolderInTheWay:
        return QStringLiteral(
                   "Selvane cannot start: where it keeps its lock file, \"%1\", there is a folder with "
                   "items in it.\n\nMove that folder elsewhere or remove it (%2), then start Selvane "
                   "again.")
            .arg(lockFile, hidden);
    case Lock::Unknowable:
        return QStringLiteral(
                   "Selvane cannot tell whether another copy of it runs from this folder: its lock file "
                   "\"%1\" cannot be read (%2).\n\nIf no Selvane is running, remove that file (%3%4), "
                   "then start Selvane again.")
            .arg(lockFile,
                 error == EACCES || error == EPERM ? QStringLiteral("you have no permission to read it")
                                                   : reason,
                 hidden, helper);
    case Lock::Busy:
        return QStringLiteral(
                   "Selvane cannot start yet: another start of Selvane on this folder has not finished "
                   "taking its lock file \"%1\", or something keeps changing that file.\n\nNothing was "
                   "written. Start Selvane again in a moment.")
            .arg(lockFile);
    case Lock::InTheWay: {
        // What stands there, looked at without following a link.
        struct stat st;
        const bool link = ::lstat(QFile::encodeName(item).constData(), &st) == 0 && S_ISLNK(st.st_mode);
        const QString kind = link ? QStringLiteral("a link") : platform::files::otherThanAFile(item);
        return QStringLiteral(
                   "Selvane cannot start: it cannot use its file \"%1\", which each start of Selvane on "
                   "this folder takes in turn (%2).\n\nRemove that item (%3%4), then start Selvane again.")
            .arg(item, kind.isEmpty() ? reason : QStringLiteral("it is ") + kind, hidden, helper);
    }
    }
    return {};
}
} // namespace

namespace {
// How long a start that finds the folder taken looks for the copy that holds it: one that has only
// just taken the folder listens a moment later, and one that has just ended lets it go.
constexpr int kReachMs = 1000;
constexpr int kLookAgainMs = 20;
// How long it waits for a copy saying goodbye to let the folder go.
constexpr int kGoodbyeMs = 10000;
// However often the copies that hold the folder end while they are asked, a start waits no longer.
constexpr int kMostWaitMs = onecopy::kAnswerWaitMs + kGoodbyeMs;

// The folder's lock, looked at again until it is no longer another copy's or the time is up.
platform::AppFolder::Lock lockWithin(int ms)
{
    using Lock = platform::AppFolder::Lock;
    const QDeadlineTimer deadline(ms);
    Lock lock = platform::AppFolder::lock();
    while (lock == Lock::Taken && !deadline.hasExpired()) {
        QThread::msleep(kLookAgainMs);
        lock = platform::AppFolder::lock();
    }
    return lock;
}

// The folder is another copy's: that copy is asked to bring its window forward, and waited for
// while it starts. True once it has; else `lock` is what the folder's lock says in the end (Held
// when the copy let the folder go), and `unansweredMs` how long this start waited for a copy that
// it reached and that did not answer (0 when none).
bool broughtForward(platform::AppFolder::Lock& lock, int& unansweredMs)
{
    using Lock = platform::AppFolder::Lock;
    using onecopy::Answer;
    unansweredMs = 0;
    const QDeadlineTimer waiting(kMostWaitMs);
    QDeadlineTimer reaching(kReachMs);
    while (lock == Lock::Taken) {
        switch (onecopy::askRunningCopy()) {
        case Answer::BroughtForward:
            return true;
        case Answer::Ending:
            lock = lockWithin(kGoodbyeMs);
            return false;
        case Answer::Gone:
            // Ended, or ending, before it answered: the folder is let go in a moment, or the copy
            // that takes it next is asked.
            lock = lockWithin(int(qMin<qint64>(kGoodbyeMs, waiting.remainingTime())));
            reaching.setRemainingTime(kReachMs);
            if (waiting.hasExpired() && lock == Lock::Taken) {
                unansweredMs = kMostWaitMs;
                return false;
            }
            continue;
        case Answer::Unanswered:
            lock = platform::AppFolder::lock();
            unansweredMs = lock == Lock::Taken ? onecopy::unansweredMs() : 0;
            return false;
        case Answer::Unreached:
            if (reaching.hasExpired()) {
                lock = platform::AppFolder::lock();
                return false;
            }
            break;
        }
        QThread::msleep(kLookAgainMs);
        lock = platform::AppFolder::lock();
    }
    return false;
}

bool g_folderTakesNoSaves = false;
} // namespace

bool folderTakesNoSaves()
{
    return g_folderTakesNoSaves;
}

bool takeAppFolder(int* endStatus)
{
    using Lock = platform::AppFolder::Lock;
    // A socket that listens before the folder is taken, so that the start that takes it can be
    // reached from that moment on, however long it then takes to start.
    onecopy::prepare();
    Lock lock = platform::AppFolder::lock();
    g_folderTakesNoSaves = lock == Lock::Unusable;
    int unansweredMs = 0;
    if (lock == Lock::Taken && broughtForward(lock, unansweredMs)) {
        onecopy::stopListening();
        if (endStatus)
            *endStatus = 0;
        return false;
    }
    if (endStatus)
        *endStatus = 1;
    if (lock == Lock::Held) {
        // Before anything slow; this start ends as the program does, and stops listening then.
        const QString cannotListen = onecopy::listen();
        if (!cannotListen.isEmpty()) {
            mainwindow::get().show();
            platform::messages().show(cannotListen);
        }
        return true;
    }
    onecopy::stopListening();
    // A copy that could not be reached is told of alone: no window of this start is on screen beside
    // the copy that runs. What else the lock has to say opens over the welcome window, as every
    // message does. It shows only now, so that a welcome window on screen always belongs to a copy
    // that holds its folder; showing it writes nothing.
    if (lock != Lock::Taken)
        mainwindow::get().show();
    platform::messages().show(unansweredMs > 0 ? onecopy::unansweredMessage(unansweredMs)
                                               : lockMessage(lock, platform::AppFolder::lockError()));
    // A folder that cannot be written runs, as nothing it does can harm the folder; so does one on a
    // disk without locks, which would otherwise never start there (a second copy's saves are caught
    // as files changed on disk, and kept aside).
    return lock == Lock::Unusable || lock == Lock::Unlockable;
}

App::~App()
{
    // A start that comes after the folder is let go takes it, instead of asking this copy.
    onecopy::stopListening();
    platform::AppFolder::unlock();
    g_folderTakesNoSaves = false;
    if (qApp)
        qApp->removeEventFilter(this);
    shell::appmenu::setHandler(QStringLiteral("FilePrintsetup"), nullptr);
    shell::appmenu::setHandler(QStringLiteral("helpsvhelp"), nullptr);
    shell::appmenu::setEnableHandler(nullptr);
    store::setStoreHooks(m_previousStoreHooks);
    shell::setTopHooks(m_previousTopHooks);
    platform::setUnhandledErrorEvent(m_previousErrorEvent);
    if (g_app == this)
        g_app = nullptr;
    if (g_signalNotifier && g_signalNotifier->parent() == this) {
        // A signal after the App has gone does what it did before, and a later App can listen.
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &g_previousActions[i], nullptr);
        delete g_signalNotifier;
        g_signalNotifier = nullptr;
        for (int& end : g_signalPipe)
            ::close(std::exchange(end, -1));
        g_displayWatcher = nullptr;
        qInstallMessageHandler(std::exchange(g_previousMessageHandler, nullptr));
    }
}

App* App::instance()
{
    return g_app;
}

namespace {
// While the program starts, the windows it makes stay off the screen: one that came on screen even
// for a moment (the song, meeting and output windows are visible when made) would take the
// activation from the welcome window on a desktop, and the keyboard with it. Such a window is held
// off the screen while the steps run, as shown as its code wants, and hidden once they are done;
// the next time it is shown it comes on screen as usual. Message boxes are not the program's
// windows: they come as they always do.
class OffScreenWhileStarting : public QObject
{
public:
    OffScreenWhileStarting() { qApp->installEventFilter(this); }
    ~OffScreenWhileStarting() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& w : std::as_const(m_held)) {
            if (!w)
                continue;
            w->hide();
            w->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
    }
    OffScreenWhileStarting(const OffScreenWhileStarting&) = delete;
    OffScreenWhileStarting& operator=(const OffScreenWhileStarting&) = delete;

protected:
    // The show event comes before the window is put on screen, so the window never gets there.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = qobject_cast<shell::SvWindow*>(watched);
            if (w && w->isWindow() && !qobject_cast<mainwindow*>(w) &&
                !w->testAttribute(Qt::WA_DontShowOnScreen)) {
                w->setAttribute(Qt::WA_DontShowOnScreen, true);
                m_held.append(w);
            }
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_held;
};
} // namespace

void App::Event_Open()
{
    platform::files::removeStaleTemporaries(platform::AppFolder::path()); // what killed saves left
    // A data file that is not there now, and that another program puts there while this one runs
    // (copied in from a stick), is kept aside before a save writes over it, as a file changed
    // since it was read is. The files that are there are remembered as they are read.
    for (const QString& name : {SVmodule::kSongFileName, SVmodule::kMembersFileName,
                                SVmodule::kCalendarFileName, store::kPrefsFileName})
        platform::files::noteAsFound(platform::AppFolder::child(name));
    {
        const OffScreenWhileStarting offScreen;
        runOpenSteps();
    }
    platform::runHandler([] { tellKeptWork(); });
    if (store::firststart::isFirstStart())
        platform::runHandler([] { greetFirstStart(); });
    // Start-up ends with the welcome window in front and holding the keyboard, whatever the
    // messages on the way did with the activation.
    if (mainwindow* welcome = shell::WindowAccessor<mainwindow>::ifExists();
        welcome && welcome->isVisible()) {
        welcome->raise();
        welcome->activateWindow();
    }
}

void App::runOpenSteps()
{
    const auto step = [this](const QString& name, const std::function<void()>& body) {
        platform::runHandler([&] {
            if (stepObserver)
                stepObserver(name);
            body();
        });
    };
    // Before anything is read: whether the folder never held data files.
    store::firststart::decide();
    step(QStringLiteral("loadmembers"), [] { SVmodule::loadmembers(); });
    step(QStringLiteral("personelwindow"), [] { team::personelwindow::get().hide(); });
    step(QStringLiteral("loadprefs"), [] { SVmodule::loadprefs(); });
    step(QStringLiteral("loadsongs"), [] { SVmodule::loadsongs(); });
    step(QStringLiteral("Songwindow"), [] { songs::Songwindow::get().hide(); });
    step(QStringLiteral("loadcalendar"), [] { SVmodule::loadcalendar(); });
    step(QStringLiteral("cwindow"), [] { calendar::cwindow::get().hide(); });
    step(QStringLiteral("loadimages"), [] { SVmodule::loadimages(); });
    step(QStringLiteral("getfonts"), [] { SVmodule::getfonts(); });
    step(QStringLiteral("Pjwindow"), [] { projector::Pjwindow::get().hide(); });
    step(QStringLiteral("scripture"), [] { SVmodule::fillscripture(); });
}

bool App::Event_UnhandledException(std::exception_ptr error)
{
    if (const std::optional<QString> message = platform::errorMessage(error))
        platform::messages().show(*message);
    return true;
}

void App::Event_EnableMenuItems(shell::SvWindow& window)
{
    for (const char* name : {"FilePrintsetup", "helpsvhelp"})
        if (QAction* item = window.menuItem(QLatin1String(name)))
            item->setEnabled(true);
}

void App::_FilePrintsetup_Action()
{
    QString setup = settings;
    if (platform::printService().pageSetup(setup))
        settings = setup;
}

void App::_helpsvhelp_Action()
{
    shell::DMDisplayWindow::get().showModal();
}

void App::endOnSignals()
{
    keepDrawingThread();
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(g_signalNotifier, &QSocketNotifier::activated, this, &App::signalArrived);
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        ::sigaction(kEndingSignals[i], &action, &g_previousActions[i]);
    g_displayWatcher = this;
    g_previousMessageHandler = qInstallMessageHandler(onQtMessage);
}

void App::signalArrived()
{
    char bytes[16];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    g_displayWatcher = nullptr; // this ending keeps the work
    // The saves of every ending, then an end that no window can refuse: the session is going.
    programEnding();
    app::endProgram();
}

void App::programEnding()
{
    // A message box would keep the end waiting for a person who may not be there (a logout, a
    // signal), or flash by unread once the event loop is left.
    const platform::MessagesMaker real = platform::setRealMessages(nullptr);
    platform::runHandler([] { SVmodule::saveChangedData(); });
    platform::setRealMessages(real);
}

int App::run()
{
    g_running = true;
    const int status = QApplication::exec();
    leaveTheEndToTheSystem(status);
    return status;
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the welcome window with nothing else on show ends the program. Closing any other
    // window never does: the window base brings the welcome window back when nothing is left on
    // screen, so the program is never left running out of reach.
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<shell::SvWindow*>(watched);
        if (window && window->isWindow()) {
            if (qobject_cast<mainwindow*>(window)) {
                // The close that ends the program first offers a changed rota and meeting list for
                // saving (a Cancel keeps the program open), then makes the saves of
                // the end: one that fails (told already) keeps the welcome window on screen, so
                // that nothing is lost and Quit or the close box can try again; but not in a folder
                // told at start to take no saves (saveForTheEnd).
                bool ending = true;
                if (shell::navigation::nothingOnShow(window) && !platform::runHandler([&] {
                        ending = app::askToSaveWork();
                        if (ending)
                            app::saveForTheEnd();
                    }))
                    ending = false;
                if (!ending) {
                    event->ignore();
                    return true;
                }
                QTimer::singleShot(0, this, [this] { endIfNothingOnShow(); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void App::endIfNothingOnShow()
{
    if (shell::navigation::nothingOnShow())
        app::endProgram();
}
} // namespace app

namespace SVmodule {

const QStringList& verses()
{
    static const QStringList v = {
        QStringLiteral("Sing a fresh song to the Lord; let the whole earth lift its voice to him."),
        QStringLiteral("The Lord watches over me as a shepherd over his flock, and I will not go without."),
        QStringLiteral("Thank the Lord, for he is kind; his faithful love never comes to an end."),
        QStringLiteral("Let every living thing that draws breath give praise to the Lord."),
        QStringLiteral("Come into his presence with joyful singing, and serve the Lord with a glad heart."),
        QStringLiteral("Be quiet before him and know that he is God, lifted high over all the earth."),
        QStringLiteral(
            "In all you say and all you do, act in the name of the Lord Jesus, giving thanks to God "
            "through him."),
    };
    return v;
}

void fillscripture()
{
    const QStringList& v = verses();
    scripture(0) = v.first();
    for (qsizetype i = 1; i < v.size(); ++i) {
        scripture.redim(scripture.ubound() + 1);
        scripture(scripture.ubound()) = v[i];
    }
}

} // namespace SVmodule
