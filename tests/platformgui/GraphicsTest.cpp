/*
 * Checks RecordingGraphics and the print service that AppTest's seams provide, whose jobs are
 * RecordingGraphics. The first tests draw into a RecordingGraphics and read back its operations.
 * Draws and page breaks are recorded, each text carrying the font state current when it was drawn,
 * and the metrics follow a fixed rule of the text size. PrintServiceTest then asks
 * platform::printService() for jobs and checks, through seams.printService, what the service
 * counted and kept: the jobs, the papers and names they started with, cancelling, refusal and page
 * setup.
 */
#include "TestSupport.h"

#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"

namespace {

using Kind = RecordingGraphics::Kind;

TEST(RecordingGraphics, RecordsTextsWithTheirStateLinesAndPages)
{
    RecordingGraphics g;
    // A fresh recording already counts one page, before anything is drawn.
    EXPECT_EQ(g.pageCount(), 1);
    g.setTextFont(QStringLiteral("Times"));
    g.setTextSize(18);
    g.setBold(true);
    g.drawString(QStringLiteral("Sunday Worship"), 10, 30);
    g.setBold(false);
    g.setUnderline(true);
    g.setTextSize(10);
    g.setForeColor(Qt::red);
    g.drawString(QStringLiteral("Amazing Grace"), 10, 50, 200);
    g.drawLine(0, 60, 300, 60);
    g.nextPage();
    g.setUnderline(false);
    g.drawString(QStringLiteral("page two"), 10, 30);

    // The five operations are three texts, the line and the page break; the setters record no
    // operation, and their values ride on the texts drawn after them.
    ASSERT_EQ(g.ops().size(), 5u);
    EXPECT_EQ(g.pageCount(), 2);

    const auto texts = g.texts();
    ASSERT_EQ(texts.size(), 3u);
    const auto& heading = texts[0];
    EXPECT_EQ(heading.text, QStringLiteral("Sunday Worship"));
    EXPECT_EQ(heading.font, QStringLiteral("Times"));
    EXPECT_EQ(heading.size, 18);
    EXPECT_TRUE(heading.bold);
    // Underline was set only after this text, so it is off here.
    EXPECT_FALSE(heading.underline);
    EXPECT_EQ(heading.x, 10);
    EXPECT_EQ(heading.y, 30);
    EXPECT_EQ(heading.page, 1);

    const auto* title = g.findText(QStringLiteral("Amazing Grace"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->bold);
    EXPECT_TRUE(title->underline);
    EXPECT_EQ(title->size, 10);
    // The fourth argument to drawString is the wrap width, kept as given.
    EXPECT_EQ(title->wrap, 200);
    EXPECT_EQ(title->color, QColor(Qt::red));
    EXPECT_EQ(title->font, QStringLiteral("Times")); // the state stays until changed

    // ops() holds every operation in order, so the line is at index 2 and the page break at 3.
    const auto& line = g.ops()[2];
    EXPECT_EQ(line.kind, Kind::Line);
    EXPECT_EQ(line.x, 0);
    EXPECT_EQ(line.y, 60);
    EXPECT_EQ(line.x2, 300);
    EXPECT_EQ(line.y2, 60);
    EXPECT_EQ(g.ops()[3].kind, Kind::NewPage);

    EXPECT_EQ(texts[2].page, 2);
    EXPECT_EQ(texts[2].size, 10); // also across a new page
    EXPECT_EQ(g.findText(QStringLiteral("missing")), nullptr);
}

// The rule, from these numbers: width is half the size per character, so "abcd" at 10 gives 4 × 5
// = 20 and "Amen" at 24 gives 4 × 12 = 48. Line height is 1.2 × size, giving 12 and 28.8, and
// ascent and descent are 0.8 and 0.2 of the size, giving 8 and 2.
TEST(RecordingGraphics, TextWidthAndLineHeightFollowTheDocumentedRule)
{
    RecordingGraphics g(500, 700);
    EXPECT_EQ(g.width(), 500);
    EXPECT_EQ(g.height(), 700);
    g.setTextSize(10);
    EXPECT_EQ(g.stringWidth(QStringLiteral("abcd")), 20);
    EXPECT_EQ(g.stringWidth(QString()), 0);
    EXPECT_DOUBLE_EQ(g.lineHeight(), 12);
    EXPECT_DOUBLE_EQ(g.ascent(), 8);
    EXPECT_DOUBLE_EQ(g.descent(), 2);
    g.setTextSize(24);
    g.setBold(true); // bold makes no difference to the rule
    EXPECT_EQ(g.stringWidth(QStringLiteral("Amen")), 48);
    EXPECT_DOUBLE_EQ(g.lineHeight(), 28.8);
}

class PrintServiceTest : public AppTest
{
};

// The service keeps each job it hands out, so each job can still be read here after the program's
// pointer to it has left its scope.
TEST_F(PrintServiceTest, KeepsEveryJobAfterTheProgramLetsItGo)
{
    // The page width set on the service becomes the width of the jobs it returns.
    seams.printService->pageWidth = 400;
    {
        std::unique_ptr<platform::Graphics> job = platform::printService().printDialog();
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->width(), 400);
        job->setTextSize(14);
        job->setItalic(true);
        job->drawString(QStringLiteral("first job"), 5, 20);
        job->nextPage();
        job->drawLine(1, 2, 3, 4);
    }
    {
        std::unique_ptr<platform::Graphics> job = platform::printService().openPrinter();
        ASSERT_NE(job, nullptr);
        job->drawString(QStringLiteral("second job"), 5, 20);
    }
    ASSERT_EQ(seams.printService->jobs.size(), 2u);
    // printDialog and openPrinter are counted separately, once each here.
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_EQ(seams.printService->directOpens, 1);

    const RecordingGraphics& first = *seams.printService->jobs[0];
    EXPECT_EQ(first.pageCount(), 2);
    const auto* text = first.findText(QStringLiteral("first job"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->size, 14);
    EXPECT_TRUE(text->italic);
    // The job's last operation is the line drawn after the page break.
    EXPECT_EQ(first.ops().back().kind, Kind::Line);
    EXPECT_NE(seams.printService->jobs[1]->findText(QStringLiteral("second job")), nullptr);
}

// Called with no arguments, printDialog records no paper and an empty name.
TEST_F(PrintServiceTest, RemembersThePaperAndNameEachJobStartedWith)
{
    (void)platform::printService().printDialog({QPageSize::Letter, QStringLiteral("Rota")});
    (void)platform::printService().openPrinter({QPageSize::A4, QStringLiteral("Songs")});
    (void)platform::printService().printDialog();
    EXPECT_EQ(seams.printService->papers,
              (std::vector<platform::PrintService::Paper>{QPageSize::Letter, QPageSize::A4, std::nullopt}));
    EXPECT_EQ(seams.printService->names, QStringList({"Rota", "Songs", ""}));
}

// A job's size is its paper's size in points less 36 in each direction: A4's 595 × 842 gives 559 ×
// 806, and Letter's 612 × 792 gives 576 × 756.
TEST_F(PrintServiceTest, EachJobIsAsLargeAsThePrintableAreaOfItsPaper)
{
    const auto a4 = platform::printService().printDialog({QPageSize::A4, {}});
    const auto letter = platform::printService().printDialog({QPageSize::Letter, {}});
    EXPECT_EQ(a4->width(), 595 - 36);
    EXPECT_EQ(a4->height(), 842 - 36);
    EXPECT_EQ(letter->width(), 612 - 36);
    EXPECT_EQ(letter->height(), 792 - 36);
}

// Neither case gives a job. The flag tells a cancelled dialog (true) from a missing printer
// (false), and neither case leaves a job with the service.
TEST_F(PrintServiceTest, ACancelledDialogOrMissingPrinterGivesNoJobAndSaysWhich)
{
    bool cancelled = false;
    seams.printService->cancelDialog = true;
    EXPECT_EQ(platform::printService().printDialog({}, &cancelled), nullptr);
    EXPECT_TRUE(cancelled);
    seams.printService->cancelDialog = false;
    seams.printService->noPrinter = true;
    EXPECT_EQ(platform::printService().printDialog({}, &cancelled), nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(platform::printService().openPrinter(), nullptr);
    EXPECT_TRUE(seams.printService->jobs.empty());
}

TEST_F(PrintServiceTest, AJobThatCannotStartFailsAsItIsFinished)
{
    // A refused job is still handed out and drawn on; only finish() reports the failure, and the
    // kept job counts as finished.
    seams.printService->jobsRefused = true;
    const auto job = platform::printService().printDialog();
    ASSERT_NE(job, nullptr);
    job->drawString(QStringLiteral("lost"), 10, 10);
    EXPECT_FALSE(job->finish());
    EXPECT_TRUE(seams.printService->jobs[0]->finished());
}

// pageSetup starts from the string it is given and, when confirmed, replaces it with the answer;
// when not confirmed, it returns false and leaves the string alone. pageSetupStarts shows
// "before", then the first answer, which the second call started from.
TEST_F(PrintServiceTest, PageSetupStartsFromTheTextAndReturnsTheAnswer)
{
    QString settings = QStringLiteral("before");
    EXPECT_TRUE(platform::printService().pageSetup(settings));
    EXPECT_EQ(settings, QStringLiteral("test page setup"));
    seams.printService->confirmPageSetup = false;
    EXPECT_FALSE(platform::printService().pageSetup(settings));
    EXPECT_EQ(settings, QStringLiteral("test page setup"));
    EXPECT_EQ(seams.printService->pageSetupStarts,
              QStringList({QStringLiteral("before"), QStringLiteral("test page setup")}));
}

} // namespace
