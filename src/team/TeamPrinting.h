#pragma once

#include <QString>
#include <memory>

class Graphics;

// What the member and rota printouts share.
namespace team {

// The print dialog. When it gives no page (no printer, or the person cancelled), a beep and
// "Sorry, can't find the printer", and nothing.
std::unique_ptr<Graphics> openPrintJob();

// A text at its place; an empty one prints as nothing there.
void drawText(Graphics& g, const QString& text, double x, double y);

} // namespace team
