// Start-up as a person meets it: the release program started as a fresh process in an application
// folder like a real one, on a desktop with a window manager, a click on the welcome window's
// "Songs" launcher as soon as that window maps, and the time from the start until the person sees
// what they came for: the song window's list showing its first rows (its heading alone with no
// songs) and its words field the current song's first line (nothing with no songs).
//
// Every time is read on the X server's clock, the display's own: the start from a change of a
// property on the bench's own window just before the program is started, the paints from the
// DAMAGE extension's reports of every drawing that reaches the window, each stamped by the server
// as it drew. After each paint the bench reads the window's pixels back and looks for the texts it
// expects, drawn here in the window's fonts (Sights.h); once they all show, the end is the last
// paint before the window stays still for kSettle (not counted), so a paint that comes after a
// pause, or work moved to after the window maps, is counted all the same. The times the welcome
// and song windows map are told beside, on the same clock: read as the bench learns of them, or at
// the window's first paint when that came sooner (the server reports no time for a map). At
// the last paint the program's peak resident memory (VmHWM), its minor page faults and the
// processor time it has used are read: on a busy machine the last tells what the program costs
// from what it waited for.
//
// The floor: in every round a bare Qt Widgets program (BareWindow.cpp: a list of ten rows and a text
// field) is started and measured by the same means to its last paint, and every start is also told
// as a ratio to the floor's start of its round: a person's machine differs from this one, the ratio
// less.
//
// An empty library and the large ones (the song file in the page cache) are started in turn, and so
// is a baseline build, when one is named, in the same rounds: each round starts every program with
// every library, in the other order than the round before, so drift in the machine's speed reaches
// every figure alike. Figures are medians; the current build's are also told as ratios to the
// baseline's, each the median of the rounds' own ratios.
//
// Limits, for the current build started as the machine is found: 10,000 songs less than 20 ms slower
// than none and less than 90 MB at the peak; no songs less than 2.5 times the floor; 100,000 songs
// less than 200 ms slower than none. Each is judged by the interval that holds its median
// (Verdict.h), only at looks fixed in advance (after 16 rounds, after every 32 and after
// --max-runs), over which the chance of a wrong verdict is split: met when the whole interval is
// below the limit, missed when the whole interval is at or beyond it, and the first look that
// decides it stands. While one is undecided, more rounds are started (of what it is judged on,
// beside the floor) up to its next look, and up to --max-runs at most; one still undecided then is
// told so, and fails the bench as a limit missed does not: with status 3 instead of 2.
//
// Usage: selvane-startup-bench [--runs N] [--max-runs N] [--songs N[,N...]] [--warmed]
//            [--floor PROGRAM] [--keep FOLDER] PROGRAM [--baseline NAME PROGRAM]
// It runs on the X display it is given, which must have a window manager (make bench gives it a
// private one through tests/scripts/on-desktop.sh). --runs: the least rounds (8), --max-runs: the
// most (96). --songs: the large libraries (10,000 and 100,000); the limits are judged only when one
// they are for is among them. --floor: another bare window program. --warmed: beside each start, a
// second one after as much memory as a start takes is touched and given back (as a machine that
// has just run it would have it ready); its figures are told apart and judge nothing. --keep puts
// the application folders into FOLDER and leaves them there, for a closer look, with each window
// as its start left it (PROGRAM-SONGS-ROUND[-warmed].png).

#include "BenchLibrary.h"
#include "Sights.h"
#include "Verdict.h"
#include "Windows.h"
#include "platform/AppFolder.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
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
using bench::Sight;

// The limits, and the libraries they are for.
constexpr int kLimitedSongs = 10000;
constexpr double kMaxExtraMs = 20;
constexpr double kMaxPeakMb = 90;
constexpr double kMaxTimesFloor = 2.5;
constexpr int kLargeSongs = 100000;
constexpr double kMaxLargeExtraMs = 200;

constexpr auto kLaunchTimeout = std::chrono::seconds(60);
// How long the window must stay still after a paint, once it shows what it should, for that paint
// to be its last. Longer than the wait of a window the window manager never activates (a quarter
// of a second) before it does what activation does, so the words are painted within it either way.
constexpr auto kSettle = std::chrono::milliseconds(1000);
// A window that stays still this long without showing what it should will not show it.
constexpr auto kGiveUp = std::chrono::seconds(5);
// How many of the list's first rows are asked for, at most: more than it has room for.
constexpr int kRowsAskedFor = 64;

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

// --- What each window must show --------------------------------------------------------------------

QRect inside(const QRect& control, int scrollBar)
{
    return control.adjusted(2, 2, -2 - scrollBar, -2);
}
constexpr int kScrollBar = 16;

// The song window with `rows` (each song's row as the list shows it, the first ones) and the
// current song's words, or with no songs.
std::vector<Sight> songWindowSights(const QStringList& rows, const QString& words)
{
    using namespace bench::program;
    const QFont listFont = platform::fonts::widgetFont(kListFont, kListSize);
    const QFont wordsFont = platform::fonts::widgetFont(kWordsFont, kWordsSize);
    const QRect list = inside(kList, kScrollBar);
    const QRect wordsArea = inside(kWordsField, kScrollBar);
    const char* const listName = "the song window's list";
    const char* const wordsName = "the song window's words field";
    if (rows.isEmpty()) {
        // The heading, and no row below it.
        return {Sight(listName, list, listFont, {kListHeading}),
                Sight(listName, list.adjusted(0, kList.top() + kListRowsTop - list.top(), 0, 0)),
                Sight(wordsName, wordsArea)};
    }
    QStringList lines{kListHeading};
    for (const QString& row : rows)
        lines.append(bench::surelyShown(row, listFont, list.width()));
    const QString first = words.section(platform::textcodec::kCr, 0, 0);
    return {
        Sight(listName, list, listFont, lines),
        Sight(wordsName, wordsArea, wordsFont, {bench::surelyShown(first, wordsFont, wordsArea.width())})};
}

std::vector<Sight> bareWindowSights()
{
    using namespace bench::bare;
    QFont listFont(kFontFamily);
    listFont.setPixelSize(kListSize);
    QFont fieldFont(kFontFamily);
    fieldFont.setPixelSize(kFieldSize);
    QStringList rows;
    for (int i = 0; i < kRows; ++i)
        rows.append(row(i));
    return {Sight("the bare window's list", inside(kList, 0), listFont, rows),
            Sight("the bare window's text field", inside(kField, 0), fieldFont, {kFieldText})};
}

// --- The application folders ---------------------------------------------------------------------

// The data files a folder in use holds: the song file and its backup with `songs` songs, the
// member cards and theirs, the calendar and its backup, and the preferences. Returns what the song
// window shows of them.
std::vector<Sight> writeDataFiles(const fs::path& folder, int songs)
{
    fs::create_directories(folder);
    platform::AppFolder::setPath(QString::fromStdString(folder.string()));
    SVmodule::initialise();
    bench::makeSongLibrary(songs);
    QStringList rows;
    for (int i = 0; i < std::min(songs, kRowsAskedFor); ++i)
        rows.append(SVmodule::songRow(i, SVmodule::lyrics(SVmodule::fTitle, i)));
    const QString words =
        songs > 0 ? SVmodule::lyrics(SVmodule::fWords, 0) : QString(); // the song shown first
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
    return songWindowSights(rows, words);
}

struct Program
{
    std::string name; // as the report names it
    std::string path;
};

// One start's figures, its times in milliseconds from the start on the X server's clock.
struct Run
{
    double welcomeMs = std::numeric_limits<double>::quiet_NaN(); // the welcome window mapped
    double mapMs = 0;                                            // the window looked at mapped
    double shownMs = 0;                                          // its last paint: the figure judged
    double peakMb = 0;                                           // these three at the last paint
    double faults = 0;                                           // minor page faults
    double cpuMs = 0;                                            // processor time, user and system
};

// The window a start ends at, and how the bench reaches it.
struct Target
{
    const char* title;   // the window's
    int areaHeight;      // of its area below the menu bar
    const char* welcome; // the window whose "Songs" launcher is clicked first, or none
    std::vector<Sight> sights;
};

struct Folder
{
    size_t program = 0;
    int songs = 0; // -1: the floor, which has no library
    fs::path path; // the program to start
    Target target;
    std::vector<Run> runs;   // one per round, each started as the machine was found
    std::vector<Run> warmed; // one per round, each after warmMemory
};

std::string libraryName(int songs)
{
    if (songs < 0)
        return "bare window";
    if (songs == 0)
        return "no songs";
    return QLocale(QLocale::English).toString(songs).toStdString() + " songs";
}

// --- One start -----------------------------------------------------------------------------------

// Touches `bytes` of fresh memory (in large pages where the system gives them, so that it takes
// the bench few faults) and gives it back, so that the start that follows finds memory the machine
// has ready. A virtual machine that hands memory it does not use back to its host pays many times
// more for memory taken afresh, and by chance; a person's machine is found either way, so this only
// makes the figures kept beside.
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

// The window's pixels as the X server holds them, below its menu bar (its last `areaHeight` rows).
QImage areaOf(Display* dpy, Window w, int areaHeight)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.height < areaHeight)
        return {};
    XImage* const image = XGetImage(dpy, w, 0, a.height - areaHeight, unsigned(a.width), unsigned(areaHeight),
                                    AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage area(a.width, areaHeight, QImage::Format_RGB32);
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
        image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        for (int y = 0; y < areaHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(area.scanLine(y));
            std::memcpy(row, image->data + y * image->bytes_per_line, size_t(a.width) * 4);
            for (int x = 0; x < a.width; ++x)
                row[x] |= 0xff000000;
        }
    } else {
        const auto part = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return int(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
        };
        for (int y = 0; y < areaHeight; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                area.setPixel(
                    x, y,
                    qRgb(part(p, image->red_mask), part(p, image->green_mask), part(p, image->blue_mask)));
            }
    }
    XDestroyImage(image);
    return area;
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
        if (!XDamageQueryExtension(m_dpy, &m_damageEvents, &errors))
            fail("the X server has no DAMAGE extension");
        XDamageQueryVersion(m_dpy, &major, &minor);
        XSetErrorHandler(ignoreErrors);
        if (!hasWindowManager())
            fail("no window manager on this display (make bench runs the bench through "
                 "tests/scripts/on-desktop.sh)");
        // The bench's own window, never shown, whose property changes tell the server's time. Made
        // before the root is watched, so it is never taken for one of the program's.
        m_clockWindow = XCreateSimpleWindow(m_dpy, DefaultRootWindow(m_dpy), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_dpy, m_clockWindow, PropertyChangeMask);
        m_clockAtom = XInternAtom(m_dpy, "SELVANE_BENCH_CLOCK", False);
        // Every top-level window, and every window manager's frame, is made and maps as a child
        // of the root.
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }

    // Starts the program and measures it until `target` shows what it should; the program is ended
    // afterwards. With `warm`, that much memory is touched and given back first. `picture`, when
    // not empty: where the window's picture is kept.
    Run measure(const fs::path& program, const Target& target, std::size_t warm, const fs::path& picture)
    {
        // The pointer waits away from where the welcome window will show, as a person's hand.
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), 1, 1, 0);
        XSync(m_dpy, True);
        m_titles.clear();
        m_framed.clear();
        if (warm)
            warmMemory(warm);
        const Time start = serverTime();
        const pid_t pid = spawn({program.string()});
        std::string fault;
        std::optional<Run> run = follow(pid, start, target, fault);
        if (!picture.empty() && m_window)
            areaOf(m_dpy, m_window, target.areaHeight).save(QString::fromStdString(picture.string()));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        XSync(m_dpy, True);
        if (!run)
            fail(program.string() + ": " + fault);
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

    // The X server's time now: a change of a property on the bench's own window, which the server
    // reports with its time. The events that come in meanwhile wait in the queue, in their order.
    Time serverTime()
    {
        const unsigned long value = 0;
        XChangeProperty(m_dpy, m_clockWindow, m_clockAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XEvent event;
        XIfEvent(
            m_dpy, &event,
            [](Display*, XEvent* e, XPointer clock) {
                return Bool(e->type == PropertyNotify &&
                            e->xproperty.window == *reinterpret_cast<const Window*>(clock));
            },
            reinterpret_cast<XPointer>(&m_clockWindow));
        return event.xproperty.time;
    }

    // Every drawing that reaches the window or a window inside it is reported, one event each, and
    // so is every change of its title: watched from the moment the window is made, before it can
    // map and paint. Its title may already be set: it is asked for at once while the program
    // starts, and otherwise only when the window maps, since asking holds up the events that come
    // in meanwhile (the window manager's frames are made just before they map).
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

    // What the target window does not show yet, or nothing.
    std::string unseen(const Target& target)
    {
        const QImage area =
            areaOf(m_dpy, m_window, target.areaHeight).convertToFormat(QImage::Format_Grayscale8);
        if (area.isNull())
            return std::string(target.title) + " could not be read";
        for (const Sight& sight : target.sights) {
            const std::string missing = sight.missing(area);
            if (!missing.empty())
                return missing;
        }
        return {};
    }

    // Follows the program's windows: a click on "Songs" as soon as the welcome window maps (when the
    // target has one), then the target's mapping and every paint after it, until it shows what it
    // should and stays still.
    std::optional<Run> follow(pid_t pid, Time start, const Target& target, std::string& fault)
    {
        const Clock::time_point deadline = Clock::now() + kLaunchTimeout;
        const auto since = [&](Time t) { return double(std::uint32_t(t - start)); };
        Run run;
        bool clicked = !target.welcome;
        Window welcome = 0;
        m_window = 0;
        std::optional<Clock::time_point> lastPaint; // as the bench learnt of it
        bool shown = false; // the window shows what it should, as read after the last paint
        std::string unseenYet = "nothing";
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (lastPaint && shown && now - *lastPaint >= kSettle) {
                // Still shown once still: nothing drew since, but say so from what is on screen.
                unseenYet = unseen(target);
                if (unseenYet.empty())
                    return run;
                shown = false;
            }
            if (lastPaint && !shown && now - *lastPaint >= kGiveUp) {
                fault =
                    std::string(target.title) + " stayed still without showing what it should: " + unseenYet;
                return std::nullopt;
            }
            if (now >= deadline) {
                fault = !clicked     ? std::string(target.welcome) + " never mapped"
                        : !m_window  ? std::string(target.title) + " never mapped"
                        : !lastPaint ? std::string(target.title) + " was never painted"
                                     : std::string(target.title) + " never stayed still";
                return std::nullopt;
            }
            if (!XPending(m_dpy)) {
                const auto wait = !lastPaint ? std::chrono::milliseconds(50)
                                  : shown    ? *lastPaint + kSettle - now
                                             : *lastPaint + kGiveUp - now;
                pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
                poll(&p, 1, int(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
                continue;
            }
            // Every event already come in; the program's use and the window's pixels are read
            // once after them, when the window was painted among them.
            bool painted = false;
            while (XPending(m_dpy)) {
                XEvent event;
                XNextEvent(m_dpy, &event);
                if (event.type == m_damageEvents + XDamageNotify) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    // A window is painted only once it maps, so its first paint bounds its map
                    // from above, and more closely than the bench's own reading when it is slow.
                    if (welcome && damage.drawable == welcome)
                        run.welcomeMs = std::min(run.welcomeMs, since(damage.timestamp));
                    if (m_window && damage.drawable == m_window) {
                        run.mapMs = std::min(run.mapMs, since(damage.timestamp));
                        lastPaint = Clock::now();
                        run.shownMs = since(damage.timestamp);
                        painted = true;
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
                } else if (event.type == MapNotify && !m_window) {
                    const Window mapped = clientOf(event.xmap.window);
                    const std::string title = titleAt(mapped);
                    if (!clicked && title == target.welcome) {
                        run.welcomeMs = since(serverTime());
                        welcome = mapped;
                        click(mapped);
                        clicked = true;
                    } else if (clicked && title == target.title) {
                        run.mapMs = since(serverTime());
                        m_window = mapped;
                    }
                }
            }
            if (painted) {
                readUse(pid, run);
                if (!shown) {
                    unseenYet = unseen(target);
                    shown = unseenYet.empty();
                }
            }
        }
    }

    void click(Window welcome)
    {
        using namespace bench::program;
        XWindowAttributes a;
        XGetWindowAttributes(m_dpy, welcome, &a);
        int x = 0;
        int y = 0;
        Window child = 0;
        const QPoint launcher = kSongsLauncher.center();
        XTranslateCoordinates(m_dpy, welcome, DefaultRootWindow(m_dpy), launcher.x(),
                              a.height - kWelcomeAreaHeight + launcher.y(), &x, &y, &child);
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), x, y, 0);
        XTestFakeButtonEvent(m_dpy, 1, True, 0);
        XTestFakeButtonEvent(m_dpy, 1, False, 0);
        XFlush(m_dpy);
    }

    Display* m_dpy;
    int m_damageEvents = 0;
    Window m_clockWindow = 0;
    Atom m_clockAtom = 0;
    std::map<Window, std::optional<std::string>> m_titles; // the top-level windows, by their titles
    std::map<Window, Window> m_framed; // a window manager's frames, to the windows in them
    Window m_window = 0;               // the target, once mapped
};

// --- The report ----------------------------------------------------------------------------------

using Figure = std::function<double(const Run&)>;
using Runs = std::vector<Run> Folder::*; // the starts as found, or the warmed ones

const Figure kWelcome = [](const Run& r) { return r.welcomeMs; };
const Figure kMapped = [](const Run& r) { return r.mapMs; };
const Figure kShown = [](const Run& r) { return r.shownMs; };
const Figure kPeak = [](const Run& r) { return r.peakMb; };
const Figure kFaults = [](const Run& r) { return r.faults; };
const Figure kCpu = [](const Run& r) { return r.cpuMs; };
const auto kMinus = [](double a, double b) { return a - b; };
const auto kOver = [](double a, double b) { return a / b; };

std::vector<double> figures(const Folder& f, Runs runs, const Figure& figure)
{
    std::vector<double> values;
    for (const Run& r : f.*runs)
        values.push_back(figure(r));
    return values;
}

// Each round's `combine` of two folders' figures.
std::vector<double> paired(const Folder& a, const Folder& b, Runs runs, const Figure& figure,
                           const std::function<double(double, double)>& combine)
{
    std::vector<double> values;
    for (size_t r = 0; r < std::min((a.*runs).size(), (b.*runs).size()); ++r)
        values.push_back(combine(figure((a.*runs)[r]), figure((b.*runs)[r])));
    return values;
}

const char* const kColumns = "%12s %12s %12s %8s %12s %9s %12s\n";

void printColumnNames()
{
    std::printf(kColumns, "welcome", "window", "last paint", "x floor", "peak memory", "faults", "processor");
}

void printFigures(const Run& r, double timesFloor)
{
    if (std::isnan(r.welcomeMs))
        std::printf("%9s ms ", "-");
    else
        std::printf("%9.1f ms ", r.welcomeMs);
    std::printf("%9.1f ms %9.1f ms %8.2f %9.1f MB %9.0f %9.0f ms\n", r.mapMs, r.shownMs, timesFloor, r.peakMb,
                r.faults, r.cpuMs);
}

const char* const kRowStart = "%5d  %-12s %-14s %-7s";

// The folders, each program with each library; the floor is the first.
struct Bench
{
    std::vector<Program> programs; // the floor first, then the current build, then any baseline
    std::vector<int> libraries;    // no songs first
    std::vector<Folder> folders;
    std::vector<bench::Look> looks; // when each limit is judged

    const Folder& floor() const { return folders[0]; }
    const Folder* find(size_t program, int songs) const
    {
        for (const Folder& f : folders)
            if (f.program == program && f.songs == songs)
                return &f;
        return nullptr;
    }
};

// The round's starts, each with its ratio to the floor's start of the same round (the floor starts
// in every round).
void printRound(const Bench& b, const std::vector<std::pair<size_t, bool>>& order, int round)
{
    for (const auto& [index, warm] : order) {
        const Folder& f = b.folders[index];
        const Run& run = (warm ? f.warmed : f.runs).back();
        const Run& floor = (warm ? b.floor().warmed : b.floor().runs).back();
        std::printf(kRowStart, round + 1, b.programs[f.program].name.c_str(), libraryName(f.songs).c_str(),
                    warm ? "warmed" : "found");
        printFigures(run, run.shownMs / floor.shownMs);
    }
    std::fflush(stdout);
}

// The medians of each folder's starts, each program's libraries against none, and the current
// build's ratios to each baseline.
void printSummary(const Bench& b, Runs runs)
{
    std::printf("%-12s %-14s ", "program", "library");
    printColumnNames();
    for (const Folder& f : b.folders) {
        Run m;
        m.welcomeMs = bench::median(figures(f, runs, kWelcome));
        m.mapMs = bench::median(figures(f, runs, kMapped));
        m.shownMs = bench::median(figures(f, runs, kShown));
        m.peakMb = bench::median(figures(f, runs, kPeak));
        m.faults = bench::median(figures(f, runs, kFaults));
        m.cpuMs = bench::median(figures(f, runs, kCpu));
        std::printf("%-12s %-14s ", b.programs[f.program].name.c_str(), libraryName(f.songs).c_str());
        printFigures(m, bench::median(paired(f, b.floor(), runs, kShown, kOver)));
    }
    for (size_t p = 1; p < b.programs.size(); ++p) {
        const Folder& none = *b.find(p, 0);
        for (const int songs : b.libraries) {
            if (songs == 0)
                continue;
            const Folder& library = *b.find(p, songs);
            std::printf(
                "%s: %s against none %+.1f ms to the last paint (%+.1f ms to the map), %+.1f MB, %+.0f "
                "faults, %+.0f ms of processor time\n",
                b.programs[p].name.c_str(), libraryName(songs).c_str(),
                bench::median(paired(library, none, runs, kShown, kMinus)),
                bench::median(paired(library, none, runs, kMapped, kMinus)),
                bench::median(paired(library, none, runs, kPeak, kMinus)),
                bench::median(paired(library, none, runs, kFaults, kMinus)),
                bench::median(paired(library, none, runs, kCpu, kMinus)));
        }
    }
    for (size_t p = 2; p < b.programs.size(); ++p) {
        std::printf("The current build as a ratio to %s (above 1: slower or larger)\n%-14s ",
                    b.programs[p].name.c_str(), "library");
        std::printf("%12s %12s %12s %12s %9s %12s\n", "welcome", "window", "last paint", "peak memory",
                    "faults", "processor");
        for (const int songs : b.libraries) {
            const Folder& mine = *b.find(1, songs);
            const Folder& theirs = *b.find(p, songs);
            const auto ratio = [&](const Figure& figure) {
                return bench::median(paired(mine, theirs, runs, figure, kOver));
            };
            std::printf("%-14s %12.2f %12.2f %12.2f %12.2f %9.2f %12.2f\n", libraryName(songs).c_str(),
                        ratio(kWelcome), ratio(kMapped), ratio(kShown), ratio(kPeak), ratio(kFaults),
                        ratio(kCpu));
        }
    }
}

// One limit on the current build's starts as found: its figure, one a round, against the limit.
struct Limit
{
    std::string what;
    const char* unit;
    double limit;
    std::vector<double> values;
    std::vector<const Folder*> folders; // whose starts it is judged on
};

// The limits of the libraries in the run; the floor's, when one of them is.
std::vector<Limit> limits(const Bench& b)
{
    std::vector<Limit> all;
    const Folder* none = b.find(1, 0);
    const Folder* limited = b.find(1, kLimitedSongs);
    const Folder* large = b.find(1, kLargeSongs);
    if (!limited && !large)
        return all;
    if (limited) {
        all.push_back({libraryName(kLimitedSongs) + " against none, to the last paint",
                       " ms",
                       kMaxExtraMs,
                       paired(*limited, *none, &Folder::runs, kShown, kMinus),
                       {limited, none}});
        all.push_back({"peak memory with " + libraryName(kLimitedSongs),
                       " MB",
                       kMaxPeakMb,
                       figures(*limited, &Folder::runs, kPeak),
                       {limited}});
    }
    all.push_back({"no songs as a ratio to the bare window, to the last paint",
                   " times",
                   kMaxTimesFloor,
                   paired(*none, b.floor(), &Folder::runs, kShown, kOver),
                   {none, &b.floor()}});
    if (large)
        all.push_back({libraryName(kLargeSongs) + " against none, to the last paint",
                       " ms",
                       kMaxLargeExtraMs,
                       paired(*large, *none, &Folder::runs, kShown, kMinus),
                       {large, none}});
    return all;
}

// The folders the undecided limits are judged on: those no look has decided yet (all of them before
// the first look).
std::set<const Folder*> undecided(const Bench& b)
{
    std::set<const Folder*> folders;
    for (const Limit& l : limits(b))
        if (bench::judgeAtLooks(l.values, l.limit, b.looks).verdict == bench::Verdict::Undecided)
            folders.insert(l.folders.begin(), l.folders.end());
    return folders;
}

// "16, 32, 64 and 96"
std::string roundsOf(const std::vector<bench::Look>& looks)
{
    std::string said;
    for (size_t i = 0; i < looks.size(); ++i)
        said += (i == 0 ? "" : i + 1 == looks.size() ? " and " : ", ") + std::to_string(looks[i].rounds);
    return said;
}

// 0 when every limit is met, 2 when one is missed, 3 when none is missed but one is undecided. Each
// is told with the figures of the look that judged it: the first that decided it, or the last.
int printVerdicts(const Bench& b)
{
    std::printf("Each limit judged after %s rounds, by intervals that hold the median at all those looks "
                "together with 99 chances in 100: met when the interval is below the limit, missed when it "
                "is at or beyond it\n",
                roundsOf(b.looks).c_str());
    int status = 0;
    for (const Limit& l : limits(b)) {
        const bench::Judged judged = bench::judgeAtLooks(l.values, l.limit, b.looks);
        const char* const said = judged.verdict == bench::Verdict::Within ? "ok"
                                 : judged.verdict == bench::Verdict::Over
                                     ? "OVER THE LIMIT"
                                     : "UNDECIDED (the interval holds the limit)";
        std::printf(
            "%s, as found: median %.2f%s, 99%% interval %.2f to %.2f over %d rounds (limit %.2f): %s\n",
            l.what.c_str(), judged.median, l.unit, judged.interval.low, judged.interval.high, judged.rounds,
            l.limit, said);
        if (judged.verdict == bench::Verdict::Over)
            status = 2;
        else if (judged.verdict == bench::Verdict::Undecided && status == 0)
            status = 3;
    }
    return status;
}

std::vector<int> parseLibraries(const std::string& list)
{
    std::vector<int> libraries{0};
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        libraries.push_back(std::max(1, std::atoi(item.c_str())));
    return libraries;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 8;
    int maxRuns = 96;
    std::vector<int> libraries{0, kLimitedSongs, kLargeSongs};
    bool warmed = false;
    std::string keep;
    Bench b;
    b.programs.push_back({"floor", SELVANE_BARE_WINDOW});
    bool understood = true;
    for (int i = 1; i < argc && understood; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--runs" && valued)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--max-runs" && valued)
            maxRuns = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--songs" && valued)
            libraries = parseLibraries(argv[++i]);
        else if (arg == "--warmed")
            warmed = true;
        else if (arg == "--floor" && valued)
            b.programs[0].path = argv[++i];
        else if (arg == "--keep" && valued)
            keep = argv[++i];
        else if (arg == "--baseline" && i + 2 < argc && b.programs.size() == 2) {
            b.programs.push_back({argv[i + 1], argv[i + 2]});
            i += 2;
        } else if (b.programs.size() == 1 && arg[0] != '-')
            b.programs.push_back({"current", arg});
        else
            understood = false;
    }
    if (b.programs.size() < 2 || !understood)
        fail("usage: selvane-startup-bench [--runs N] [--max-runs N] [--songs N[,N...]] [--warmed] "
             "[--floor PROGRAM] [--keep FOLDER] PROGRAM [--baseline NAME PROGRAM]");
    maxRuns = std::max(maxRuns, runs);
    b.libraries = libraries;
    b.looks = bench::looks(maxRuns);

    // The texts the windows must show are drawn here as the program draws them, by Qt, with no
    // window of the bench's own: the X display is only watched.
    std::vector<char*> qtArguments{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
    int qtArgumentCount = int(qtArguments.size());
    QGuiApplication qt(qtArgumentCount, qtArguments.data());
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
    std::map<int, std::vector<Sight>> sights;
    for (const int library : libraries)
        sights[library] = writeDataFiles(root / ("data-" + std::to_string(library)), library);
    b.folders.push_back({0,
                         -1,
                         fs::absolute(b.programs[0].path),
                         {bench::bare::kTitle, bench::bare::kHeight, nullptr, bareWindowSights()},
                         {},
                         {}});
    for (size_t p = 1; p < b.programs.size(); ++p) {
        for (const int library : libraries) {
            const fs::path folder = root / (std::to_string(p) + "-" + std::to_string(library));
            runToEnd({"/bin/bash", SELVANE_SOURCE_DIR "/scripts/stage-app.sh",
                      fs::absolute(b.programs[p].path).string(), folder.string()});
            for (const auto& file : fs::directory_iterator(root / ("data-" + std::to_string(library))))
                fs::copy_file(file.path(), folder / file.path().filename(),
                              fs::copy_options::overwrite_existing);
            b.folders.push_back({p,
                                 library,
                                 folder / "Selvane",
                                 {bench::program::kSongWindowTitle, bench::program::kSongAreaHeight,
                                  bench::program::kWelcomeTitle, sights[library]},
                                 {},
                                 {}});
        }
    }
    // Every program finds the same backdrop pictures: a baseline's build folder may have no tool
    // to draw them, and a folder without pictures starts with less to read.
    const fs::path images = b.folders[1].path.parent_path() / "Images";
    for (const Folder& f : b.folders)
        if (f.songs >= 0 && !fs::exists(f.path.parent_path() / "Images") && fs::exists(images))
            fs::copy(images, f.path.parent_path() / "Images", fs::copy_options::recursive);

    // For the warmed starts: twice the largest song file and the program's own, more than any start
    // takes.
    const std::size_t memory =
        2 * std::size_t(fs::file_size(root / ("data-" + std::to_string(libraries.back())) / "lyrics6.svd")) +
        (std::size_t(128) << 20);
    std::printf("Start-up until the window shows what the person came for and stays still for %lld ms after "
                "its last paint, on the X server's clock, as a fresh process on a desktop with a window "
                "manager: at least %d rounds of starts as the machine is found (up to %d while a limit is "
                "undecided)%s, each beside the bare Qt window (the floor)\n",
                static_cast<long long>(kSettle.count()), runs, maxRuns,
                warmed ? ", each beside a start after memory was touched and given back (warmed)" : "");
    std::printf("%5s  %-12s %-14s %-7s", "round", "program", "library", "start");
    printColumnNames();
    // Each round's starts: every folder as found, then every folder warmed; each round in the other
    // order, so that no start always follows the same other one.
    std::vector<std::pair<size_t, bool>> order;
    for (const bool warm : {false, true})
        if (!warm || warmed)
            for (size_t k = 0; k < b.folders.size(); ++k)
                order.emplace_back(k, warm);
    // After the least rounds, a round starts only what an undecided limit is judged on (one no look
    // has decided yet), beside the floor, as found. A folder left out is never wanted again (every
    // limit judged on it was decided at a look, and that verdict stands), so the starts of any two
    // folders still pair up round by round.
    int rounds = 0;
    for (std::set<const Folder*> wanted;
         rounds < runs || (rounds < maxRuns && !(wanted = undecided(b)).empty()); ++rounds) {
        if (rounds % 2)
            std::reverse(order.begin(), order.end());
        std::vector<std::pair<size_t, bool>> started;
        for (const auto& [index, warm] : order) {
            Folder& f = b.folders[index];
            if (rounds >= runs && (warm || (index > 0 && !wanted.count(&f))))
                continue;
            const fs::path picture =
                keep.empty()
                    ? fs::path()
                    : root / (b.programs[f.program].name + "-" + std::to_string(std::max(0, f.songs)) + "-" +
                              std::to_string(rounds + 1) + (warm ? "-warmed" : "") + ".png");
            (warm ? f.warmed : f.runs)
                .push_back(launcher.measure(f.path, f.target, warm ? memory : 0, picture));
            started.emplace_back(index, warm);
        }
        printRound(b, started, rounds);
        if (rounds % 2)
            std::reverse(order.begin(), order.end());
    }
    XCloseDisplay(dpy);

    std::printf("\nMedians of the starts as the machine was found (x floor: the median of each round's ratio "
                "to the bare window)\n");
    printSummary(b, &Folder::runs);
    if (warmed) {
        std::printf("\nBeside them only: medians of the warmed starts (memory touched and given back before "
                    "each), which judge nothing\n");
        printSummary(b, &Folder::warmed);
    }
    std::printf("\n");
    if (limits(b).empty()) {
        std::printf("The limits are for %s and %s; none judged without them\n",
                    libraryName(kLimitedSongs).c_str(), libraryName(kLargeSongs).c_str());
        return 0;
    }
    const int status = printVerdicts(b);
    if (status == 3)
        std::printf(
            "Undecided after %d rounds: the machine varied too much to tell (more with --max-runs, or on "
            "a quieter machine)\n",
            rounds);
    return status;
}
