#include "calendar/CalendarPrinting.h"

#include "platform/Graphics.h"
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
        g.drawString(QString::number(d + 1), kNumberLeft, y);
        const QString& entry = SVmodule::calendar(d, month);
        if (!entry.isEmpty()) {
            SVmodule::drawFitted(g, entry, kEntryLeft, y, kTextSize); // a long one set smaller
            g.setTextSize(kTextSize);
        }
        y += kLineStep;
    }
    SVmodule::PrintFooter(g, paper);
}

} // namespace calendarprint

} // namespace calendar
