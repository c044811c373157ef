#pragma once

// Drags and drops as a person makes them: a press on a list's row and a move away with the button
// held starts the list's own drag; the data it carries is then dragged over a window and let go,
// as the platform delivers it.

#include <QMimeData>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QTreeWidget;
class QWidget;

namespace dragdrop {

// Presses on the list's row and moves away with the button held. Returns a copy of what the list
// gave the drag to carry, or nothing when no drag began. `meanwhile` runs between the press and
// the moves.
std::unique_ptr<QMimeData> dragOf(QTreeWidget* list, int row, const std::function<void()>& meanwhile = {});

// Drags the data over the window to `at` in `onto` (its middle when not given) and lets go: the
// drop goes to the control under the pointer that takes drops, or to none. Returns whether the drop
// was taken as a copy.
bool dropOnto(QWidget* window, QWidget* onto, const QMimeData& data, std::optional<QPoint> at = {});

bool dropText(QWidget* window, QWidget* onto, const QString& text);

} // namespace dragdrop
