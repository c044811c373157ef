#pragma once

#include <QString>
#include <QStringList>

// The diary: "calendar.svd" and its backup "calendarbak.svd", 372 texts day-major.
namespace SVmodule {

inline const QString kCalendarFileName = QStringLiteral("calendar.svd");

void savecalendar();
void savecalbak();
void loadcalendar();
void loadcalendarbak();

QStringList calendarFileNames(); // the calendar file and its backup

} // namespace SVmodule
