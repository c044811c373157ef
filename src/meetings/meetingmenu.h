#pragma once

#include "shell/MenuBar.h"

namespace meetings {

// The meeting window's own menu bar `meetingmenu`: File, Edit and Print. Every item is enabled
// automatically, whatever the plan holds; the Edit items are the fields' own.
const shell::MenuBarSpec& meetingmenu();

} // namespace meetings
