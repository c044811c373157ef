#pragma once

#include "printing/PageRoutines.h"

#include <QString>

// What the team subsystem offers the rest of the program: the user profile kept in the members
// window's fields, and its automatic-backup toggle. None of these makes the window: before it
// exists the profile is empty and automatic backup is on, as the window starts.
namespace team {
QString userName();   // `myname`
QString userRole();   // `myrole`
QString churchName(); // `mychurch`, which ends the printed headings
bool autoBackupOff(); // `bakbutt` down
// What every printout with a heading is given: the paper chosen on the print preview and the
// profile's church.
PrintOptions printOptions();
} // namespace team
