#include "FaultyDisk.h"
#include "Pdf.h"
#include "PreviewTest.h"

#include "printing/PageRoutines.h"
#include "printing/PrintJob.h"

#include <QFile>
#include <QPageLayout>
#include <QRadioButton>
#include <cerrno>

using namespace previewtest;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;

namespace {

class PrintJobTest : public PreviewTest
{
protected:
    PrintJobTest() { threeSongs(); }
};

struct PaperCase
{
    const char* name;
    bool chosenA4;  // in the print preview
    bool dialogA4;  // in the print dialog's properties
    double footerY; // where the footer line then stands
};

class JobPaperTest : public PrintJobTest, public ::testing::WithParamInterface<PaperCase>
{
};

// The dialog starts on the paper the preview chose; the person may choose other paper there, and
// the page is laid out for the paper the job prints on.
TEST_P(JobPaperTest, ThePageIsLaidOutForThePaperTheJobPrintsOn)
{
    const PaperCase& c = GetParam();
    printing::pwindow& p = loaded(0);
    click(c.chosenA4 ? p.ukbutt : p.usabutt);
    seams.printService->pageWidth = (c.dialogA4 ? 595 : 612) - 36;
    seams.printService->pageHeight = (c.dialogA4 ? 842 : 792) - 36;
    click(p.print1butt);

    EXPECT_EQ(seams.printService->papers,
              std::vector<platform::PrintService::Paper>{c.chosenA4 ? QPageSize::A4 : QPageSize::Letter});
    const RecordingGraphics& g = onlyJob();
    const Op* footer = g.findText(SVmodule::kFooterText);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->y, c.footerY);
    for (const Op& op : g.texts()) // every letter on the paper
        EXPECT_LE(op.y + 0.2 * op.size, g.height()) << op.text.toStdString();
    // The choice in the preview stays what it was.
    EXPECT_EQ(p.ukbutt->isChecked(), c.chosenA4);
}

INSTANTIATE_TEST_SUITE_P(Papers, JobPaperTest,
                         ::testing::Values(PaperCase{"A4ThenLetter", true, false, 730},
                                           PaperCase{"LetterThenA4", false, true, 780},
                                           PaperCase{"A4", true, true, 780},
                                           PaperCase{"Letter", false, false, 730}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrintJobTest, OnPaperLetterChosenInTheDialogGivesALetterPageWithEveryWordOnIt)
{
    printing::pwindow& p = loaded(0);
    click(p.ukbutt);
    const QString path = appPath(QStringLiteral("letter.pdf"));
    printToPdf(path).dialogPaper = QPageSize::Letter;
    click(p.print1butt);

    const std::vector<PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.empty());
    // Letter, with the PDF printer's margins of 10 points.
    const QRectF area(10, 10, 612 - 20, 792 - 20);
    for (const PdfWord& w : words) {
        EXPECT_GE(w.xMin, area.left() - 0.5) << w.text.toStdString();
        EXPECT_LE(w.xMax, area.right() + 0.5) << w.text.toStdString();
        EXPECT_LE(w.yMax, area.bottom() + 0.5) << w.text.toStdString();
    }
    // The footer at its US Letter place: its baseline 730 below the printable area's top.
    const PdfWord footer = pdfWord(words, QStringLiteral("example.org/selvane"));
    EXPECT_NEAR(footer.yMax, 10 + 730, 4);
}

// A PDF file that could not be written is told as such, after a beep, naming the file and the
// reason: by a printout with a message of its own for a missing printer as by one without.
TEST_F(PrintJobTest, AFileThatCouldNotBeWrittenIsToldByNameWithTheReason)
{
    const QString song = appPath(QStringLiteral("song.pdf"));
    const auto told = [](const QString& file, const char* reason) {
        return QStringList{QStringLiteral("The printout could not be written to the file \"%1\": %2.")
                               .arg(file, QLatin1String(reason))};
    };
    const auto drawOne = [](platform::Graphics& g, const printing::PrintOptions&) {
        g.drawString(QStringLiteral("x"), 10, 10);
    };
    for (const bool ownMessage : {false, true}) {
        SCOPED_TRACE(ownMessage ? "with a message for a missing printer" : "without one");
        const printing::PrintJob job{.name = QStringLiteral("Song"),
                                     .noPrinter = ownMessage ? QStringLiteral("Not printed") : QString()};
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        printToPdf(QStringLiteral("/dev/full"));
        EXPECT_FALSE(printing::print(job, drawOne));
        EXPECT_EQ(seams.messages->shown, told(QStringLiteral("/dev/full"), "the disk is full"));
        EXPECT_EQ(seams.messages->beeps, 1);

        seams.messages->shown.clear();
        printToPdf(song);
        {
            ScopedFaultyDisk disk;
            disk->writeLimit = 0;
            disk->writeError = ENOSPC;
            EXPECT_FALSE(printing::print(job, drawOne));
        }
        EXPECT_EQ(seams.messages->shown, told(song, "the disk is full"));
        EXPECT_FALSE(QFile::exists(song));
    }

    // The preview's Print 1, which says nothing of a missing printer, tells it too.
    seams.messages->shown.clear();
    printToPdf(QStringLiteral("/dev/full"));
    click(loaded(0).print1butt);
    EXPECT_EQ(seams.messages->shown, told(QStringLiteral("/dev/full"), "the disk is full"));

    // And once there is room, the file is written and nothing is said.
    seams.messages->shown.clear();
    printToPdf(song);
    EXPECT_TRUE(printing::print({.name = QStringLiteral("Song")}, drawOne));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_FALSE(pdfPages(song).isEmpty());
}

} // namespace
