#pragma once

#include "shell/MenuBar.h"

namespace songs {

// The song window's own menu bar: File, Edit, Song, Print, Fonts, Text Size and Help.
// Every command item is enabled automatically, in browse and edit mode alike.
const shell::MenuBarSpec& songsmenu();

} // namespace songs
