#include "Verdict.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace bench {
void PrintTo(Verdict verdict, std::ostream* out)
{
    *out << (verdict == Verdict::Within ? "within" : verdict == Verdict::Over ? "over" : "undecided");
}
} // namespace bench

// A limit is judged by the interval that holds the median of a figure taken once a round: met or
// missed only when the whole interval says so, and only at the looks fixed in advance, so that the
// chance of a wrong verdict is the one the bench states however many rounds it takes.
namespace {

constexpr double kLimit = 20;
constexpr int kMostRounds = 96; // as make bench runs it

TEST(VerdictTest, OnlyTheWholeIntervalDecides)
{
    struct Case
    {
        const char* what;
        std::vector<double> values;
        bench::Verdict verdict; // against a limit of 20, by a single look's interval
    } cases[] = {
        {"all within", {12, 15, 9, 18, 14, 11, 16, 13}, bench::Verdict::Within},
        {"all over", {22, 25, 29, 38, 24, 21, 26, 23}, bench::Verdict::Over},
        {"the median within, a start over", {12, 15, 9, 18, 14, 11, 16, 23}, bench::Verdict::Undecided},
        {"the median over, a start within", {22, 25, 29, 38, 24, 21, 26, 13}, bench::Verdict::Undecided},
        {"too few to tell", {12, 15, 9, 18, 14}, bench::Verdict::Undecided},
        // A figure equal to the limit counts against the build: the interval's top at the limit is
        // not within it, its bottom at the limit is at it.
        {"all at the limit", {20, 20, 20, 20, 20, 20, 20, 20}, bench::Verdict::Over},
        {"the highest at the limit", {12, 15, 9, 18, 14, 11, 16, 20}, bench::Verdict::Undecided},
        {"the lowest at the limit", {22, 25, 29, 38, 24, 20, 26, 23}, bench::Verdict::Over},
        // Of 21, four at each end may stray: a few starts slowed by the machine decide nothing.
        {"four slow starts of 21",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11, 12, 13, 14, 15, 16, 90, 95, 99, 120},
         bench::Verdict::Within},
        {"five slow starts of 21",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11, 12, 13, 14, 15, 90, 92, 95, 99, 120},
         bench::Verdict::Undecided},
    };
    for (const Case& c : cases) {
        const int k = bench::innerRank(int(c.values.size()), bench::kWrongChance);
        EXPECT_EQ(bench::judge(bench::medianInterval(c.values, k), kLimit), c.verdict) << c.what;
    }
}

// The first look that decides a limit stands as more rounds come (the bench may go on starting what
// it is judged on for another limit), and nothing is judged between the looks.
TEST(VerdictTest, TheFirstLookThatDecidesStands)
{
    const std::vector<bench::Look> looks = bench::looks(kMostRounds);
    ASSERT_GE(looks.size(), 2u);
    const int first = looks[0].rounds;
    const int second = looks[1].rounds;
    // Within at the first look; with the rounds up to the second all at 30, the second would not be.
    std::vector<double> values(size_t(first), 10);
    values.resize(size_t(second), 30);
    const bench::Judged judged = bench::judgeAtLooks(values, kLimit, looks);
    EXPECT_EQ(judged.verdict, bench::Verdict::Within);
    EXPECT_EQ(judged.rounds, first);
    EXPECT_EQ(judged.interval.high, 10);
    // One round short of the first look, however clear, is not judged yet.
    values.assign(size_t(first - 1), 10);
    EXPECT_EQ(bench::judgeAtLooks(values, kLimit, looks).verdict, bench::Verdict::Undecided);
}

// --- The whole stop rule, simulated ---------------------------------------------------------------
//
// Figures are drawn at random, one a round, as the bench takes them: whole milliseconds (the
// server's clock), so some fall exactly on the limit. Each trial is judged as the bench judges it:
// at each look its rounds reach, the first that decides ends it, up to kMostRounds. A look judges
// only the rounds up to it, so judging all kMostRounds figures at once gives the verdict the rounds
// would have come to one by one.

struct Outcomes
{
    int trials = 0;
    int within = 0;
    int over = 0;
    double share(int count) const { return double(count) / trials; }
};

using Draw = std::function<double(std::mt19937_64&)>;

Outcomes simulate(const Draw& draw, int trials, std::uint64_t seed)
{
    const std::vector<bench::Look> looks = bench::looks(kMostRounds);
    std::mt19937_64 random(seed);
    Outcomes outcomes;
    outcomes.trials = trials;
    std::vector<double> values(kMostRounds);
    for (int t = 0; t < trials; ++t) {
        for (double& v : values)
            v = draw(random);
        const bench::Verdict verdict = bench::judgeAtLooks(values, kLimit, looks).verdict;
        outcomes.within += verdict == bench::Verdict::Within;
        outcomes.over += verdict == bench::Verdict::Over;
    }
    return outcomes;
}

// A build whose starts fall within the limit with chance `within`, the others at or beyond it, each
// at a distance from the limit as a start varies (half of a normal spread of 20 ms).
Draw aroundTheLimit(double within)
{
    return [within](std::mt19937_64& random) {
        std::normal_distribution<double> spread(0, 20);
        const double apart = std::floor(std::abs(spread(random)));
        return std::bernoulli_distribution(within)(random) ? kLimit - 1 - apart : kLimit + apart;
    };
}

// A build whose starts vary normally around `median` by `spread`, in whole milliseconds.
Draw normal(double median, double spread)
{
    return [median, spread](std::mt19937_64& random) {
        return std::round(std::normal_distribution<double>(median, spread)(random));
    };
}

// The most wrong verdicts in `trials` that a rule wrong with chance kWrongChance, exactly, goes
// beyond with a chance of at most 1 in 10,000: the bound on what a rule that keeps its odds shows.
int mostWrong(int trials)
{
    const double p = bench::kWrongChance;
    double beyond = 1;
    for (int c = 0; c <= trials; ++c) {
        beyond -= std::exp(std::lgamma(trials + 1.0) - std::lgamma(c + 1.0) - std::lgamma(trials - c + 1.0) +
                           c * std::log(p) + (trials - c) * std::log1p(-p));
        if (beyond <= 1e-4)
            return c;
    }
    return trials;
}

// A build whose median sits at the limit, or beyond it with 45% of its starts within, is judged met
// no more often than the bench states (kWrongChance: 0.5%); nor is one within it with 55% of its
// starts within judged missed more often. Each case fails only beyond mostWrong: a rule wrong 0.5%
// of the time, exactly, goes beyond it with a chance of 1 in 10,000, taken with the seed, and this
// rule is wrong at most 0.49% of the time (exactly, at the limit; 0.04% in the others). At the
// limit, 10,000 trials allow 78 (0.78%): looking at every round, each look at 0.5%, is wrong 2.7%
// of the time there (some 270 trials), and counting a figure equal to the limit as within it 1.3%
// (some 130).
TEST(VerdictTest, AWrongVerdictIsNoMoreLikelyThanStated)
{
    struct Case
    {
        const char* what;
        double within; // the chance of a start within the limit
        bench::Verdict wrong;
        int trials;
    } cases[] = {
        {"the median at the limit", 0.50, bench::Verdict::Within, 10000},
        {"the median beyond the limit, 45% of starts within", 0.45, bench::Verdict::Within, 5000},
        {"the median within the limit, 55% of starts within", 0.55, bench::Verdict::Over, 5000},
    };
    std::uint64_t seed = 1;
    for (const Case& c : cases) {
        const Outcomes o = simulate(aroundTheLimit(c.within), c.trials, seed++);
        const int wrong = c.wrong == bench::Verdict::Within ? o.within : o.over;
        std::printf("%s: judged %s in %d of %d trials (%.3f%%), at most %d allowed\n", c.what,
                    c.wrong == bench::Verdict::Within ? "met" : "missed", wrong, c.trials,
                    100 * o.share(wrong), mostWrong(c.trials));
        EXPECT_LE(wrong, mostWrong(c.trials)) << c.what;
    }
}

// The rule still decides: a build well within the limit is judged met within kMostRounds rounds,
// one well beyond it missed. A build like the program as it is (+11 to +15 ms against a limit of
// 20 ms, with starts that vary some 20 ms) is judged met within 96 rounds 71%, 42% and 17% of the
// time (exactly, for a normal spread): no rule that keeps its odds at 0.5% with the median's
// interval does much better within 96 rounds (a single look after 96 does 69%, 40% and 15%); the
// rest stay undecided. Each bound lies at least six standard errors of 4,000 trials below the
// share the rule keeps; judged at every round, each look given an equal part of the chance, a
// build at +8 ms is met 72% of the time and one at +13 ms 12%.
TEST(VerdictTest, ABuildClearlyOnOneSideIsDecided)
{
    constexpr int kTrials = 4000;
    struct Case
    {
        double median; // ms, each start varying 20 ms around it
        bench::Verdict verdict;
        double atLeast; // the share of trials judged so
    } cases[] = {
        {5, bench::Verdict::Within, 0.98},  {8, bench::Verdict::Within, 0.90},
        {11, bench::Verdict::Within, 0.64}, {13, bench::Verdict::Within, 0.35},
        {15, bench::Verdict::Within, 0.12}, {40, bench::Verdict::Over, 0.99},
    };
    std::uint64_t seed = 100;
    for (const Case& c : cases) {
        const Outcomes o = simulate(normal(c.median, 20), kTrials, seed++);
        const double judged = o.share(c.verdict == bench::Verdict::Within ? o.within : o.over);
        std::printf("%+.0f ms against a limit of %.0f ms: met %.1f%%, missed %.1f%%, undecided %.1f%%\n",
                    c.median, kLimit, 100 * o.share(o.within), 100 * o.share(o.over),
                    100 * (1 - o.share(o.within) - o.share(o.over)));
        EXPECT_GE(judged, c.atLeast) << c.median << " ms";
    }
}

} // namespace
