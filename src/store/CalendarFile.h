#pragma once

#include <QString>

// The diary: "calendar.svd" and its backup "calendarbak.svd", 372 texts day-major.
namespace SVmodule {

inline const QString kCalendarFileName = QStringLiteral("calendar.svd");

void savecalendar();
void savecalbak();
void loadcalendar();
void loadcalendarbak();

} // namespace SVmodule
