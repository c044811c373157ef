#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace shell {

// Where a window opened from another stands: over the window that asked for it, wherever that
// one has been moved, instead of wherever the desktop puts a new window.
namespace placement {

// The top left corner of a window whose frame is `size`, over a window whose frame is `asker`:
// centred across it, its top edge at `top` where the window's layout fixes one, else centred down
// it too; and inside `screen` (the part of the screen windows may take), as far as it fits.
QPoint over(const QRect& asker, const QSize& size, std::optional<int> top, const QRect& screen);

// The window opens over the window that asks for it (the program's window in front when it is
// first shown), as `over` places it, with its top edge at `top` where one is given. It is placed
// as it is first shown, when the window that asks is known; after that it keeps its place (where
// the person may have moved it), as any window does. With no window of the program on show, it
// stands in the middle of the screen.
void openOverAsker(QWidget* window, std::optional<int> top = std::nullopt);

} // namespace placement

} // namespace shell
