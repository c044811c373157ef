#include "Verdict.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bench {

namespace {

// The rounds of the first look, and between the later ones.
constexpr int kFirstLook = 16;
constexpr int kBetweenLooks = 32;

// The chance of each count of heads in `tosses` tosses of a fair coin, from `heads`, the chance of
// each count in fewer tosses: what the counts became after one toss more, each time.
void toss(std::vector<double>& heads, int tosses)
{
    while (int(heads.size()) <= tosses) {
        heads.push_back(0);
        for (size_t j = heads.size() - 1; j > 0; --j)
            heads[j] = (heads[j] + heads[j - 1]) / 2;
        heads[0] /= 2;
    }
}

double sortedMedian(const std::vector<double>& sorted)
{
    if (sorted.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

Interval sortedInterval(const std::vector<double>& sorted, int k)
{
    const int n = int(sorted.size());
    if (k <= 0 || 2 * k > n + 1)
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {sorted[size_t(k - 1)], sorted[size_t(n - k)]};
}

} // namespace

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return sortedMedian(values);
}

Interval medianInterval(std::vector<double> values, int k)
{
    std::sort(values.begin(), values.end());
    return sortedInterval(values, k);
}

int innerRank(int n, double chance)
{
    std::vector<double> heads{1};
    toss(heads, n);
    int k = 0;
    for (double fewer = 0; k < n && fewer + heads[size_t(k)] <= chance; ++k)
        fewer += heads[size_t(k)];
    return k;
}

Verdict judge(const Interval& interval, double limit)
{
    if (interval.high < limit)
        return Verdict::Within;
    if (interval.low >= limit)
        return Verdict::Over;
    return Verdict::Undecided;
}

std::vector<Look> looks(int most)
{
    std::vector<int> rounds;
    for (int n = kFirstLook; n < most; n = n == kFirstLook ? kBetweenLooks : n + kBetweenLooks)
        rounds.push_back(n);
    rounds.push_back(most);
    // The chance of each count of heads among the tosses that no earlier look has decided: a look
    // at n rounds decides on fewer than k heads of n, and those counts go no further. Reckoned for
    // one side; the other is the same, and a verdict on either only ends tosses sooner.
    std::vector<double> heads{1};
    double spent = 0;
    std::vector<Look> all;
    for (const int n : rounds) {
        toss(heads, n);
        const double allowed = kWrongChance * n / most;
        int k = 0;
        for (; k < n && spent + heads[size_t(k)] <= allowed; ++k) {
            spent += heads[size_t(k)];
            heads[size_t(k)] = 0;
        }
        all.push_back({n, k});
    }
    return all;
}

Judged judgeAtLooks(const std::vector<double>& values, double limit, const std::vector<Look>& looks)
{
    Judged judged;
    std::vector<double> first;
    for (const Look& look : looks) {
        if (look.rounds > int(values.size()))
            break;
        first.assign(values.begin(), values.begin() + look.rounds);
        std::sort(first.begin(), first.end());
        judged.rounds = look.rounds;
        judged.median = sortedMedian(first);
        judged.interval = sortedInterval(first, look.k);
        judged.verdict = judge(judged.interval, limit);
        if (judged.verdict != Verdict::Undecided)
            return judged;
    }
    if (judged.rounds == 0) {
        judged.rounds = int(values.size());
        judged.median = median(values);
        judged.interval = medianInterval(values, 0);
    }
    return judged;
}

} // namespace bench
