#include "team/TeamPrinting.h"

#include "platform/Graphics.h"
#include "printing/PrintJob.h"
#include "printing/PrintServices.h"

namespace team {

void print(const QString& name,
           const std::function<void(platform::Graphics& g, const printing::PrintOptions& options)>& draw)
{
    // The layout follows the paper chosen, and the dialog starts on it.
    const printing::PrintOptions options = printing::printOptions();
    printing::print(
        {.paper = options.paper, .name = name, .noPrinter = QStringLiteral("Sorry, can't find the printer")},
        [&](platform::Graphics& g) { draw(g, options); });
}

void drawText(platform::Graphics& g, const QString& text, double x, double y)
{
    if (text.isEmpty())
        return;
    const double size = g.textSize();
    SVmodule::drawFitted(g, text, x, y, int(size));
    g.setTextSize(size);
}

} // namespace team
