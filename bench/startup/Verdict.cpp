#include "Verdict.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bench {

namespace {
constexpr double kOutsideChance = 0.01; // half below the interval, half above it
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Interval medianInterval(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    // From the k-th smallest figure to the k-th largest, with k as large as it may be while the
    // chance of fewer than k heads in n tosses (of the median lying below the k-th smallest) stays
    // at most half the chance allowed.
    int k = 0;
    double heads = std::pow(0.5, n); // the chance of exactly j heads, from j = 0
    double atMost = 0;
    for (int j = 0; j < n; ++j) {
        atMost += heads;
        if (atMost > kOutsideChance / 2)
            break;
        k = j + 1;
        heads = heads * (n - j) / (j + 1);
    }
    if (k == 0)
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {values[size_t(k - 1)], values[size_t(n - k)]};
}

Verdict judge(const Interval& interval, double limit)
{
    if (interval.high <= limit)
        return Verdict::Within;
    if (interval.low > limit)
        return Verdict::Over;
    return Verdict::Undecided;
}

} // namespace bench
