#pragma once

#include <QString>

class SvWindow;

// What the transposition subsystem offers the song window.
namespace transpose {
// Readies the transpose window for the song `current` under the title and key on show: no amount
// chosen and no result yet. Returns the window, for the song window to show modally.
SvWindow& windowFor(const QString& title, const QString& key);
} // namespace transpose
