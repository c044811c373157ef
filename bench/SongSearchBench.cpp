// Answering a key press in the song window with a library of 10,000 songs: the letter and key
// searches, the space bar, the page keys and the list and type filters, each on its own (the
// search alone) and as the window answers it (the search, the title list refilled and the window
// brought up to date on screen). Every answer must take less than 50 ms. The library's sort and
// Safe Mode's re-sort have limits of their own.
// These are in-process loops over a library already in memory: they measure the pieces, never what
// a fresh process pays at its first start (bench/startup measures that).

#include "BenchLibrary.h"
#include "Offscreen.h"
#include "platform/TextRules.h"
#include "platformgui/Seams.h"
#include "shell/SvWindow.h"
#include "songs/SongLogic.h"
#include "songs/SongSearch.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::kSongs;
constexpr double kLimitSeconds = 0.050;

// The key state a benchmark sets, as a person holding a key down.
class HeldKeys : public platform::KeyState
{
public:
    bool keyDown(int macKeyCode) override { return macKeyCode == held; }
    bool shiftDown() override { return false; }
    bool optionDown() override { return false; }
    bool commandDown() override { return false; }
    bool controlDown() override { return false; }
    int held = -1;
};
HeldKeys* heldKeys = nullptr;

// Titles of two to five words, keys, list names and types drawn at random (the same every run).
platform::TextTable2 makeLibrary()
{
    static const char* const words[] = {"amazing", "grace", "how",     "great", "thou",   "art",   "be",
                                        "still",   "holy",  "lord",    "shine", "jesus",  "in",    "christ",
                                        "alone",   "come",  "now",     "is",    "the",    "time",  "to",
                                        "worship", "open",  "eyes",    "of",    "my",     "heart", "king",
                                        "[intro]", "10000", "reasons", "oh",    "praise", "yes",   "victory"};
    static const char* const keys[] = {"C", "C#", "Db", "D",  "Eb", "E",  "F",  "F#",  "G",   "Ab",
                                       "A", "Bb", "B",  "Am", "Em", "Dm", "Bm", "F#m", "C#m", ""};
    static const char* const lists[] = {"A list", "B list", "C list", ""};
    static const char* const types[] = {"Praise", "Worship", "Hymns", "Ministry", "Solos", ""};
    QRandomGenerator random(20240707);
    const auto pick = [&](const auto& from) {
        return QString::fromUtf8(from[random.bounded(int(std::size(from)))]);
    };
    platform::TextTable2 table(SVmodule::kSongFields - 1, kSongs - 1);
    for (int i = 0; i < kSongs; ++i) {
        QStringList title;
        const int count = 2 + int(random.bounded(4));
        for (int w = 0; w < count; ++w)
            title.append(pick(words));
        title.first()[0] = title.first()[0].toUpper();
        table(SVmodule::fTitle, i) = title.join(QLatin1Char(' '));
        table(SVmodule::fKey, i) = pick(keys);
        table(SVmodule::fWords, i) = QStringLiteral("Words of the song\rover two lines");
        table(SVmodule::fList, i) = pick(lists);
        table(SVmodule::fType, i) = pick(types);
    }
    return table;
}

// Puts the library into the program's state before each benchmark: the song file benchmarks in
// this executable load their own.
void useLibrary()
{
    static const platform::TextTable2 library = makeLibrary();
    SVmodule::lyrics = library;
    SVmodule::songs = float(kSongs - 1);
    SVmodule::current = 0;
    SVmodule::SongHasChanged = false;
}

// The seams every window benchmark uses, installed once.
void installSeams()
{
    static bool installed = [] {
        platform::install(std::make_unique<bench::SilentMessages>());
        auto keys = std::make_unique<HeldKeys>();
        heldKeys = keys.get();
        platform::install(std::move(keys));
        return true;
    }();
    (void)installed;
}

// Times each answer itself and marks the benchmark failed when the slowest one took 50 ms or more.
class AnswerTimer
{
public:
    explicit AnswerTimer(benchmark::State& state, double limitSeconds = kLimitSeconds)
        : m_state(state), m_limit(limitSeconds)
    {
    }
    ~AnswerTimer()
    {
        m_state.counters["slowest_ms"] = m_slowest * 1e3;
        if (m_slowest >= m_limit)
            m_state.SkipWithError("an answer took longer than its limit");
    }
    template <class F> void answer(F&& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        m_slowest = std::max(m_slowest, took.count());
    }

private:
    benchmark::State& m_state;
    double m_limit;
    double m_slowest = 0;
};

// An application of its own and the song window on show in it, with its four filter menus filled
// and the whole library listed. Both go at the end of the benchmark, the window first: an
// application left to the end of the program would be torn down after the libraries it needs.
class WindowBench
{
public:
    WindowBench()
    {
        useOffscreenPlatform();
        installSeams();
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        songs::Songwindow& w = songs::Songwindow::get();
        for (const char* row : {"Any", "Praise", "Worship", "Hymns", "Ministry", "Solos"})
            w.typeCM->addRow(QLatin1String(row));
        for (const char* row : {"Every song", "A list", "B list", "C list"})
            w.listCM->addRow(QLatin1String(row));
        w.popup();
        w.show();
        QApplication::processEvents();
    }
    ~WindowBench()
    {
        shell::WindowAccessor<songs::Songwindow>::destroy();
        m_app.reset();
    }
    songs::Songwindow& window() { return songs::Songwindow::get(); }

private:
    char m_name[14] = "selvane-bench";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_app;
};

// A key press reaching the window, and everything it leaves for the screen done.
void pressKey(songs::Songwindow& w, int key, const QString& text, int macCode = -1)
{
    heldKeys->held = macCode;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QApplication::processEvents();
    heldKeys->held = -1;
}

const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzH[");
const QString kKeyLetters = QStringLiteral("ABCDEFG");

// --- The searches alone ---------------------------------------------------------------------------

void BM_SearchTitles(benchmark::State& state)
{
    useLibrary();
    AnswerTimer timer(state);
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            const auto list = SVmodule::searchFor(kLetters.mid(n++ % kLetters.size(), 1));
            benchmark::DoNotOptimize(list->rows.size());
        });
}

void BM_SearchKeys(benchmark::State& state)
{
    useLibrary();
    AnswerTimer timer(state);
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            const auto list = SVmodule::searchFor(kKeyLetters.mid(n++ % kKeyLetters.size(), 1));
            benchmark::DoNotOptimize(list->rows.size());
        });
}

void BM_WholeLibraryRows(benchmark::State& state)
{
    useLibrary();
    AnswerTimer timer(state);
    for (auto _ : state)
        timer.answer([&] { benchmark::DoNotOptimize(SVmodule::songRows().size()); });
}

void BM_FilterSongs(benchmark::State& state)
{
    useLibrary();
    AnswerTimer timer(state);
    const QString types[] = {QStringLiteral("Any"), QStringLiteral("Worship"), QStringLiteral("hymns")};
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            benchmark::DoNotOptimize(songs::songsearch::songsOf(SVmodule::lyrics, kSongs - 1,
                                                                QStringLiteral("b LIST"), types[n++ % 3])
                                         .size());
        });
}

// The library's sort, as Safe Mode runs it after a title was typed, on 10,000 songs with many
// repeated titles in both cases; then the order of 10,000 titles of two kinds taking turns, whose
// runs of equal titles are as long as they get. Limit: one second each.
void BM_SortLibrary(benchmark::State& state)
{
    std::mt19937 random(99);
    platform::TextTable2 unsorted(SVmodule::kSongFields - 1, kSongs - 1);
    for (int s = 0; s < kSongs; ++s) {
        const int n = int(random() % 3000);
        unsorted(SVmodule::fTitle, s) =
            (n % 2 ? QStringLiteral("Song %1") : QStringLiteral("SONG %1")).arg(n / 2);
        for (int f = 1; f < SVmodule::kSongFields; ++f)
            unsorted(f, s) = QString::number(s);
    }
    AnswerTimer timer(state, 1.0);
    for (auto _ : state) {
        state.PauseTiming();
        platform::TextTable2 table = unsorted;
        state.ResumeTiming();
        timer.answer([&] { songs::songlogic::sortLibrary(table, kSongs - 1); });
    }
}

void BM_SortTwoTitles(benchmark::State& state)
{
    std::vector<QString> titles(static_cast<size_t>(kSongs));
    for (size_t s = 0; s < titles.size(); ++s)
        titles[s] = s % 2 ? QStringLiteral("b") : QStringLiteral("A");
    AnswerTimer timer(state, 1.0);
    for (auto _ : state)
        timer.answer([&] { benchmark::DoNotOptimize(platform::textrules::sortedOrder(titles).size()); });
}

// --- The window's answers -------------------------------------------------------------------------

void BM_WindowLetterKey(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    AnswerTimer timer(state);
    int n = 0;
    for (auto _ : state)
        timer.answer([&] { pressKey(w, Qt::Key_unknown, kLetters.mid(n++ % kLetters.size(), 1)); });
}

void BM_WindowKeySearch(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    AnswerTimer timer(state);
    int n = 0;
    for (auto _ : state)
        timer.answer([&] { pressKey(w, Qt::Key_unknown, kKeyLetters.mid(n++ % kKeyLetters.size(), 1)); });
}

// The largest refill: every song back in the list, after a letter search emptied most of it.
void BM_WindowSpaceBar(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    AnswerTimer timer(state);
    for (auto _ : state) {
        state.PauseTiming();
        pressKey(w, Qt::Key_Q, QStringLiteral("q"));
        state.ResumeTiming();
        timer.answer([&] { pressKey(w, Qt::Key_Space, QStringLiteral(" ")); });
    }
}

void BM_WindowPageKeys(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    AnswerTimer timer(state);
    const std::pair<int, int> keys[] = {{Qt::Key_PageUp, platform::mackey::PageUp},
                                        {Qt::Key_End, platform::mackey::End},
                                        {Qt::Key_PageUp, platform::mackey::PageUp},
                                        {Qt::Key_PageDown, platform::mackey::PageDown},
                                        {Qt::Key_Home, platform::mackey::Home}};
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            const auto [key, mac] = keys[n++ % 5];
            pressKey(w, key, {}, mac);
        });
}

// Page keys while a search shows a few songs: the stepped-to song's row is looked for.
void BM_WindowPageKeysInASearch(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    pressKey(w, Qt::Key_unknown, QStringLiteral("h"));
    AnswerTimer timer(state);
    for (auto _ : state)
        timer.answer([&] { pressKey(w, Qt::Key_PageUp, {}, platform::mackey::PageUp); });
}

// The list filter: a list name, then the whole library again, each with its first song shown.
void BM_WindowListFilter(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    w.typeCM_Action(QStringLiteral("Any"));
    AnswerTimer timer(state);
    const QString lists[] = {QStringLiteral("A list"), QStringLiteral("Every song")};
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            w.listCM_Action(lists[n++ % 2]);
            QApplication::processEvents();
        });
}

void BM_WindowTypeFilter(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    w.listCM_Action(QStringLiteral("B list"));
    AnswerTimer timer(state);
    const QString types[] = {QStringLiteral("Any"), QStringLiteral("Worship"), QStringLiteral("Hymns")};
    int n = 0;
    for (auto _ : state)
        timer.answer([&] {
            w.typeCM_Action(types[n++ % 3]);
            QApplication::processEvents();
        });
}

// Safe Mode after a title was typed: the whole library re-sorted, the list refilled and the song
// found in it again. Limit: 100 ms.
void BM_WindowSafeModeResort(benchmark::State& state)
{
    useLibrary();
    WindowBench bench;
    songs::Songwindow& w = bench.window();
    w.bakbutt->setChecked(true); // automatic backup off: the benchmark writes no file
    AnswerTimer timer(state, 0.100);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.editbutt_Action();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, kLetters.mid(n++ % 26, 1));
        QApplication::sendEvent(w.titlefield, &typed);
        state.ResumeTiming();
        timer.answer([&] {
            w.confirmbutt_Action();
            QApplication::processEvents();
        });
    }
    SVmodule::SongHasChanged = false; // nothing to save when the window goes
}

} // namespace

BENCHMARK(BM_SearchTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeLibraryRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterSongs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortTwoTitles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowLetterKey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowKeySearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowSpaceBar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPageKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPageKeysInASearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowListFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowTypeFilter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowSafeModeResort)->Unit(benchmark::kMillisecond)->UseRealTime();
