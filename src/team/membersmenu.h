#pragma once

#include "shell/MenuBar.h"

namespace team {

// The members window's own menu bar `MembersMenu`: File, Edit, Members, Print and Help. Every
// item is enabled automatically, in browse and edit mode alike.
const shell::MenuBarSpec& membersmenu();

} // namespace team
