#pragma once

#include <QString>

namespace platform {

// The leading decimal number of a text, as the program's number conversions read it: blanks
// before it are skipped, then an optional sign, digits, a fraction and an exponent; anything
// after that is ignored, and a text with no number gives 0. Values too large saturate.
namespace numbers {

double leadingNumber(const QString& text);
int leadingInt(const QString& text); // truncated toward zero, saturated to the int range

// A whole number as decimal text without a fraction part ("41", "-1").
QString wholeText(double value);

} // namespace numbers

} // namespace platform
