// Start-up as a person meets it: the release program started as a fresh process in an application
// folder like a real one, on a desktop with a window manager, a click on the welcome window's
// "Songs" launcher as soon as that window maps, and the time from the start until the person sees
// the song window: its last paint of its first showing, read from outside the program. The X
// server's DAMAGE extension reports every drawing that reaches the song window; the end is the last
// one before the window stays still for kSettle, which is not counted, so work the program moves
// to after the map (the window's activation, which shows the current song's words) is counted
// all the same. After the settle the bench reads the window's pixels: with a library, the words
// area and the list must show text, or the start fails, so a figure never ends before the words.
// The time the song window maps is kept as a second figure, to compare with. At the end the
// program's peak resident memory (VmHWM), its minor page faults and the processor time it has
// used are read: on a busy machine the last tells what the program costs from what it waited for.
//
// Each start meets the machine as it is found. Beside each, a second start follows warmMemory
// (as much memory as a start takes is touched and given back first, as a machine that has just
// run it would have it ready); its figures are told apart, below the others, and judge nothing.
//
// An empty library and one of 10,000 songs (the song file in the page cache) are started in turn,
// and so is a baseline build, when one is named, in the same rounds: each round starts every
// program with every library, in the other order than the round before, so drift in the
// machine's speed reaches every figure alike. Figures are medians; the current build's are also
// told as ratios to the baseline's, each the median of the rounds' own ratios, so that a slower
// build shows a ratio above 1 however busy the machine is.
//
// Limits, for the current build at 10,000 songs started as the machine is found: at most 40 ms
// slower than no songs until the song window is seen, and at most 100 MB at its peak.
//
// Usage: selvane-startup-bench [--runs N] [--songs N] [--no-warmed] [--keep FOLDER] PROGRAM
//            [--baseline NAME PROGRAM]
// It runs on the X display it is given, which must have a window manager (make bench gives it a
// private one through tests/scripts/on-desktop.sh). --no-warmed leaves out the warmed starts.
// --keep puts the application folders into FOLDER and leaves them there, for a closer look, with
// the song window as each start left it (song-window-ROUND[-warmed].ppm).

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
#include <map>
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
#include <X11/extensions/Xdamage.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kMaxExtraMs = 40;
constexpr double kMaxPeakMb = 100;
constexpr int kLimitedSongs = 10000; // the library the limits are for
constexpr auto kLaunchTimeout = std::chrono::seconds(60);
// How long the song window must stay still after a paint for that paint to be its last. Longer
// than the wait of a window the window manager never activates (a quarter of a second) before it
// does what activation does, so the words are painted within it either way.
constexpr auto kSettle = std::chrono::milliseconds(1000);

const char* const kWelcomeTitle = "Welcome to Selvane";
const char* const kSongWindowTitle = "Selvane - Song Window";
// The "Songs" launcher on the welcome window: a 100 x 20 box at 294, 307 of the area below the
// window's menu bar, which is 553 points high.
constexpr int kLauncherX = 294 + 50;
constexpr int kLauncherY = 307 + 10;
constexpr int kWelcomeAreaHeight = 553;

// On the song window, in the area below its menu bar, which is 543 points high: the inside of the
// words field (at 16, 81, 389 x 378) and the rows of the song list (at 546, 65, 226 x 425), both
// without their frames, the list's heading and the scroll bars.
struct Box
{
    int x, y, width, height;
};
constexpr int kSongAreaHeight = 543;
constexpr Box kWordsBox{16 + 6, 81 + 6, 389 - 6 - 24, 378 - 12};
constexpr Box kListBox{546 + 6, 65 + 30, 226 - 6 - 24, 425 - 36};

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
    double mapMs = 0;     // the song window mapped
    double shownMs = 0;   // the song window's last paint: the figure judged
    double peakMb = 0;    // these three at the last paint
    double faults = 0;    // minor page faults
    double cpuMs = 0;     // processor time, user and system
};

struct Folder
{
    size_t program = 0;
    int songs = 0;
    fs::path path;
    std::vector<Run> runs;   // one per round, each started as the machine was found
    std::vector<Run> warmed; // one per round, each after warmMemory
};

std::string libraryName(int songs)
{
    if (songs == 0)
        return "no songs";
    return QLocale(QLocale::English).toString(songs).toStdString() + " songs";
}

// --- One start -----------------------------------------------------------------------------------

// Touches `bytes` of fresh memory, in large pages as the program's library takes it, and gives it
// back, so that the start that follows finds memory the machine has ready. A virtual machine that
// hands memory it does not use back to its host pays many times more for memory taken afresh, and
// by chance; a person's machine is found either way, so this only makes the figures kept beside.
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

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows of an ended program go at any moment
}

bool overlaps(const Box& a, const XRectangle& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A box of a window, read back from the X server.
class Pixels
{
public:
    Pixels(Display* dpy, Window w, const Box& box)
        : m_image(
              XGetImage(dpy, w, box.x, box.y, unsigned(box.width), unsigned(box.height), AllPlanes, ZPixmap))
    {
    }
    ~Pixels()
    {
        if (m_image)
            XDestroyImage(m_image);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // Text shows as pixels of another colour than the most common one, the field's own; an empty
    // field is all one colour. A few such pixels are not yet a line of text.
    bool showsText() const
    {
        if (!m_image)
            return false;
        std::vector<unsigned long> all;
        for (int y = 0; y < m_image->height; ++y)
            for (int x = 0; x < m_image->width; ++x)
                all.push_back(XGetPixel(m_image, x, y));
        std::sort(all.begin(), all.end());
        size_t mostCommon = 0;
        for (size_t at = 0; at < all.size();) {
            const size_t end = size_t(std::upper_bound(all.begin(), all.end(), all[at]) - all.begin());
            mostCommon = std::max(mostCommon, end - at);
            at = end;
        }
        return all.size() - mostCommon >= 100;
    }

    // As a binary PPM file, for a closer look.
    void save(const fs::path& file) const
    {
        if (!m_image)
            return;
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << m_image->width << ' ' << m_image->height << "\n255\n";
        for (int y = 0; y < m_image->height; ++y)
            for (int x = 0; x < m_image->width; ++x) {
                const unsigned long p = XGetPixel(m_image, x, y);
                const auto part = [&](unsigned long mask) {
                    int shift = 0;
                    while (mask && !(mask & 1)) {
                        mask >>= 1;
                        ++shift;
                    }
                    return char(mask ? ((p >> shift) & mask) * 255 / mask : 0);
                };
                out << part(m_image->red_mask) << part(m_image->green_mask) << part(m_image->blue_mask);
            }
    }

private:
    XImage* m_image;
};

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
        if (!XDamageQueryExtension(m_dpy, &m_damageEvents, &errors))
            fail("the X server has no DAMAGE extension");
        XDamageQueryVersion(m_dpy, &major, &minor);
        XSetErrorHandler(ignoreErrors);
        if (!hasWindowManager())
            fail("no window manager on this display (make bench runs the bench through "
                 "tests/scripts/on-desktop.sh)");
        // Every top-level window, and every window manager's frame, is made and maps as a child
        // of the root.
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }

    // Starts the program in its folder and measures it; the program is ended afterwards. With
    // `warm`, that much memory is touched and given back first. `library`: whether the song window
    // has songs to show. `picture`, when not empty: where the song window's picture is kept.
    Run measure(const fs::path& folder, bool library, std::size_t warm, const fs::path& picture)
    {
        // The pointer waits away from where the welcome window will show, as a person's hand.
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), 1, 1, 0);
        XSync(m_dpy, True);
        m_titles.clear();
        m_framed.clear();
        if (warm)
            warmMemory(warm);
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({(folder / "Selvane").string()});
        std::string fault;
        std::optional<Run> run = follow(pid, start, fault);
        if (run)
            fault = checkShown(library, picture);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        XSync(m_dpy, True);
        if (!fault.empty())
            fail(folder.string() + ": " + fault);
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

    // Every drawing that reaches the window or a window inside it is reported, one event each, and
    // so is every change of its title: watched from the moment the window is made, before it can
    // map and paint. Its title may already be set: it is asked for at once while the program
    // starts, and otherwise only when the window maps, since asking holds up the events that come
    // in meanwhile, and so their times (the window manager's frames are made just before they map).
    void watch(Window w, bool askTitle)
    {
        if (m_titles.count(w))
            return;
        XDamageCreate(m_dpy, w, XDamageReportRawRectangles);
        XSelectInput(m_dpy, w, PropertyChangeMask);
        m_titles[w] = askTitle ? std::optional(titleOf(m_dpy, w)) : std::nullopt;
    }

    // The program's window that has mapped: the window itself or, when it is a window manager's
    // frame, the program's window inside it, as the frame's making told.
    Window clientOf(Window mapped) const
    {
        const auto framed = m_framed.find(mapped);
        return framed == m_framed.end() ? mapped : framed->second;
    }

    std::string titleAt(Window w)
    {
        std::optional<std::string>& title = m_titles[w];
        if (!title)
            title = titleOf(m_dpy, w);
        return *title;
    }

    // Follows the program's windows: a click on "Songs" as soon as the welcome window maps, then
    // the song window's mapping and every paint after it, until it stays still.
    std::optional<Run> follow(pid_t pid, Clock::time_point start, std::string& fault)
    {
        const Clock::time_point deadline = start + kLaunchTimeout;
        const auto since = [&](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(t - start).count();
        };
        Run run;
        bool clicked = false;
        m_songWindow = 0;
        m_painted.clear();
        std::optional<Clock::time_point> lastPaint;
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (lastPaint && now - *lastPaint >= kSettle)
                return run;
            if (now >= deadline) {
                fault = !clicked        ? "the welcome window never mapped"
                        : !m_songWindow ? "the song window never mapped after a click on Songs"
                        : !lastPaint    ? "the song window was never painted"
                                        : "the song window never stayed still";
                return std::nullopt;
            }
            if (!XPending(m_dpy)) {
                const auto wait = lastPaint ? *lastPaint + kSettle - now : std::chrono::milliseconds(50);
                pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&p, 1, int(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
                continue;
            }
            // Every event already come in, each timed as it is taken; the program's use is read
            // once after them, when the song window was painted among them.
            bool painted = false;
            while (XPending(m_dpy)) {
                XEvent event;
                XNextEvent(m_dpy, &event);
                const Clock::time_point got = Clock::now();
                if (event.type == m_damageEvents + XDamageNotify) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    if (m_songWindow && damage.drawable == m_songWindow) {
                        lastPaint = got;
                        run.shownMs = since(got);
                        painted = true;
                        m_painted.push_back(damage.area);
                    }
                } else if (event.type == CreateNotify) {
                    if (event.xcreatewindow.parent == DefaultRootWindow(m_dpy) &&
                        !event.xcreatewindow.override_redirect)
                        watch(event.xcreatewindow.window, !clicked);
                } else if (event.type == PropertyNotify) {
                    if (event.xproperty.atom == XA_WM_NAME)
                        m_titles[event.xproperty.window] = titleOf(m_dpy, event.xproperty.window);
                } else if (event.type == ReparentNotify) {
                    if (event.xreparent.parent != DefaultRootWindow(m_dpy))
                        m_framed[event.xreparent.parent] = event.xreparent.window;
                } else if (event.type == MapNotify && !m_songWindow) {
                    const Window mapped = clientOf(event.xmap.window);
                    const std::string title = titleAt(mapped);
                    if (!clicked && title == kWelcomeTitle) {
                        run.welcomeMs = since(got);
                        click(mapped);
                        clicked = true;
                    } else if (clicked && title == kSongWindowTitle) {
                        run.mapMs = since(got);
                        m_songWindow = mapped;
                    }
                }
            }
            if (painted)
                readUse(pid, run);
        }
    }

    // What the last paint left on screen: with a library, the list's rows and the current song's
    // words; in any case the words field was painted after the window mapped.
    std::string checkShown(bool library, const fs::path& picture)
    {
        XWindowAttributes a;
        XGetWindowAttributes(m_dpy, m_songWindow, &a);
        if (!picture.empty())
            Pixels(m_dpy, m_songWindow, {0, 0, a.width, a.height}).save(picture);
        const int areaTop = a.height - kSongAreaHeight; // below the menu bar
        const auto inArea = [&](const Box& box) {
            return Box{box.x, box.y + areaTop, box.width, box.height};
        };
        if (std::none_of(m_painted.begin(), m_painted.end(),
                         [&](const XRectangle& r) { return overlaps(inArea(kWordsBox), r); }))
            return "the song window's words field was not painted after the window mapped";
        if (!library)
            return {};
        if (!Pixels(m_dpy, m_songWindow, inArea(kListBox)).showsText())
            return "the song window showed no songs in its list when it stayed still";
        if (!Pixels(m_dpy, m_songWindow, inArea(kWordsBox)).showsText())
            return "the song window showed no words when it stayed still";
        return {};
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
    int m_damageEvents = 0;
    std::map<Window, std::optional<std::string>> m_titles; // the top-level windows, by their titles
    std::map<Window, Window> m_framed; // a window manager's frames, to the windows in them
    Window m_songWindow = 0;
    std::vector<XRectangle> m_painted; // what the song window's paints reached, since it mapped
};

// --- The report ----------------------------------------------------------------------------------

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

using Figure = std::function<double(const Run&)>;
using Runs = std::vector<Run> Folder::*; // the starts as found, or the warmed ones

double medianOf(const Folder& f, Runs runs, const Figure& figure)
{
    std::vector<double> values;
    for (const Run& r : f.*runs)
        values.push_back(figure(r));
    return median(values);
}

// The median over the rounds of one round's `combine` of two folders' figures.
double pairedMedian(const Folder& a, const Folder& b, Runs runs, const Figure& figure,
                    const std::function<double(double, double)>& combine)
{
    std::vector<double> values;
    for (size_t r = 0; r < (a.*runs).size(); ++r)
        values.push_back(combine(figure((a.*runs)[r]), figure((b.*runs)[r])));
    return median(values);
}

const Figure kWelcome = [](const Run& r) { return r.welcomeMs; };
const Figure kMapped = [](const Run& r) { return r.mapMs; };
const Figure kShown = [](const Run& r) { return r.shownMs; };
const Figure kPeak = [](const Run& r) { return r.peakMb; };
const Figure kFaults = [](const Run& r) { return r.faults; };
const Figure kCpu = [](const Run& r) { return r.cpuMs; };
const auto kMinus = [](double a, double b) { return a - b; };
const auto kOver = [](double a, double b) { return a / b; };

const char* const kColumns = "%12s %12s %12s %12s %9s %12s\n";

void printColumnNames()
{
    std::printf(kColumns, "welcome", "song window", "last paint", "peak memory", "faults", "processor");
}

void printFigures(const Run& r)
{
    std::printf("%9.1f ms %9.1f ms %9.1f ms %9.1f MB %9.0f %9.0f ms\n", r.welcomeMs, r.mapMs, r.shownMs,
                r.peakMb, r.faults, r.cpuMs);
}

void printRun(const std::vector<Program>& programs, const Folder& f, int round, bool warmed)
{
    std::printf("%5d  %-12s %-14s %-7s", round + 1, programs[f.program].name.c_str(),
                libraryName(f.songs).c_str(), warmed ? "warmed" : "found");
    printFigures(warmed ? f.warmed.back() : f.runs.back());
    std::fflush(stdout);
}

// The medians of each folder's starts, each program's library against none, and the current
// build's ratios to each baseline.
void printSummary(const std::vector<Program>& programs, const std::vector<Folder>& folders, Runs runs)
{
    std::printf("%-12s %-14s ", "program", "library");
    printColumnNames();
    for (const Folder& f : folders) {
        Run m;
        m.welcomeMs = medianOf(f, runs, kWelcome);
        m.mapMs = medianOf(f, runs, kMapped);
        m.shownMs = medianOf(f, runs, kShown);
        m.peakMb = medianOf(f, runs, kPeak);
        m.faults = medianOf(f, runs, kFaults);
        m.cpuMs = medianOf(f, runs, kCpu);
        std::printf("%-12s %-14s ", programs[f.program].name.c_str(), libraryName(f.songs).c_str());
        printFigures(m);
    }
    // folders[2p] holds program p with no songs, folders[2p + 1] with the library.
    for (size_t p = 0; p < programs.size(); ++p) {
        const Folder& library = folders[2 * p + 1];
        const Folder& none = folders[2 * p];
        std::printf("%s: %s against none %+.1f ms to the last paint (%+.1f ms to the map), %+.1f MB, %+.0f "
                    "faults, %+.0f ms of processor time\n",
                    programs[p].name.c_str(), libraryName(library.songs).c_str(),
                    pairedMedian(library, none, runs, kShown, kMinus),
                    pairedMedian(library, none, runs, kMapped, kMinus),
                    pairedMedian(library, none, runs, kPeak, kMinus),
                    pairedMedian(library, none, runs, kFaults, kMinus),
                    pairedMedian(library, none, runs, kCpu, kMinus));
    }
    for (size_t p = 1; p < programs.size(); ++p) {
        std::printf("The current build as a ratio to %s (above 1: slower or larger)\n%-14s ",
                    programs[p].name.c_str(), "library");
        printColumnNames();
        for (size_t l = 0; l < 2; ++l) {
            const Folder& mine = folders[l];
            const Folder& theirs = folders[2 * p + l];
            std::printf("%-14s %12.2f %12.2f %12.2f %12.2f %9.2f %12.2f\n", libraryName(mine.songs).c_str(),
                        pairedMedian(mine, theirs, runs, kWelcome, kOver),
                        pairedMedian(mine, theirs, runs, kMapped, kOver),
                        pairedMedian(mine, theirs, runs, kShown, kOver),
                        pairedMedian(mine, theirs, runs, kPeak, kOver),
                        pairedMedian(mine, theirs, runs, kFaults, kOver),
                        pairedMedian(mine, theirs, runs, kCpu, kOver));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int songs = kLimitedSongs;
    bool warmed = true;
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
        else if (arg == "--no-warmed")
            warmed = false;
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
        fail("usage: selvane-startup-bench [--runs N] [--songs N] [--no-warmed] [--keep FOLDER] PROGRAM "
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
            Folder folder{p, library, root / (std::to_string(p) + "-" + std::to_string(library)), {}, {}};
            runToEnd({"/bin/bash", SELVANE_SOURCE_DIR "/scripts/stage-app.sh",
                      fs::absolute(programs[p].path).string(), folder.path.string()});
            for (const auto& file : fs::directory_iterator(root / ("data-" + std::to_string(library))))
                fs::copy_file(file.path(), folder.path / file.path().filename(),
                              fs::copy_options::overwrite_existing);
            folders.push_back(std::move(folder));
        }
    }
    // Every program finds the same backdrop pictures: a baseline's build folder may have no tool
    // to draw them, and a folder without pictures starts with less to read.
    for (const Folder& f : folders)
        if (!fs::exists(f.path / "Images") && fs::exists(folders[0].path / "Images"))
            fs::copy(folders[0].path / "Images", f.path / "Images", fs::copy_options::recursive);

    // For the warmed starts: twice the song file and the program's own, more than any start takes.
    const std::size_t memory =
        2 * std::size_t(fs::file_size(root / ("data-" + std::to_string(songs)) / "lyrics6.svd")) +
        (std::size_t(128) << 20);
    std::printf("Start-up until the song window is seen (its last paint, still for %lld ms after it), as a "
                "fresh process on a desktop with a window manager: %d rounds of starts as the machine is "
                "found%s\n",
                static_cast<long long>(kSettle.count()), runs,
                warmed ? ", each beside a start after memory was touched and given back (warmed)" : "");
    std::printf("%5s  %-12s %-14s %-7s", "round", "program", "library", "start");
    printColumnNames();
    // Each round's starts: every folder as found, then every folder warmed; each round in the other
    // order, so that no start always follows the same other one.
    std::vector<std::pair<size_t, bool>> order;
    for (const bool warm : {false, true})
        if (!warm || warmed)
            for (size_t k = 0; k < folders.size(); ++k)
                order.emplace_back(k, warm);
    for (int r = 0; r < runs; ++r) {
        for (size_t k = 0; k < order.size(); ++k) {
            const auto [index, warm] = order[r % 2 ? order.size() - 1 - k : k];
            Folder& f = folders[index];
            const fs::path picture =
                keep.empty()
                    ? fs::path()
                    : f.path / ("song-window-" + std::to_string(r + 1) + (warm ? "-warmed" : "") + ".ppm");
            const Run run = launcher.measure(f.path, f.songs > 0, warm ? memory : 0, picture);
            (warm ? f.warmed : f.runs).push_back(run);
            printRun(programs, f, r, warm);
        }
    }
    XCloseDisplay(dpy);

    std::printf("\nMedians of the starts as the machine was found\n");
    printSummary(programs, folders, &Folder::runs);
    if (warmed) {
        std::printf("\nBeside them only: medians of the warmed starts (memory touched and given back before "
                    "each), which judge nothing\n");
        printSummary(programs, folders, &Folder::warmed);
    }

    if (songs != kLimitedSongs) {
        std::printf("\nThe limits are for %s; none judged at %s\n", libraryName(kLimitedSongs).c_str(),
                    libraryName(songs).c_str());
        return 0;
    }
    const double extra = pairedMedian(folders[1], folders[0], &Folder::runs, kShown, kMinus);
    const double peak = medianOf(folders[1], &Folder::runs, kPeak);
    const bool fast = extra <= kMaxExtraMs;
    const bool small = peak <= kMaxPeakMb;
    std::printf("\n%s against none, to the last paint, as found: %+.1f ms (limit %.0f): %s\n",
                libraryName(songs).c_str(), extra, kMaxExtraMs, fast ? "ok" : "TOO SLOW");
    std::printf("Peak memory with %s, as found: %.1f MB (limit %.0f): %s\n", libraryName(songs).c_str(), peak,
                kMaxPeakMb, small ? "ok" : "TOO LARGE");
    return fast && small ? 0 : 2;
}
