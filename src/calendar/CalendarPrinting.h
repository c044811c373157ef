#pragma once

#include "printing/PageRoutines.h"

namespace platform {
class Graphics;
}

namespace calendar {

namespace calendarprint {

// One month's page below the heading its caller has drawn: the day numbers 1 to 31 down the left,
// each with the month's entry beside it on one line, in the font the heading left (Times) at size
// 14, an entry too long for the paper's width set smaller (and cut, when even the smallest size is
// too large), then the page footer. Every month has all 31 lines.
void printDays(platform::Graphics& g, int month, printing::Paper paper);

} // namespace calendarprint

} // namespace calendar
