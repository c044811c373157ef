#pragma once

#include <QStringList>

// What the projector subsystem offers the meeting planner.
namespace projector {
// Replaces every row of the desk's meeting list ("Selection") with these song references (each
// begins with the song index), making the desk when it does not exist yet.
void setMeetingList(const QStringList& rows);
} // namespace projector
