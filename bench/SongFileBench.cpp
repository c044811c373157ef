// Loading and saving a large song library, each beside the bare file work it cannot avoid:
// reading the file's lines with no decoding, and writing the same bytes.
//
// The library: 10,000 songs, words of 40 lines and chord versions of 80 lines. Loading must take
// at most 4 times the bare read and saving at most 4 times the bare write, on the same run.

#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kSongs = 10000;
constexpr int kWordLines = 40;
constexpr int kChordLines = 80;

// A benchmark must never stop at a message box.
class SilentMessages : public Messages
{
public:
    void show(const QString&) override {}
    void beep() override {}
};

QString lyricLine(QRandomGenerator& random)
{
    static const char* const words[] = {"grace",  "amazing", "how",    "sweet", "the",  "sound", "that",
                                        "saved",  "a",       "wretch", "like",  "me",   "once",  "lost",
                                        "now",    "found",   "blind",  "see",   "Herr", "König", "Ehre",
                                        "gloire", "à",       "toi",    "holy",  "is",   "Lord",  "forever"};
    QString line;
    const int count = 5 + int(random.bounded(4));
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            line += QLatin1Char(' ');
        line += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
    }
    return line;
}

QString chordLine(QRandomGenerator& random)
{
    static const char* const chords[] = {"G", "D/F#", "Em", "C", "Am7", "Dsus4", "Bb", "F#m"};
    QString line;
    for (int c = 0; c < 4; ++c)
        line += QString::fromLatin1(chords[random.bounded(int(std::size(chords)))]).leftJustified(8);
    return line.trimmed();
}

void makeLibrary()
{
    QRandomGenerator random(20240601);
    const QString cr(QChar(13));
    SVmodule::songs = kSongs - 1;
    SVmodule::lyrics = TextTable2(17, kSongs - 1);
    for (int i = 0; i < kSongs; ++i) {
        QStringList words;
        QStringList chordVersion;
        for (int l = 0; l < kWordLines; ++l)
            words.append(lyricLine(random));
        for (int l = 0; l < kChordLines / 2; ++l) {
            chordVersion.append(chordLine(random));
            chordVersion.append(words[l]);
        }
        const QString fields[SVmodule::kSongFields] = {QStringLiteral("Song %1 ").arg(i) + lyricLine(random),
                                                       QStringLiteral("G"),
                                                       words.join(cr),
                                                       QStringLiteral("Author Unknown"),
                                                       chordVersion.join(cr),
                                                       QStringLiteral("A list"),
                                                       QStringLiteral("Worship"),
                                                       QString::number(100000 + i),
                                                       QString::number(i % 50),
                                                       QStringLiteral("40"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("20"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("20"),
                                                       QStringLiteral("0"),
                                                       QStringLiteral("0")};
        for (int f = 0; f < SVmodule::kSongFields; ++f)
            SVmodule::lyrics(f, i) = fields[f];
    }
}

struct Library
{
    Library()
    {
        AppFolder::setPath(dir.path());
        install(std::make_unique<SilentMessages>());
        SVmodule::initialise();
        SVmodule::cr = QString(QChar(13));
        makeLibrary();
        SVmodule::saveLyrics();
        bytes = files::readAll(AppFolder::child(QStringLiteral("lyrics6.svd")));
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
    const QString path = AppFolder::child(QStringLiteral("lyrics6.svd"));
    for (auto _ : state) {
        const QList<QByteArray> lines = files::readAll(path).split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * library().bytes.size());
}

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
    const QString path = AppFolder::child(QStringLiteral("same-bytes.svd"));
    for (auto _ : state)
        files::writeAtomically(path, library().bytes);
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
    AppFolder::setPath({});
    return ok ? 0 : 2;
}
