#pragma once

#include "printing/PageRoutines.h"

#include <QString>
#include <functional>

namespace platform {
class Graphics;
}

namespace team {

// What the member and rota printouts share.

// Prints through the print dialog, on the paper chosen in the print preview, the printout taking
// the name given. Without a printer: a beep and "Sorry, can't find the printer"; Cancel says nothing.
void print(const QString& name,
           const std::function<void(platform::Graphics& g, const printing::PrintOptions& options)>& draw);

// A text at its place, set smaller where it would run past the paper's edge; an empty one prints
// as nothing there.
void drawText(platform::Graphics& g, const QString& text, double x, double y);

} // namespace team
