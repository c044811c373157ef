#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace shell {
class SvWindow;
}

// One row of a window's menu bar as a person sees it: the menu's caption, the item's name, its
// text (empty for a separator) and its shortcut.
struct MenuRow
{
    const char* menu;
    const char* name;
    const char* text;
    const char* shortcut;
};

// The window's bar holds exactly these rows, menu by menu and in order, each with its text and
// shortcut.
void expectMenuRows(const shell::SvWindow& w, const std::vector<MenuRow>& rows);

// Every row that is a command (not a separator, and not one `fieldCommand` names: the text fields'
// own edit commands, enabled as the field in front allows) is enabled and runs a handler.
void expectCommandsOffered(shell::SvWindow& w, const std::vector<MenuRow>& rows,
                           const std::function<bool(const QString& name)>& fieldCommand = {});
