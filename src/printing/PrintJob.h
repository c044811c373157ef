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
    QString name{}; // the printout's name: the job's, and the PDF file's the dialog suggests
    // Said after a beep when no printer can be had, or the job could not be sent and cannot say
    // why. Without it nothing is said when there is no printer, and such a job is a missing object.
    // A PDF file that could not be written is told by its name and the reason, by every printout.
    QString noPrinter{};
    bool dialog = true; // false: the default printer, without a dialog
};

// Opens the print dialog (or the printer) on the paper chosen in the print preview, has `draw`
// draw the printout on the page context, laid out for the paper the job prints on, whatever the
// dialog started on, and with the profile's church as it was before the dialog opened; then ends
// the job, which sends the pages as the dialog asked. Cancel prints nothing and says nothing. An
// error that stops `draw` still sends the pages drawn before it. True when the job was sent.
bool print(const PrintJob& job,
           const std::function<void(platform::Graphics& g, const PrintOptions& options)>& draw);

} // namespace printing
