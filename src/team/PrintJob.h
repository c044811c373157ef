#pragma once

#include <memory>

class Graphics;

namespace team {
// The print dialog of the member and rota printouts. When it gives no page (no printer, or the
// person cancelled), a beep and "Sorry, can't find the printer", and nothing.
std::unique_ptr<Graphics> openPrintJob();
} // namespace team
