#pragma once

#include <QString>

namespace SVmodule {
// Asks the question with the confirmation dialog and leaves the answer in `sure`.
void checksure(const QString& question);
} // namespace SVmodule
