#pragma once

// The diary: "calendar.svd" and its backup "calendarbak.svd", 372 texts day-major.
namespace SVmodule {

void savecalendar();
void savecalbak();
void loadcalendar();
void loadcalendarbak();

} // namespace SVmodule
