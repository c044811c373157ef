#include "platform/Numbers.h"

#include <cmath>
#include <QByteArray>
#include <limits>
#include <string>

namespace numbers {

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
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
    if (std::isinf(value) || (!ok && value == 0.0 && number.find_first_of("123456789") != std::string::npos &&
                              number.find("e-") == std::string::npos))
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

float leadingSingle(const QString& text)
{
    const double v = leadingNumber(text);
    constexpr double maxSingle = std::numeric_limits<float>::max();
    if (v > maxSingle)
        return std::numeric_limits<float>::max();
    if (v < -maxSingle)
        return -std::numeric_limits<float>::max();
    return float(v);
}

QString wholeText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(std::trunc(value), 'f', 0);
}

} // namespace numbers
