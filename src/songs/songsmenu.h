#pragma once

#include "shell/MenuBar.h"

// The song window's own menu bar: File, Edit, Song, Print, Fonts, Text Size and Help.
// Every command item is enabled automatically; the song window turns off those whose command
// it does not (yet) carry.
const MenuBarSpec& songsmenu();
