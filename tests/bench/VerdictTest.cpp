#include "Verdict.h"

#include <gtest/gtest.h>
#include <ostream>

namespace bench {
void PrintTo(Verdict verdict, std::ostream* out)
{
    *out << (verdict == Verdict::Within ? "within" : verdict == Verdict::Over ? "over" : "undecided");
}
} // namespace bench

// A limit is judged by the interval that holds the median of a figure taken once a round: met or
// missed only when the whole interval says so.
namespace {

TEST(VerdictTest, OnlyTheWholeIntervalDecides)
{
    struct Case
    {
        const char* what;
        std::vector<double> values;
        bench::Verdict verdict; // against a limit of 20
    } cases[] = {
        {"all within", {12, 15, 9, 18, 14, 11, 16, 13}, bench::Verdict::Within},
        {"all over", {22, 25, 29, 38, 24, 21, 26, 23}, bench::Verdict::Over},
        {"the median within, a start over", {12, 15, 9, 18, 14, 11, 16, 23}, bench::Verdict::Undecided},
        {"the median over, a start within", {22, 25, 29, 38, 24, 21, 26, 13}, bench::Verdict::Undecided},
        {"too few to tell", {12, 15, 9, 18, 14}, bench::Verdict::Undecided},
        {"at the limit", {20, 20, 20, 20, 20, 20, 20, 20}, bench::Verdict::Within},
        // Of 21, four at each end may stray: a few starts slowed by the machine decide nothing.
        {"four slow starts of 21",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11, 12, 13, 14, 15, 16, 90, 95, 99, 120},
         bench::Verdict::Within},
        {"five slow starts of 21",
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11, 12, 13, 14, 15, 90, 92, 95, 99, 120},
         bench::Verdict::Undecided},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bench::judge(bench::medianInterval(c.values), 20), c.verdict) << c.what;
}

} // namespace
