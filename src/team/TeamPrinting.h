#pragma once

#include "printing/PageRoutines.h"

#include <QString>
#include <functional>

namespace platform {
class Graphics;
}

namespace team {

// What the member and rota printouts share.

// Prints through the print dialog, started on the paper chosen in the print preview and laid out
// for the paper the job prints on, the printout taking the name given. Without a printer, or when
// the job could not be sent whole: a beep and "Sorry, can't find the printer"; Cancel says nothing.
void print(const QString& name,
           const std::function<void(platform::Graphics& g, const printing::PrintOptions& options)>& draw);

} // namespace team
