#pragma once

#include <QStringList>

namespace projector {

// What the projector subsystem offers the meeting planner.

// Replaces every row of the desk's meeting list ("Selection") with these song references (each
// begins with the song index), making the desk when it does not exist yet.
void setMeetingList(const QStringList& rows);

} // namespace projector
