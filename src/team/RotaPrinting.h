#pragma once

#include "printing/PageRoutines.h"
#include "team/RotaFile.h"

namespace platform {
class Graphics;
}

namespace team {

namespace rotaprint {

// Rows a page holds: on US Letter fewer, so that none runs into the footer.
int rowsPerPage(printing::Paper paper);

// The rota as the rota window shows it: the heading with the church, the info and date line, the
// headings of columns 1 to 5 over a rule, then one line for every row with at least one date
// entry, each over a dotted line; pages after the first carry their number in the heading. Every
// page ends with the footer. The columns stand 75 points apart from the role at 100, so that the
// note, the last, prints on the paper.
void printRota(platform::Graphics& g, const rotafile::Rota& rota, const printing::PrintOptions& options);

} // namespace rotaprint

} // namespace team
