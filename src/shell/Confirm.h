#pragma once

#include <QString>
#include <functional>

namespace SVmodule {
// Asks the question with the confirmation dialog and leaves the answer in `sure`.
void checksure(const QString& question);
} // namespace SVmodule

namespace shell {
// Before changed work that lives only in a window (a rota, a meeting list) is let go: asks whether
// to save it, with "Save" (`save`, which shows its save dialog and is false when that is cancelled),
// "Don't Save" and "Cancel". False when the person cancelled the question or the save dialog:
// nothing may go on then. Unchanged work asks nothing.
bool offerToSave(bool changed, const QString& question, const QString& detail,
                 const std::function<bool()>& save);
} // namespace shell
