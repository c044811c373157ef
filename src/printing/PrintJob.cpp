#include "printing/PrintJob.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "printing/PrintServices.h"

namespace printing {

namespace {
void sayNoPrinter(const PrintJob& job)
{
    platform::messages().beep();
    platform::messages().show(job.noPrinter);
}
} // namespace

bool print(const PrintJob& job,
           const std::function<void(platform::Graphics& g, const PrintOptions& options)>& draw)
{
    PrintOptions options = printOptions();
    // A name that gives no file name still gives the PDF file a name of its own.
    const QString name =
        platform::files::safeChildName(job.name).isEmpty() ? QStringLiteral("Selvane") : job.name;
    const platform::PrintService::Request request{pageSizeOf(options.paper), name};
    bool cancelled = false;
    const std::unique_ptr<platform::Graphics> g =
        job.dialog ? platform::printService().printDialog(request, &cancelled)
                   : platform::printService().openPrinter(request);
    if (!g) {
        if (!cancelled && !job.noPrinter.isEmpty())
            sayNoPrinter(job);
        return false;
    }
    // The person may have chosen other paper in the dialog: the pages follow the job's.
    options.paper = paperOf(*g);
    draw(*g, options); // an error here leaves through the job's end, which sends what was drawn
    if (g->finish())
        return true;
    // A file that could not be written is told as such, with its name and the reason.
    if (platform::tellPrintFailure(*g))
        return false;
    if (job.noPrinter.isEmpty())
        throw platform::NilObjectError(QStringLiteral("the print job could not be sent whole"));
    sayNoPrinter(job);
    return false;
}

} // namespace printing
