/*
 * Checks how platform::numbers reads the number a text begins with, as a double or a clamped int,
 * and writes a double back as whole digits. Each test runs a table of cases through one function
 * and compares exactly, so every expected value is one a double holds without rounding.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Ends that out-of-range input clamps to: a text naming a number past the double's range reads as
// plus or minus kMaxDouble, never as infinity.
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

// A 1 followed by 400 zeros, far past the largest double (about 1.8e308), so it must clamp; with
// "e-10" after it the value is still past the range.
const QString kHugeDigits = QStringLiteral("1") + QString(400, QLatin1Char('0'));

struct NumberCase
{
    QString text;
    double value;
};

// Leading blanks are skipped and a sign and a point are optional, but an exponent counts only with
// digits after it ("1e" reads 1), and what underflows reads 0.
TEST(Numbers, LeadingNumber)
{
    const NumberCase cases[] = {
        {QStringLiteral("41"), 41},
        {QStringLiteral("-1"), -1},
        {QStringLiteral("  12abc"), 12},
        {QStringLiteral("\t3 songs"), 3},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("1.5"), 1.5},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("-.5"), -0.5},
        {QStringLiteral("5."), 5},
        {QStringLiteral("1,5"), 1}, // the decimal point is always "."
        {QStringLiteral("1e3"), 1000},
        {QStringLiteral("2.5E-1x"), 0.25},
        {QStringLiteral("1e"), 1},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("."), 0},
        {QStringLiteral("e5"), 0},
        {QStringLiteral("\u0663"), 0}, // only ASCII digits count
        {QStringLiteral("1e999"), kMaxDouble},
        {QStringLiteral("-1e999"), -kMaxDouble},
        {QStringLiteral("1e99999999999999999999"), kMaxDouble},
        {kHugeDigits, kMaxDouble},
        {QStringLiteral("-") + kHugeDigits, -kMaxDouble},
        {kHugeDigits + QStringLiteral("e-10"), kMaxDouble},
        {QStringLiteral("1e-999"), 0},
        {QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1"), 0},
        {QStringLiteral("0e999"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::numbers::leadingNumber(c.text), c.value) << c.text.left(30).toStdString();
}

struct IntCase
{
    QString text;
    int value;
};

// Fractions go toward zero (-1.9 gives -1), and 2147483648, one past the int maximum, clamps to
// kMaxInt.
TEST(Numbers, LeadingIntTruncatesAndSaturates)
{
    const IntCase cases[] = {
        {QStringLiteral("41"), 41},
        {QStringLiteral("-1"), -1},
        {QStringLiteral("1.9"), 1},
        {QStringLiteral("-1.9"), -1},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("2147483647"), kMaxInt},
        {QStringLiteral("-2147483648"), kMinInt},
        {QStringLiteral("2147483648"), kMaxInt},
        {QStringLiteral("99999999999999"), kMaxInt},
        {QStringLiteral("-99999999999999"), kMinInt},
        {QStringLiteral("1e999"), kMaxInt},
        {kHugeDigits, kMaxInt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::numbers::leadingInt(c.text), c.value) << c.text.left(30).toStdString();
}

TEST(Numbers, WholeText)
{
    EXPECT_EQ(platform::numbers::wholeText(41), QStringLiteral("41"));
    EXPECT_EQ(platform::numbers::wholeText(-1), QStringLiteral("-1"));
    EXPECT_EQ(platform::numbers::wholeText(7.9), QStringLiteral("7"));
    // A fraction drops toward zero without a sign, so -0.5 gives "0", not "-0"; NaN and infinity
    // also give "0".
    EXPECT_EQ(platform::numbers::wholeText(-0.5), QStringLiteral("0"));
    EXPECT_EQ(platform::numbers::wholeText(1e10), QStringLiteral("10000000000"));
    EXPECT_EQ(platform::numbers::wholeText(std::nan("")), QStringLiteral("0"));
    EXPECT_EQ(platform::numbers::wholeText(HUGE_VAL), QStringLiteral("0"));
}

} // namespace
