#pragma once

#include "printing/PageRoutines.h"

namespace printing {

// What the printing subsystem offers the windows that print.

// The paper chosen on the print preview (`ukbutt` on: A4, `usabutt` on: US Letter), read afresh
// for each printout. It never makes the preview: before it exists the paper is A4, as it starts.
Paper chosenPaper();
// What every printout with a heading is given: the paper chosen and the profile's church.
PrintOptions printOptions();

} // namespace printing
