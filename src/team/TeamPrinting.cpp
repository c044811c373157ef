/*
 * Hands the printout's name and drawing routine to the shared print job, adding this subsystem's
 * no-printer message.
 */
#include "team/TeamPrinting.h"

#include "platformgui/Graphics.h"
#include "printing/PrintJob.h"

namespace team {

void print(const QString& name,
           const std::function<void(platform::Graphics& g, const printing::PrintOptions& options)>& draw)
{
    printing::print({.name = name, .noPrinter = QStringLiteral("Sorry, can't find the printer")}, draw);
}

} // namespace team
