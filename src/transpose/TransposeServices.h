#pragma once

#include <QString>

namespace shell {
class SvWindow;
}

namespace transpose {

// What the transposition subsystem offers the song window.

// Readies the transpose window for the song `current` under the title and key on show: no amount
// chosen and no result yet. Returns the window, for the song window to show modally.
shell::SvWindow& windowFor(const QString& title, const QString& key);

} // namespace transpose
