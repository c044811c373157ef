#pragma once

#include "shell/MenuBar.h"

// The song window's own menu bar: File, Edit, Song, Print, Fonts, Text Size and Help.
// Every command item is enabled automatically, in browse and edit mode alike.
const MenuBarSpec& songsmenu();
