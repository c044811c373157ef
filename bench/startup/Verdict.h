#pragma once

#include <vector>

// How the start-up bench judges a limit on a figure that varies from start to start, taken once a
// round: by an interval that holds the figure's median, judged only at a few looks fixed in advance,
// so that the chance of a wrong verdict stays the one the bench states however many rounds it
// takes.
namespace bench {

double median(std::vector<double> values);

// The chance of each wrong verdict, over all the looks together: a limit judged met when the median
// is at or beyond it, or missed when the median is within it. Half of 1 in 100 each, so the
// intervals of all the looks hold the median together with 99 chances in 100.
constexpr double kWrongChance = 0.005;

// The figures between which the median lies: from the k-th smallest of them to the k-th largest.
// It rests on their order alone (the median lies below the k-th smallest of n figures only when
// fewer than k of them lie below it, as often as fewer than k of n tosses of a coin come up heads),
// so one start slowed by the machine moves it no more than any other start. With k = 0 (too few
// figures to tell), it is the whole line.
struct Interval
{
    double low = 0;
    double high = 0;
};
Interval medianInterval(std::vector<double> values, int k);

// The largest k for n figures with a chance of fewer than k heads in n tosses (of the median lying
// below the interval, or above it) of at most `chance`: the interval of a single look.
int innerRank(int n, double chance);

// Met only when the whole interval is below the limit; missed only when the whole interval is at or
// beyond it: a figure equal to the limit counts against the build.
enum class Verdict { Within, Over, Undecided };
Verdict judge(const Interval& interval, double limit);

// A look: after how many rounds, and the k of its interval.
struct Look
{
    int rounds = 0;
    int k = 0;
};

// The looks for a limit judged on at most `most` rounds: after 16 rounds, after every 32 (32, 64,
// 96 ...) and after `most`. The chance of a wrong verdict is spent over them in proportion to the
// rounds (an alpha-spending rule): by the look after n rounds, at most n / most of kWrongChance on
// each side. Each look's k is the largest that keeps the chance of the median lying below the
// interval at that look or an earlier one within that share, reckoned exactly over the tosses of a
// fair coin as the rounds come; what a look cannot use (k comes in whole steps) is left to the
// later ones. For 96 rounds: k is 2, 8, 21 and 35, and 0.49% is spent on each side.
std::vector<Look> looks(int most);

// A limit as the rounds came, each round's figure in `values`: judged at each look the figures
// have reached, in turn, the first that decides it is its verdict, however the later rounds fall
// (the bench may go on starting what it is judged on for another limit). Undecided at the last
// look reached, or before the first.
struct Judged
{
    Verdict verdict = Verdict::Undecided;
    int rounds = 0; // the look's, or all the figures' when no look is reached
    double median = 0;
    Interval interval;
};
Judged judgeAtLooks(const std::vector<double>& values, double limit, const std::vector<Look>& looks);

} // namespace bench
