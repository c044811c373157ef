#pragma once

#include <QString>
#include <array>

namespace team {

// What the team subsystem offers the rest of the program: the rota's own headings, which make no
// window.

// The headings the user gives the rota's columns 2 to 6 (the four dates and the note), which the
// preferences keep. Like the profile they live for the whole run: every change of the rota grid's
// headings is written through to them, and a new rota window starts from them.
using RotaHeadings = std::array<QString, 5>;
RotaHeadings defaultRotaHeadings(); // "date 1" to "date 4" and "note"
const RotaHeadings& rotaHeadings();
// Sets them, and the grid's when the rota window exists.
void setRotaHeadings(const RotaHeadings& headings);

} // namespace team
