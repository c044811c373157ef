// Loading and saving a large song library, each beside the bare file work it cannot avoid:
// reading the file's lines with no decoding, and writing the same bytes. Then the memory the
// library holds after Check Songs, which reads every song's words and chord version.
//
// The library: 10,000 songs, words of 40 lines and chord versions of 80 lines. Loading must take
// at most 4 times the bare read and saving at most 4 times the bare write, on the same run; after
// Check Songs the library may hold at most 10 MB more than before it.
//
// These loops measure the pieces, never a first start: from the second round on they reuse memory
// the first round took and the heap kept, so the cost of first touching fresh pages, which is most
// of what a large library adds to a fresh process's start, never shows here. Start-up is measured
// as a person meets it by selvane-startup-bench (bench/startup).

#include "BenchLibrary.h"
#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "songs/SongCheck.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

using bench::kSongs;

struct Library
{
    Library()
    {
        platform::AppFolder::setPath(dir.path());
        platform::install(std::make_unique<bench::SilentMessages>());
        SVmodule::initialise();
        bench::makeSongLibrary();
        SVmodule::saveLyrics();
        bytes = platform::files::readAll(platform::AppFolder::child(QStringLiteral("lyrics6.svd")));
    }
    QTemporaryDir dir;
    QByteArray bytes;
};

Library& library()
{
    static Library lib;
    return lib;
}

void BM_ReadLines(benchmark::State& state)
{
    const QString path = platform::AppFolder::child(QStringLiteral("lyrics6.svd"));
    for (auto _ : state) {
        const QList<QByteArray> lines = platform::files::readAll(path).split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * library().bytes.size());
}

// Loading as a loop: the reader's own work, not what a fresh process pays for its memory.
void BM_LoadSongs(benchmark::State& state)
{
    for (auto _ : state) {
        SVmodule::loadsongs();
        benchmark::DoNotOptimize(SVmodule::songs);
    }
    if (SVmodule::songs != kSongs - 1)
        state.SkipWithError("the library did not load");
    state.SetBytesProcessed(state.iterations() * library().bytes.size());
}

void BM_WriteBytes(benchmark::State& state)
{
    const QString path = platform::AppFolder::child(QStringLiteral("same-bytes.svd"));
    for (auto _ : state)
        platform::files::writeAtomically(path, library().bytes);
    state.SetBytesProcessed(state.iterations() * library().bytes.size());
}

void BM_SaveSongs(benchmark::State& state)
{
    for (auto _ : state)
        SVmodule::saveLyrics();
    state.SetBytesProcessed(state.iterations() * library().bytes.size());
}

BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_LoadSongs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SaveSongs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// What the program holds on its heap now, in MB.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// The library as start-up leaves it, then Check Songs over it: what it holds afterwards.
bool checkSongsKeepsNoSecondCopy()
{
    SVmodule::loadsongs();
    const double before = heapInUseMb();
    {
        const songs::songcheck::CheckResult result =
            songs::songcheck::checkLibrary(SVmodule::lyrics, SVmodule::lastSong());
        benchmark::DoNotOptimize(result.report.size());
    }
    const double grown = heapInUseMb() - before;
    const bool within = grown <= 10;
    std::printf("Check Songs at %d songs: %+.1f MB held afterwards (limit 10): %s\n", kSongs, grown,
                within ? "ok" : "TOO LARGE");
    return within;
}

// Keeps each benchmark's mean real time so that the ratios can be told after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Song file: %d songs, %lld bytes\n", kSongs, static_cast<long long>(library().bytes.size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool ok = true;
    const auto ratio = [&](const char* what, const char* measured, const char* baseline) {
        if (!reporter.seconds.count(measured) || !reporter.seconds.count(baseline))
            return;
        const double m = reporter.seconds[measured];
        const double b = reporter.seconds[baseline];
        const bool within = m <= 4 * b;
        ok = ok && within;
        std::printf("%s: %.1f ms against %.1f ms, %.2f times (limit 4): %s\n", what, m * 1e3, b * 1e3, m / b,
                    within ? "ok" : "TOO SLOW");
    };
    ratio("Loading", "BM_LoadSongs", "BM_ReadLines");
    ratio("Saving", "BM_SaveSongs", "BM_WriteBytes");
    ok = checkSongsKeepsNoSecondCopy() && ok;
    platform::AppFolder::setPath({});
    return ok ? 0 : 2;
}
