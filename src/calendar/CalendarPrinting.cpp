#include "calendar/CalendarPrinting.h"

#include "platformgui/Graphics.h"
#include "store/SVmodule.h"

namespace calendar {

namespace calendarprint {

namespace {
constexpr int kLastDay = 30;
constexpr int kTextSize = 14;
constexpr double kFirstLine = 80;
constexpr double kLineStep = 20;
constexpr double kNumberLeft = 20;
constexpr double kEntryLeft = 50;
} // namespace

void printDays(platform::Graphics& g, int month, printing::Paper paper)
{
    g.setTextSize(kTextSize);
    double y = kFirstLine;
    for (int d = 0; d <= kLastDay; ++d) {
        // The number ends short of its entry; an entry too long for the paper is fitted to it.
        SVmodule::drawRow(
            g, y, {{QString::number(d + 1), kNumberLeft}, {SVmodule::calendar(d, month), kEntryLeft}});
        y += kLineStep;
    }
    SVmodule::PrintFooter(g, paper);
}

} // namespace calendarprint

} // namespace calendar
