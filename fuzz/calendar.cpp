/*
 * Runs the shared read-and-save round trip over the calendar file and then, in an emptied folder,
 * over its backup, with a 31-by-12 table of texts, one per day and month, as the data.
 */
#include "DataFiles.h"
#include "FuzzTarget.h"

#include "store/CalendarFile.h"
#include "store/SVmodule.h"

using namespace SVmodule;

namespace {

void knownDiary()
{
    // Every cell, days 0 to 30 by months 0 to 11, is filled, so any cell a read leaves untouched
    // still reads as known.
    for (int d = 0; d <= 30; ++d)
        for (int m = 0; m <= 11; ++m)
            calendar(d, m) = QStringLiteral("known %1/%2").arg(d).arg(m);
    calhaschanged = false;
}

QStringList diary()
{
    return fuzz::cells(calendar);
}

QStringList diaryState()
{
    return diary() << QString::number(calhaschanged);
}

bool diaryHoldsTogether()
{
    // After any read, the table must keep its fixed shape of 31 days by 12 months.
    return calendar.ubound(1) == 30 && calendar.ubound(2) == 11;
}

} // namespace

// The calendar file and its backup: 372 texts, day by day, each day's twelve months.
SELVANE_FUZZ_TARGET(calendar, fuzz::Needs::Data)
{
    fuzz::checkReadAndSaveBack(input, {QStringLiteral("calendar.svd"), loadcalendar, savecalendar, knownDiary,
                                       diaryState, diary, diaryHoldsTogether, fuzz::asBinaryTexts, true});
    fuzz::emptyFolder();
    fuzz::checkReadAndSaveBack(input,
                               {QStringLiteral("calendarbak.svd"), loadcalendarbak, savecalbak, knownDiary,
                                diaryState, diary, diaryHoldsTogether, fuzz::asBinaryTexts, true});
}
