#include "team/TeamPrinting.h"

#include "platform/Graphics.h"
#include "platform/Seams.h"
#include "printing/PrintServices.h"

namespace team {

std::unique_ptr<Graphics> openPrintJob()
{
    // The dialog starts on the paper chosen in the print preview, which the layout follows.
    std::unique_ptr<Graphics> g = printService().printDialog(pageSizeOf(printing::chosenPaper()));
    if (!g) {
        messages().beep();
        messages().show(QStringLiteral("Sorry, can't find the printer"));
    }
    return g;
}

void drawText(Graphics& g, const QString& text, double x, double y)
{
    if (!text.isEmpty())
        g.drawString(text, x, y);
}

} // namespace team
