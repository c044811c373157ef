#include "BusyLoops.h"
#include "DesktopTest.h"
#include "OnScreen.h"

#include <QProcess>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kWelcome = QStringLiteral("Welcome to Selvane");

struct Race
{
    int copies;  // whole programs started at one moment
    int loops;   // processes that spin beside them
    bool oneCpu; // the programs and the loops share one processor
    int trials;  // in `make test`; SELVANE_RACE_TRIALS asks for another number (hundreds, by hand)
};

void PrintTo(const Race& race, std::ostream* out)
{
    *out << race.copies << " at once, " << race.loops << " busy loops"
         << (race.oneCpu ? " on one processor" : "");
}

class WholeProgramRaceTest : public DesktopTest, public testing::WithParamInterface<Race>
{
};

} // namespace

// Whole programs started on one folder at the same moment on a busy machine, where starting takes
// longer than any wait in the program: in every trial one of them comes up, with its welcome window
// the only window any of them maps, and every other start brings it forward and ends with status 0,
// also while that copy is still starting.
TEST_P(WholeProgramRaceTest, StartsAtOneMomentShowOneWindowAndTheRestHandOver)
{
    const Race race = GetParam();
    const int trials = qEnvironmentVariableIsSet("SELVANE_RACE_TRIALS")
                           ? qEnvironmentVariableIntValue("SELVANE_RACE_TRIALS")
                           : race.trials;
    copyFixtureFolder(QStringLiteral("full"));
    const int processor = race.oneCpu ? busy::oneProcessor() : -1;
    const busy::Loops loops(qEnvironmentVariableIsSet("SELVANE_RACE_LOOPS")
                                ? qEnvironmentVariableIntValue("SELVANE_RACE_LOOPS")
                                : race.loops,
                            processor);
    ASSERT_TRUE(loops.spin());
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        onscreen::MappedWindows mapped;
        std::vector<std::unique_ptr<onscreen::Program>> starts;
        for (int i = 0; i < race.copies; ++i) {
            starts.push_back(std::make_unique<onscreen::Program>(m_dir.path()));
            if (processor >= 0)
                busy::keepTo(starts.back()->process, processor);
        }
        for (const auto& start : starts)
            ASSERT_TRUE(start->start());
        // Every start but one ends by itself; a start waits at most 30 s for the copy it asks.
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const auto& s) { return s->process.state() != QProcess::NotRunning; });
        };
        // A start that maps a window of its own fails the trial at once: it would wait for its
        // message to be answered.
        const auto withWindows = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [&](const auto& s) { return !mapped.of(s->pid()).isEmpty(); });
        };
        EXPECT_TRUE(desktop::waitFor([&] { return running() <= 1 || withWindows() > 1; }, 90000))
            << running() << " copies run";
        ASSERT_LE(withWindows(), 1) << "more than one start mapped a window";
        onscreen::Program* holder = nullptr;
        for (const auto& start : starts) {
            if (start->process.state() != QProcess::NotRunning) {
                holder = start.get();
                continue;
            }
            EXPECT_EQ(start->process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(start->process.exitCode(), 0) << "a start did not hand over";
        }
        ASSERT_NE(holder, nullptr) << "no copy came up";
        EXPECT_TRUE(mapped.waitForMapped(holder->pid(), kWelcome, 60000));
        // Only now, so that a window mapped late would be seen.
        EXPECT_TRUE(holder->waitForKeyboardIn(kWelcome, 60000));
        for (size_t i = 0; i < starts.size(); ++i) {
            const bool holds = starts[i].get() == holder;
            EXPECT_EQ(mapped.namesOf(starts[i]->pid()), holds ? QStringList{kWelcome} : QStringList())
                << "the windows of " << (holds ? "the copy that came up" : "a start that ended");
        }
        EXPECT_TRUE(holder->endBySignal());
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, WholeProgramRaceTest,
                         testing::Values(Race{3, 3, false, 6}, Race{8, 4, false, 3}, Race{3, 6, true, 6},
                                         Race{8, 6, true, 3}));
