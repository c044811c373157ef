// Start-up as a person meets it: the release program launched under a private X server in an
// application folder like a real one, a click on the welcome window's "Songs" launcher queued
// as soon as that window shows, and the time from the launch until the song window is on screen
// with its list filled, with the peak resident memory (VmHWM) at that moment. A library of
// 10,000 songs is timed beside an empty one, the launches interleaved, the median of each taken.
//
// Limits, for the first program named: 10,000 songs at most 60 ms slower than none, and at most
// 100 MB at their peak. Further programs (an older build, say) are measured in the same run for
// comparison only.
//
// Usage: selvane-startup-bench [--runs N] [--keep FOLDER] PROGRAM [PROGRAM...]
// --keep puts the application folders into FOLDER and leaves them there, for a closer look.

#include "BenchLibrary.h"
#include "platform/AppFolder.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMaxExtraMs = 60;
constexpr double kMaxPeakMb = 100;
constexpr auto kLaunchTimeout = std::chrono::seconds(60);

const char* const kWelcomeTitle = "Welcome to Selvane";
const char* const kSongWindowTitle = "Selvane - Song Window";
// The "Songs" launcher on the welcome window: a 100 x 20 box at 294, 307 of the area below the
// window's menu bar, which is 553 points high.
constexpr int kLauncherX = 294 + 50;
constexpr int kLauncherY = 307 + 10;
constexpr int kWelcomeAreaHeight = 553;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "selvane-startup-bench: %s\n", what.c_str());
    std::exit(1);
}

// Starts a program with the given environment additions; the child's standard output and error
// are the bench's own.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> keep;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
            return v.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced)
            keep.push_back(entry);
    }
    keep.insert(keep.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (const std::string& e : keep)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        fail("cannot start " + args[0]);
    return pid;
}

void runToEnd(const std::vector<std::string>& args)
{
    int status = 0;
    if (waitpid(spawn(args), &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(args[0] + " failed");
}

// --- The application folders ---------------------------------------------------------------------

enum class Library { Empty, Full };

const char* libraryName(Library library)
{
    return library == Library::Empty ? "no songs" : "10,000 songs";
}

// The data files a folder in use holds: the song file and its backup, the member cards and
// theirs, the calendar and its backup, and the preferences.
void writeDataFiles(const fs::path& folder, Library library)
{
    platform::AppFolder::setPath(QString::fromStdString(folder.string()));
    SVmodule::initialise();
    if (library == Library::Full) {
        bench::makeSongLibrary();
    } else {
        SVmodule::songs = -1;
        SVmodule::lyrics = platform::TextTable2(SVmodule::kSongFields - 1, -1);
    }
    SVmodule::saveLyrics();
    SVmodule::BakupLyrics();

    constexpr int kMembers = 24;
    SVmodule::records = kMembers - 1;
    SVmodule::personel = platform::TextTable2(SVmodule::kMemberFields - 1, kMembers - 1);
    static const char* const parts[] = {"Voice", "Guitar", "Keys", "Drums", "Bass", "Sound"};
    for (int m = 0; m < kMembers; ++m) {
        SVmodule::personel(0, m) = QStringLiteral("Member %1").arg(m + 1);
        SVmodule::personel(1, m) = QStringLiteral("%1 Church Street\rTown").arg(m + 1);
        SVmodule::personel(2, m) = QStringLiteral("01234 5678%1").arg(m % 10);
        SVmodule::personel(3, m) = QString::fromLatin1(parts[m % 6]);
        SVmodule::personel(4, m) = QStringLiteral("member%1@example.org").arg(m + 1);
    }
    SVmodule::SaveMembers();
    SVmodule::BakupMembers();
    for (int month = 0; month < 12; ++month)
        for (int day = 0; day < 31; day += 7)
            SVmodule::calendar(day, month) = QStringLiteral("Practice 7.30");
    SVmodule::savecalendar();
    SVmodule::savecalbak();
    platform::AppFolder::setPath({});
}

struct Folder
{
    std::string program; // as named on the command line
    Library library = Library::Empty;
    fs::path path;
    std::vector<double> welcomeMs; // the welcome window mapped
    std::vector<double> mappedMs;  // the song window mapped
    std::vector<double> ms;        // the song window drawn whole: the figure judged
    std::vector<double> peakMb;
};

// --- The private X server ------------------------------------------------------------------------

class XServer
{
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            fail("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string xvfb = findXvfb();
        m_pid = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", "-noreset"},
                      {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            fail("Xvfb did not start (scripts/install-deps.sh installs it)");
        m_name = ":" + number;
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            fail("cannot reach Xvfb at " + m_name);
    }
    ~XServer()
    {
        XCloseDisplay(m_display);
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Display* display() const { return m_display; }
    const std::string& name() const { return m_name; }

private:
    static std::string findXvfb()
    {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0)
                return std::string(dir) + "/Xvfb";
        fail("no Xvfb (scripts/install-deps.sh installs it)");
    }
    pid_t m_pid = 0;
    std::string m_name;
    Display* m_display = nullptr;
};

// --- One launch ------------------------------------------------------------------------------------

double peakResidentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) * 1024 / 1e6;
    return 0;
}

std::string titleOf(Display* dpy, Window w)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(dpy, w, &name) && name)
        title = name;
    XFree(name);
    return title;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows of an ended program go at any moment
}

class Launcher
{
public:
    explicit Launcher(XServer& x) : m_x(x), m_dpy(x.display())
    {
        int events = 0;
        int errors = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(m_dpy, &events, &errors, &major, &minor))
            fail("the X server has no XTest");
        if (!XDamageQueryExtension(m_dpy, &m_damageEvent, &errors))
            fail("the X server has no DAMAGE");
        XSetErrorHandler(ignoreErrors);
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }

    // Launches the program in its folder and measures it; the program is ended afterwards.
    void measure(Folder& folder)
    {
        // The pointer waits away from where the welcome window will show, as a person's hand.
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), 1270, 1010, 0);
        XSync(m_dpy, True);
        const Clock::time_point start = Clock::now();
        const pid_t pid =
            spawn({(folder.path / "Selvane").string()}, {"DISPLAY=" + m_x.name(), "QT_QPA_PLATFORM=xcb"});
        const std::optional<Times> shown = waitForSongWindow();
        const double peak = peakResidentMb(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        XSync(m_dpy, True);
        if (!shown)
            fail("the song window of " + folder.path.string() + " never showed after a click on Songs");
        const auto since = [&](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(t - start).count();
        };
        folder.welcomeMs.push_back(since(shown->welcome));
        folder.mappedMs.push_back(since(shown->mapped));
        folder.ms.push_back(since(shown->drawn));
        folder.peakMb.push_back(peak);
    }

private:
    // Follows the program's windows: a click on "Songs" as soon as the welcome window is mapped,
    // then the song window's mapping and its first drawing over its whole area.
    struct Times
    {
        Clock::time_point welcome;
        Clock::time_point mapped;
        Clock::time_point drawn;
    };

    std::optional<Times> waitForSongWindow()
    {
        const Clock::time_point deadline = Clock::now() + kLaunchTimeout;
        Times times;
        bool clicked = false;
        Window songWindow = 0;
        int songWidth = 0;
        int songHeight = 0;
        while (Clock::now() < deadline) {
            if (!XPending(m_dpy)) {
                pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&p, 1, 50);
                continue;
            }
            XEvent event;
            XNextEvent(m_dpy, &event);
            if (event.type == CreateNotify) {
                // Watched from its creation, so that no drawing goes unseen.
                XDamageCreate(m_dpy, event.xcreatewindow.window, XDamageReportBoundingBox);
            } else if (event.type == MapNotify) {
                const Window w = event.xmap.window;
                const std::string title = titleOf(m_dpy, w);
                if (!clicked && title == kWelcomeTitle) {
                    click(w);
                    clicked = true;
                    times.welcome = Clock::now();
                } else if (clicked && title == kSongWindowTitle) {
                    XWindowAttributes a;
                    XGetWindowAttributes(m_dpy, w, &a);
                    songWindow = w;
                    songWidth = a.width;
                    songHeight = a.height;
                    times.mapped = Clock::now();
                }
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                XDamageSubtract(m_dpy, damage.damage, 0, 0);
                if (songWindow && damage.drawable == songWindow && damage.area.width >= songWidth &&
                    damage.area.height >= songHeight) {
                    times.drawn = Clock::now();
                    return times;
                }
            }
        }
        return std::nullopt;
    }

    void click(Window welcome)
    {
        XWindowAttributes a;
        XGetWindowAttributes(m_dpy, welcome, &a);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(m_dpy, welcome, DefaultRootWindow(m_dpy), kLauncherX,
                              a.height - kWelcomeAreaHeight + kLauncherY, &x, &y, &child);
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), x, y, 0);
        XTestFakeButtonEvent(m_dpy, 1, True, 0);
        XTestFakeButtonEvent(m_dpy, 1, False, 0);
        XFlush(m_dpy);
    }

    XServer& m_x;
    Display* m_dpy;
    int m_damageEvent = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    std::string keep;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else
            programs.push_back(argv[i]);
    }
    if (programs.empty())
        fail("usage: selvane-startup-bench [--runs N] [--keep FOLDER] PROGRAM [PROGRAM...]");
    platform::install(std::make_unique<bench::SilentMessages>());

    QTemporaryDir work;
    if (!work.isValid())
        fail("no temporary folder");
    work.setAutoRemove(keep.empty());
    const fs::path root = keep.empty() ? fs::path(work.path().toStdString()) : fs::path(keep);
    fs::create_directories(root);
    std::vector<Folder> folders;
    for (size_t p = 0; p < programs.size(); ++p) {
        for (const Library library : {Library::Empty, Library::Full}) {
            Folder folder;
            folder.program = programs[p];
            folder.library = library;
            folder.path = root / (std::to_string(p) + (library == Library::Full ? "-full" : "-empty"));
            runToEnd({"/bin/bash", SELVANE_SOURCE_DIR "/scripts/stage-app.sh",
                      fs::absolute(programs[p]).string(), folder.path.string()});
            writeDataFiles(folder.path, library);
            fs::copy_file(SELVANE_SOURCE_DIR "/tests/data/prefs2.svd", folder.path / "prefs2.svd");
            folders.push_back(std::move(folder));
        }
    }

    XServer x;
    Launcher launcher(x);
    std::printf("Start-up to the song window with its list filled: %d launches of each, interleaved\n", runs);
    for (int r = 0; r < runs; ++r) {
        // Each round in the other order, so that neither library always follows the other.
        for (size_t k = 0; k < folders.size(); ++k)
            launcher.measure(folders[r % 2 ? folders.size() - 1 - k : k]);
    }

    std::printf("%-32s %-13s %12s %12s %12s %12s\n", "program", "library", "welcome", "song window", "drawn",
                "peak memory");
    for (const Folder& f : folders)
        std::printf("%-32s %-13s %9.1f ms %9.1f ms %9.1f ms %9.1f MB\n", f.program.c_str(),
                    libraryName(f.library), median(f.welcomeMs), median(f.mappedMs), median(f.ms),
                    median(f.peakMb));
    const double extra = median(folders[1].ms) - median(folders[0].ms);
    const double peak = median(folders[1].peakMb);
    const bool fast = extra <= kMaxExtraMs;
    const bool small = peak <= kMaxPeakMb;
    std::printf("10,000 songs against none: %+.1f ms (limit %.0f): %s\n", extra, kMaxExtraMs,
                fast ? "ok" : "TOO SLOW");
    std::printf("Peak memory with 10,000 songs: %.1f MB (limit %.0f): %s\n", peak, kMaxPeakMb,
                small ? "ok" : "TOO LARGE");
    return fast && small ? 0 : 2;
}
