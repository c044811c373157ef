#pragma once

#include "shell/SvWindow.h"

#include <functional>
#include <source_location>
#include <vector>

// Every window of the program, as a test of the whole program reaches it: by its accessor, which
// makes it on first use.
struct WindowCase
{
    const char* name;
    std::function<shell::SvWindow&()> window;
};
const std::vector<WindowCase>& everyWindow();

// A window opened as a person opens it: shown and brought to the front (a failure that ends the test
// when it is not activated), the rest left to the window.
void openWindow(shell::SvWindow& w, const std::source_location& where = std::source_location::current());

// The widgets of a window a person sees: every named widget on show but for the window's own
// containers (its central widget, the menu bar's inner parts).
QList<QWidget*> shownWidgets(shell::SvWindow& w);
