#pragma once

#include "printing/PageRoutines.h"

#include <QString>
#include <functional>

namespace platform {
class Graphics;
}

namespace printing {

// The one place a print job is opened and ended, for every printout.

struct PrintJob
{
    Paper paper = Paper::A4; // the dialog starts on the paper the printout is laid out for
    QString name{};          // the printout's name: the job's, and the PDF file's the dialog suggests
    // Said after a beep when no printer can be had or the job cannot start. Without it nothing is
    // said when there is no printer, and a job that cannot start is a missing object.
    QString noPrinter{};
    bool dialog = true; // false: the default printer, without a dialog
};

// Opens the print dialog (or the printer), has `draw` draw the printout on the page context and
// ends the job, which sends the pages as the dialog asked. Cancel prints nothing and says nothing.
// An error that stops `draw` still sends the pages drawn before it. True when the job was sent.
bool print(const PrintJob& job, const std::function<void(platform::Graphics& g)>& draw);

} // namespace printing
