#include "platform/Numbers.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace numbers {

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// For a number the conversion could not hold, tells a value too large from one too small: the
// power of ten just above its first significant digit (0.05 gives -1, 12.5 gives 2), exponent
// included. Only its sign matters, so a long exponent is clamped.
long long decimalMagnitude(const std::string& number)
{
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    const std::size_t intEnd = point == std::string::npos ? mantissa.size() : point;
    long long magnitude = first < intEnd ? (long long)(intEnd - first) : -(long long)(first - intEnd - 1);
    if (e != std::string::npos) {
        long long exponent = 0;
        const bool negative = number[e + 1] == '-';
        for (std::size_t k = e + 1; k < number.size(); ++k)
            if (number[k] >= '0' && number[k] <= '9')
                exponent = std::min(exponent * 10 + (number[k] - '0'), 1000000000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}
} // namespace

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += char(text[i++].unicode());
    bool digits = false;
    while (i < n && isDigit(text[i])) {
        number += char(text[i++].unicode());
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        std::string fraction = ".";
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j]))
            fraction += char(text[j++].unicode());
        if (fraction.size() > 1 || digits) {
            number += fraction;
            digits = digits || fraction.size() > 1;
            i = j;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exponent += char(text[j++].unicode());
        bool expDigits = false;
        while (j < n && isDigit(text[j])) {
            exponent += char(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // QByteArray's conversion ignores the user's locale, so "1.5" always reads the same.
    bool ok = false;
    double value = QByteArray::fromStdString(number).toDouble(&ok);
    // A failed conversion of a number with a significant digit is out of range: too large
    // saturates, too small stays 0.
    const bool outOfRange = !ok && value == 0.0 && number.find_first_of("123456789") < number.find('e');
    if (std::isinf(value) || (outOfRange && decimalMagnitude(number) > 0))
        value = std::copysign(std::numeric_limits<double>::max(), number[0] == '-' ? -1.0 : 1.0);
    return value;
}

int leadingInt(const QString& text)
{
    const double v = std::trunc(leadingNumber(text));
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

QString wholeText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(std::trunc(value), 'f', 0);
}

} // namespace numbers

} // namespace platform
