// Runs the program's start-up in the folder given (the folder taken first, as the program takes it),
// changes the user's name as a person typing it would, adds a line to the words of the first song
// in the song window's Edit Mode and leaves it being edited, says "ready" and waits: the test then
// ends it with a signal, or with a command on the standard input. Messages go to the error stream, as
// they do until a program makes message boxes the real ones, which this one does only when asked.
//   selvane-signal-child FOLDER NAME [OPTION...]
// --kept-work      the rota's and the meeting list's info lines typed into too, so that an ending
//                  that asks nothing keeps them
// --no-threads     from the moment the program listens to signals, before any window is drawn, the
//                  process can start no thread, as when the memory left cannot hold a thread's stack
//                  (the exit status is 3 at once where the system cannot be told so)
// --held           the calendar's reading fails for want of memory (the file is held, nothing may
//                  write it) and a day's note is typed into the calendar
// --message-boxes  once it is ready, messages are message boxes, as in the program
// --stuck-end      once the event loop is left, the end waits without end for something
// Commands, one a line, once it is ready: "quit" clicks the welcome window's Quit, "close" closes
// every other window and then the welcome window, "tell" shows a message. Every window the program
// shows is said on the standard output as it shows ("shown goodbye", "shown QMessageBox").
#include "app/App.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/AppFolder.h"
#include "platform/Seams.h"
#include "platformgui/Seams.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/HeldFiles.h"
#include "store/SVmodule.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <new>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0; // a filter for this processor is not written: no thread is refused
#endif

// No thread can be started from now on, in any thread of the process: the system refuses it as it
// does when the user's threads are used up (EAGAIN). A new process may still be started.
bool startNoThreads()
{
    if (kArch == 0)
        return false;
#ifdef __NR_clone3
    const unsigned clone3 = __NR_clone3;
#else
    const unsigned clone3 = ~0u;
#endif
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        // clone3's flags are out of the filter's sight: the C library falls back to clone.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
}

void say(const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Says each window of the program as it shows.
class ShownWindows : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            const QString name = watched->objectName();
            say("shown " + (name.isEmpty() ? QByteArray(watched->metaObject()->className()) : name.toUtf8()));
        }
        return false;
    }
};

// What the program waits for on its way out, for ever.
struct StuckEnd
{
    bool stuck = false;
    ~StuckEnd()
    {
        while (stuck)
            ::pause();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QStringList options;
    for (int i = 3; i < argc; ++i)
        options.append(QString::fromLocal8Bit(argv[i]));
    StuckEnd end;
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication qapp(argc, argv);
    platform::AppFolder::setPath(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    // As the program does: a second copy on the folder ends here, having written nothing.
    if (int status = 0; !app::takeAppFolder(&status))
        return status;
    if (options.contains(QStringLiteral("--held")))
        store::heldfiles::setReadFault([](const QString& file) {
            if (file == SVmodule::kCalendarFileName)
                throw std::bad_alloc();
        });
    ShownWindows shown;
    qapp.installEventFilter(&shown);
    app::App app;
    app.endOnSignals();
    if (options.contains(QStringLiteral("--no-threads")) && !startNoThreads())
        return 3;
    app::mainwindow::get().show();
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&commands] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line, n).trimmed();
        if (command == "quit")
            app::mainwindow::get().PushButton1->click();
        else if (command == "close") {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window != &app::mainwindow::get())
                    window->close();
            // After what their closes left to do, as a person's next click would come.
            QTimer::singleShot(0, &app::mainwindow::get(), [] { app::mainwindow::get().close(); });
        } else if (command == "tell")
            platform::messages().show(QStringLiteral("A message no one has closed."));
    });
    QTimer::singleShot(0, &app, [&app, &options, name] {
        app.Event_Open();
        team::personelwindow::get().myname->setText(name);
        SVmodule::prefshavechanged = true;
        songs::Songwindow& songs = songs::Songwindow::get();
        songs.show();
        songs.Titles->setListIndex(0);
        songs.editbutt->click();
        songs.LyricsField->moveCursor(QTextCursor::End);
        songs.LyricsField->insertPlainText(QStringLiteral("\nLine typed before the end"));
        if (options.contains(QStringLiteral("--kept-work"))) {
            team::RotaWindow::get().infofield->setText(QStringLiteral("Whitsun"));
            meetings::meetingwindow& plan = meetings::meetingwindow::get();
            plan.info->setText(plan.info->text() + QStringLiteral(" Easter"));
        }
        if (options.contains(QStringLiteral("--held"))) {
            calendar::cwindow& diary = calendar::cwindow::get();
            diary.show();
            diary.textfield(0)->insert(QStringLiteral("Practice"));
        }
        if (options.contains(QStringLiteral("--message-boxes")))
            platform::useMessageBoxes();
        say("ready");
    });
    const int status = app.run();
    end.stuck = options.contains(QStringLiteral("--stuck-end"));
    return status;
}
