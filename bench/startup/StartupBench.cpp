// Start-up as a person meets it: the release program started as a fresh process in an application
// folder like a real one, on a desktop with a window manager, a click on the welcome window's
// "Songs" launcher as soon as that window maps, and the time from the start until the song window
// maps. At that moment the program's peak resident memory (VmHWM), its minor page faults and the
// processor time it has used are read: on a busy machine the last tells what the program costs
// from what it waited for. An empty library and one of 10,000 songs (the song file in the page
// cache) are started in turn, and so is a baseline build, when one is named, in the same rounds:
// each round starts every program with every library, in the other order than the round before,
// so drift in the machine's speed reaches every figure alike. Before each start, as much memory as
// it will take is touched and given back (warmMemory). Figures are medians; the current build's
// are also told as ratios to the baseline's, each the median of the rounds' own ratios, so that a
// slower build shows a ratio above 1 however busy the machine is.
//
// Limits, for the current build at 10,000 songs: at most 40 ms slower than no songs, and at most
// 100 MB at its peak.
//
// Usage: selvane-startup-bench [--runs N] [--songs N] [--keep FOLDER] PROGRAM [--baseline NAME PROGRAM]
// It runs on the X display it is given, which must have a window manager (make bench gives it a
// private one through tests/scripts/on-desktop.sh). --keep puts the application folders into
// FOLDER and leaves them there, for a closer look.

#include "BenchLibrary.h"
#include "platform/AppFolder.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMaxExtraMs = 40;
constexpr double kMaxPeakMb = 100;
constexpr int kLimitedSongs = 10000; // the library the limits are for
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

// Starts a program with the bench's own environment and standard output and error.
pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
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

// The data files a folder in use holds: the song file and its backup with `songs` songs, the
// member cards and theirs, the calendar and its backup, and the preferences.
void writeDataFiles(const fs::path& folder, int songs)
{
    fs::create_directories(folder);
    platform::AppFolder::setPath(QString::fromStdString(folder.string()));
    SVmodule::initialise();
    bench::makeSongLibrary(songs);
    SVmodule::saveLyrics();
    SVmodule::BakupLyrics();
    SVmodule::lyrics = platform::TextTable2(SVmodule::kSongFields - 1, -1);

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
    fs::copy_file(SELVANE_SOURCE_DIR "/tests/data/prefs2.svd", folder / "prefs2.svd");
}

struct Program
{
    std::string name; // as the report names it
    std::string path;
};

// One start's figures.
struct Run
{
    double welcomeMs = 0; // the welcome window mapped
    double songMs = 0;    // the song window mapped: the figure judged
    double peakMb = 0;
    double faults = 0; // minor page faults
    double cpuMs = 0;  // processor time, user and system
};

struct Folder
{
    size_t program = 0;
    int songs = 0;
    fs::path path;
    std::vector<Run> runs; // one per round
};

std::string libraryName(int songs)
{
    if (songs == 0)
        return "no songs";
    return QLocale(QLocale::English).toString(songs).toStdString() + " songs";
}

// --- One start -----------------------------------------------------------------------------------

// Touches `bytes` of fresh memory, in large pages as the program's library takes it, and gives it
// back, so that the start that follows finds memory the machine has ready, as a desktop does. A
// virtual machine that hands memory it does not use back to its host pays many times more for
// memory taken afresh, and by chance: what a start costs would follow the host, not the program.
void warmMemory(std::size_t bytes)
{
    void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    madvise(memory, bytes, MADV_HUGEPAGE);
    for (std::size_t at = 0; at < bytes; at += 4096)
        static_cast<volatile char*>(memory)[at] = 1;
    munmap(memory, bytes);
}

// The process's peak resident memory in MB, and its minor page faults and processor time so far,
// its threads' included.
void readUse(pid_t pid, Run& run)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            run.peakMb = std::strtod(line.c_str() + 6, nullptr) * 1024 / 1e6;
    // Fields from the third on, after the command's name in brackets, which may hold blanks: the
    // tenth is the minor page faults, the fourteenth and fifteenth the user and system time.
    std::ifstream stat(proc + "/stat");
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<double> fields(3);
    std::string field;
    while (rest >> field)
        fields.push_back(std::strtod(field.c_str(), nullptr));
    if (fields.size() > 15) {
        run.faults = fields[10];
        run.cpuMs = (fields[14] + fields[15]) * 1000 / double(sysconf(_SC_CLK_TCK));
    }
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

struct Titled
{
    Window window = 0;
    std::string title;
};

// The program's window that has just mapped: the window itself or, when it is a window manager's
// frame, the program's window inside it; the one that has a title.
Titled mappedWindow(Display* dpy, Window w, int depth = 0)
{
    Titled found{w, titleOf(dpy, w)};
    if (!found.title.empty() || depth == 3)
        return found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count))
        for (unsigned int i = 0; i < count && found.title.empty(); ++i)
            found = mappedWindow(dpy, children[i], depth + 1);
    if (children)
        XFree(children);
    return found;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows of an ended program go at any moment
}

class Launcher
{
public:
    explicit Launcher(Display* dpy) : m_dpy(dpy)
    {
        int events = 0;
        int errors = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(m_dpy, &events, &errors, &major, &minor))
            fail("the X server has no XTest");
        XSetErrorHandler(ignoreErrors);
        if (!hasWindowManager())
            fail("no window manager on this display (make bench runs the bench through "
                 "tests/scripts/on-desktop.sh)");
        // Every top-level window, and every window manager's frame, maps as a child of the root.
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }

    // Starts the program in its folder and measures it; the program is ended afterwards.
    Run measure(const fs::path& folder, std::size_t memory)
    {
        // The pointer waits away from where the welcome window will show, as a person's hand.
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), 1, 1, 0);
        XSync(m_dpy, True);
        warmMemory(memory);
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({(folder / "Selvane").string()});
        std::optional<Run> run = follow(pid, start);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        XSync(m_dpy, True);
        if (!run)
            fail("the song window of " + folder.string() + " never mapped after a click on Songs");
        return *run;
    }

private:
    // A window manager says it is there by a property on the root window.
    bool hasWindowManager()
    {
        const Atom check = XInternAtom(m_dpy, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(m_dpy, DefaultRootWindow(m_dpy), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data)
            XFree(data);
        return found;
    }

    // Follows the program's windows: a click on "Songs" as soon as the welcome window maps, then
    // the song window's mapping.
    std::optional<Run> follow(pid_t pid, Clock::time_point start)
    {
        const Clock::time_point deadline = start + kLaunchTimeout;
        const auto since = [&] {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        Run run;
        bool clicked = false;
        while (Clock::now() < deadline) {
            if (!XPending(m_dpy)) {
                pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&p, 1, 50);
                continue;
            }
            XEvent event;
            XNextEvent(m_dpy, &event);
            if (event.type != MapNotify)
                continue;
            const Titled mapped = mappedWindow(m_dpy, event.xmap.window);
            if (!clicked && mapped.title == kWelcomeTitle) {
                run.welcomeMs = since();
                click(mapped.window);
                clicked = true;
            } else if (clicked && mapped.title == kSongWindowTitle) {
                run.songMs = since();
                readUse(pid, run);
                return run;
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

    Display* m_dpy;
};

// --- The report ----------------------------------------------------------------------------------

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

using Figure = std::function<double(const Run&)>;

double medianOf(const Folder& f, const Figure& figure)
{
    std::vector<double> values;
    for (const Run& r : f.runs)
        values.push_back(figure(r));
    return median(values);
}

// The median over the rounds of one round's `combine` of two folders' figures.
double pairedMedian(const Folder& a, const Folder& b, const Figure& figure,
                    const std::function<double(double, double)>& combine)
{
    std::vector<double> values;
    for (size_t r = 0; r < a.runs.size(); ++r)
        values.push_back(combine(figure(a.runs[r]), figure(b.runs[r])));
    return median(values);
}

const Figure kWelcome = [](const Run& r) { return r.welcomeMs; };
const Figure kSongWindow = [](const Run& r) { return r.songMs; };
const Figure kPeak = [](const Run& r) { return r.peakMb; };
const Figure kFaults = [](const Run& r) { return r.faults; };
const Figure kCpu = [](const Run& r) { return r.cpuMs; };

void printRun(const std::vector<Program>& programs, const Folder& f, int round)
{
    const Run& r = f.runs.back();
    std::printf("%5d  %-12s %-14s %9.1f ms %9.1f ms %9.1f MB %9.0f %9.0f ms\n", round + 1,
                programs[f.program].name.c_str(), libraryName(f.songs).c_str(), r.welcomeMs, r.songMs,
                r.peakMb, r.faults, r.cpuMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int songs = kLimitedSongs;
    std::string keep;
    std::vector<Program> programs;
    bool understood = true;
    for (int i = 1; i < argc && understood; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--runs" && valued)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--songs" && valued)
            songs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--keep" && valued)
            keep = argv[++i];
        else if (arg == "--baseline" && i + 2 < argc && programs.size() == 1) {
            programs.push_back({argv[i + 1], argv[i + 2]});
            i += 2;
        } else if (programs.empty() && arg[0] != '-')
            programs.push_back({"current", arg});
        else
            understood = false;
    }
    if (programs.empty() || !understood)
        fail("usage: selvane-startup-bench [--runs N] [--songs N] [--keep FOLDER] PROGRAM "
             "[--baseline NAME PROGRAM]");
    platform::install(std::make_unique<bench::SilentMessages>());
    Display* const dpy = XOpenDisplay(nullptr);
    if (!dpy)
        fail("no X display (make bench gives it one through tests/scripts/on-desktop.sh)");
    Launcher launcher(dpy);

    QTemporaryDir work;
    if (!work.isValid())
        fail("no temporary folder");
    work.setAutoRemove(keep.empty());
    const fs::path root = keep.empty() ? fs::path(work.path().toStdString()) : fs::path(keep);
    // The data files are made once for each library, then copied beside each program.
    for (const int library : {0, songs})
        writeDataFiles(root / ("data-" + std::to_string(library)), library);
    std::vector<Folder> folders;
    for (size_t p = 0; p < programs.size(); ++p) {
        for (const int library : {0, songs}) {
            Folder folder{p, library, root / (std::to_string(p) + "-" + std::to_string(library)), {}};
            runToEnd({"/bin/bash", SELVANE_SOURCE_DIR "/scripts/stage-app.sh",
                      fs::absolute(programs[p].path).string(), folder.path.string()});
            for (const auto& file : fs::directory_iterator(root / ("data-" + std::to_string(library))))
                fs::copy_file(file.path(), folder.path / file.path().filename(),
                              fs::copy_options::overwrite_existing);
            folders.push_back(std::move(folder));
        }
    }

    // Twice the song file and the program's own, more than any start takes.
    const std::size_t memory =
        2 * std::size_t(fs::file_size(root / ("data-" + std::to_string(songs)) / "lyrics6.svd")) +
        (std::size_t(128) << 20);
    std::printf("Start-up to the song window, as a fresh process on a desktop with a window manager: "
                "%d rounds\n",
                runs);
    std::printf("%5s  %-12s %-14s %12s %12s %12s %9s %12s\n", "round", "program", "library", "welcome",
                "song window", "peak memory", "faults", "processor");
    for (int r = 0; r < runs; ++r) {
        // Each round in the other order, so that no start always follows the same other one.
        for (size_t k = 0; k < folders.size(); ++k) {
            Folder& f = folders[r % 2 ? folders.size() - 1 - k : k];
            f.runs.push_back(launcher.measure(f.path, memory));
            printRun(programs, f, r);
        }
    }
    XCloseDisplay(dpy);

    std::printf("\nMedians\n%-12s %-14s %12s %12s %12s %9s %12s\n", "program", "library", "welcome",
                "song window", "peak memory", "faults", "processor");
    for (const Folder& f : folders)
        std::printf("%-12s %-14s %9.1f ms %9.1f ms %9.1f MB %9.0f %9.0f ms\n",
                    programs[f.program].name.c_str(), libraryName(f.songs).c_str(), medianOf(f, kWelcome),
                    medianOf(f, kSongWindow), medianOf(f, kPeak), medianOf(f, kFaults), medianOf(f, kCpu));
    const auto minus = [](double a, double b) { return a - b; };
    const auto over = [](double a, double b) { return a / b; };
    // folders[2p] holds program p with no songs, folders[2p + 1] with the library.
    for (size_t p = 0; p < programs.size(); ++p)
        std::printf("%s: %s against none %+.1f ms, %+.1f MB, %+.0f faults, %+.0f ms of processor time\n",
                    programs[p].name.c_str(), libraryName(songs).c_str(),
                    pairedMedian(folders[2 * p + 1], folders[2 * p], kSongWindow, minus),
                    pairedMedian(folders[2 * p + 1], folders[2 * p], kPeak, minus),
                    pairedMedian(folders[2 * p + 1], folders[2 * p], kFaults, minus),
                    pairedMedian(folders[2 * p + 1], folders[2 * p], kCpu, minus));
    for (size_t p = 1; p < programs.size(); ++p) {
        std::printf("\nThe current build as a ratio to %s (above 1: slower or larger)\n",
                    programs[p].name.c_str());
        std::printf("%-14s %12s %12s %12s %9s %12s\n", "library", "welcome", "song window", "peak memory",
                    "faults", "processor");
        for (int l = 0; l < 2; ++l) {
            const Folder& mine = folders[size_t(l)];
            const Folder& theirs = folders[2 * p + size_t(l)];
            std::printf("%-14s %12.2f %12.2f %12.2f %9.2f %12.2f\n", libraryName(mine.songs).c_str(),
                        pairedMedian(mine, theirs, kWelcome, over),
                        pairedMedian(mine, theirs, kSongWindow, over),
                        pairedMedian(mine, theirs, kPeak, over), pairedMedian(mine, theirs, kFaults, over),
                        pairedMedian(mine, theirs, kCpu, over));
        }
    }

    if (songs != kLimitedSongs) {
        std::printf("\nThe limits are for %s; none judged at %s\n", libraryName(kLimitedSongs).c_str(),
                    libraryName(songs).c_str());
        return 0;
    }
    const double extra = pairedMedian(folders[1], folders[0], kSongWindow, minus);
    const double peak = medianOf(folders[1], kPeak);
    const bool fast = extra <= kMaxExtraMs;
    const bool small = peak <= kMaxPeakMb;
    std::printf("\n%s against none: %+.1f ms (limit %.0f): %s\n", libraryName(songs).c_str(), extra,
                kMaxExtraMs, fast ? "ok" : "TOO SLOW");
    std::printf("Peak memory with %s: %.1f MB (limit %.0f): %s\n", libraryName(songs).c_str(), peak,
                kMaxPeakMb, small ? "ok" : "TOO LARGE");
    return fast && small ? 0 : 2;
}
