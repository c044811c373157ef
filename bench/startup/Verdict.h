#pragma once

#include <vector>

// How the start-up bench judges a limit on figures that vary from start to start: by an interval
// that holds their median, so that the same machine gives the same verdict however the last few
// starts fell.
namespace bench {

double median(std::vector<double> values);

// The figures between which the median lies, with 99 chances in 100. It rests on their order alone
// (the median lies below the k-th smallest of n figures as often as k or more of n tosses of a coin
// come up heads), so one start slowed by the machine moves it no more than any other start. With too
// few figures to tell, it is the whole line.
struct Interval
{
    double low = 0;
    double high = 0;
};
Interval medianInterval(std::vector<double> values);

// Within the limit only when the whole interval is, over it only when the whole interval is.
enum class Verdict { Within, Over, Undecided };
Verdict judge(const Interval& interval, double limit);

} // namespace bench
