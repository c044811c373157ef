#include "Pdf.h"
#include "RotaTest.h"

#include "printing/PageRoutines.h"

#include <gmock/gmock.h>

using namespace SVmodule;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

// The dotted line as far as a page of the recording context's width holds it from x = 50: a pair
// is 10 points at size 10, so 50 pairs on A4 (559) and 52 on US Letter (576).
QString dotsFor(double width)
{
    return QStringLiteral(". ").repeated(int((width - 50) / 10));
}
const QString kDots = dotsFor(559);

class RotaPrintingTest : public RotaTest
{
protected:
    RotaPrintingTest() { store::userprofile::setProfile({{}, {}, QStringLiteral("Example Chapel")}); }

    // A grid of the given rows (name, role, four dates, note), as a loaded rota would show them.
    static team::RotaWindow& rotaOf(const std::vector<QStringList>& rows)
    {
        team::RotaWindow& r = rota();
        team::rotafile::Rota shown = r.rota();
        shown.headings = {"Role", "Jun 1", "Jun 8", "Jun 15", "Jun 22"};
        shown.info = QStringLiteral("Morning worship");
        shown.date = QStringLiteral("01/06/25");
        shown.rows = rows;
        r.showRota(shown);
        return r;
    }
    // n rows, each with a date entry when `dated` says so.
    static std::vector<QStringList> rows(int n, bool dated = true)
    {
        std::vector<QStringList> out;
        for (int i = 0; i < n; ++i)
            out.push_back({QStringLiteral("M%1").arg(i), "", dated ? "x" : "", "", "", "", ""});
        return out;
    }
    RecordingGraphics& printed(team::RotaWindow& r)
    {
        return MembersTest::printed([&] { click(r.PrintButt); });
    }
};

} // namespace

TEST_F(RotaPrintingTest, TheFirstPageAsLaidOut)
{
    team::RotaWindow& r = rotaOf({
        {"Ann Long-Surname-Of-Many-Letters", "Alto", "x", "", "", "", "away"},
        {"Bob", "Bass", "", "", "", "", "note only"}, // no date entry: left out
        {"Cy", "Keys", "", "", "", "", ""},
    });
    r.Box->setCell(2, 5, QStringLiteral("Jun 22 only")); // typed and not saved: printed as shown
    RecordingGraphics& g = printed(r);
    EXPECT_EQ(g.pageCount(), 1);

    const struct
    {
        double x, y;
        QString text;
        double size;
    } texts[] = {
        {30, 50, "Morning worship", 14},
        {500, 50, "01/06/25", 14},
        // The columns stand 75 points apart from the role at 100, so that the note has room.
        {100, 70, "Role", 14},
        {175, 70, "Jun 1", 14},
        {250, 70, "Jun 8", 14},
        {325, 70, "Jun 15", 14},
        {400, 70, "Jun 22", 14},
        // The first 20 characters, 100 points at 10: set smaller to end short of the role at 100.
        {10, 90, "Ann Long-Surname-Of-", 8},
        {100, 90, "Alto", 10},
        {175, 90, "x", 10},
        {475, 90, "away", 10}, // the note, with no heading
        {50, 95, kDots, 10},   // 5 points under the row, clear of its letters' tails
        {10, 108, "Cy", 10},
        {100, 108, "Keys", 10},
        {400, 108, "Jun 22 only", 10},
        {50, 113, kDots, 10},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        const Op* op = g.textAt(1, t.x, t.y);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->text, t.text);
        EXPECT_EQ(op->size, t.size);
        EXPECT_EQ(op->font, QStringLiteral("Times"));
        EXPECT_FALSE(op->bold || op->italic || op->underline);
    }
    EXPECT_EQ(kDots.size(), 100);
    EXPECT_EQ(g.textsFrom(1, 10), QStringList({"Ann Long-Surname-Of-", "Cy"}));

    const std::vector<Op> all = g.texts();
    EXPECT_EQ(all.front().text, QStringLiteral("Rota...Example Chapel"));
    EXPECT_EQ(all.front().y, 20);
    EXPECT_EQ(all.front().size, 18);
    EXPECT_EQ(all.back().text, kFooterText);
    EXPECT_EQ(all.back().y, 780);
    std::vector<std::array<double, 4>> lines;
    for (const Op& op : g.opsOn(1, Kind::Line))
        lines.push_back({op.x, op.y, op.x2, op.y2});
    EXPECT_EQ(lines, (std::vector<std::array<double, 4>>{
                         {20, 30, 559, 30}, {20, 75, 559, 75}, {10, 770, 559, 770}}));
}

TEST_F(RotaPrintingTest, PagesHoldWhatFitsAboveTheFooterOnEitherPaper)
{
    const struct
    {
        printing::Paper paper;
        int perPage;
        double footerRule;
        double footerText;
    } papers[] = {{printing::Paper::A4, 38, 770, 780}, {printing::Paper::Letter, 35, 722, 730}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.perPage);
        choosePaper(p.paper);

        // One row more than a page holds begins a second page, numbered in its heading.
        RecordingGraphics& g = printed(rotaOf(rows(p.perPage + 1)));
        ASSERT_EQ(g.pageCount(), 2);
        EXPECT_EQ(seams.printService->papers.back(), printing::pageSizeOf(p.paper)); // the dialog's paper
        EXPECT_EQ(g.textsFrom(1, 10).size(), p.perPage);
        const double lastY = 90 + 18 * (p.perPage - 1);
        EXPECT_EQ(g.textAt(1, 10, lastY)->text, QStringLiteral("M%1").arg(p.perPage - 1));
        for (const Op& op : g.opsOn(1, Kind::Text)) // nothing reaches the footer's rule
            if (op.text != kFooterText) {
                EXPECT_LE(op.y + 0.2 * op.size, p.footerRule - 1) << op.text.toStdString();
            }
        EXPECT_EQ(g.textsFrom(2, 10), QStringList({QStringLiteral("M%1").arg(p.perPage)}));
        EXPECT_EQ(g.textAt(2, 10, 90)->text, QStringLiteral("M%1").arg(p.perPage));
        const std::vector<Op> second = g.opsOn(2, Kind::Text);
        EXPECT_EQ(second.front().text, QStringLiteral("Rota...Example Chapel - Page2"));
        EXPECT_EQ(g.textAt(2, 30, 50)->size, 14);
        EXPECT_EQ(g.textAt(2, 175, 70)->size, 12); // the column headings of later pages
        for (int page : {1, 2}) {
            const std::vector<Op> texts = g.opsOn(page, Kind::Text);
            EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                    [](const Op& op) { return op.text == kFooterText; }),
                      1);
            EXPECT_EQ(texts.back().text, kFooterText);
            EXPECT_EQ(texts.back().y, p.footerText);
        }

        // A full page that ends the grid ends the printout.
        EXPECT_EQ(printed(rotaOf(rows(p.perPage))).pageCount(), 1);

        // A full page followed by rows without dates still begins the next page, its heading alone.
        std::vector<QStringList> grid = rows(p.perPage);
        for (const QStringList& row : rows(3, false))
            grid.push_back(row);
        RecordingGraphics& tail = printed(rotaOf(grid));
        ASSERT_EQ(tail.pageCount(), 2);
        EXPECT_TRUE(tail.textsFrom(2, 10).isEmpty());
        EXPECT_EQ(tail.opsOn(2, Kind::Text).back().text, kFooterText);
    }
}

TEST_F(RotaPrintingTest, ARotaWithoutDatesPrintsItsHeadingBlockAlone)
{
    RecordingGraphics& g = printed(rotaOf(rows(5, false)));
    EXPECT_EQ(g.pageCount(), 1);
    EXPECT_TRUE(g.textsFrom(1, 10).isEmpty());
    EXPECT_EQ(g.texts().size(), 1u + 2u + 5u + 1u); // heading, info and date, headings, footer
}

TEST_F(RotaPrintingTest, CancelSaysNothingAndOnlyAMissingPrinterOrRefusedJobIsTold)
{
    team::RotaWindow& r = rotaOf(rows(2));
    const Shown before = shownRota(r);
    for (const PrintFailure& c :
         printFailures(QStringLiteral("Sorry, can't find the printer"))) { // no full stop
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        seams.printService->failAs(c);
        click(r.PrintButt);
        EXPECT_EQ(seams.messages->shown, c.shown);
        EXPECT_EQ(seams.messages->beeps, c.shown.size());
        EXPECT_EQ(shownRota(r), before);
    }
    EXPECT_EQ(seams.printService->dialogs, 3);
    EXPECT_EQ(seams.printService->names, QStringList(3, QStringLiteral("Rota")));
}

TEST_F(RotaPrintingTest, EveryColumnAndItsTextStaysWithinThePrintableWidth)
{
    for (const printing::Paper paper : {printing::Paper::A4, printing::Paper::Letter}) {
        SCOPED_TRACE(paper == printing::Paper::A4);
        choosePaper(paper);
        RecordingGraphics& g = printed(rotaOf({
            {"Ann", "Alto", "x", "x", "x", "Keyboards and vocals", "away until the end of June"},
            {"Bob", "Bass", "x", "", "", "", "back"},
        }));
        const double width = g.width();
        EXPECT_EQ(g.textAt(1, 475, 108)->size, 10); // a short note keeps its size
        for (const Op& op : g.opsOn(1, Kind::Text)) {
            EXPECT_LE(op.x + 0.5 * op.size * op.text.size(), width) << op.text.toStdString();
            EXPECT_GE(op.x, 0);
        }
        EXPECT_EQ(g.textAt(1, 50, 95)->text, dotsFor(width));
    }
}

TEST_F(RotaPrintingTest, TheRotaPrintsToPdf)
{
    const QString path = appPath(QStringLiteral("rota.pdf"));
    printToPdf(path, QPageSize::Letter);
    choosePaper(printing::Paper::Letter);
    std::vector<QStringList> grid = rows(36);
    grid[0] = {"Ann", "Alto", "Keyboards", "", "", "", "holiday"};
    click(rotaOf(grid).PrintButt);

    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    const std::string first = pages[0].toStdString();
    EXPECT_THAT(first, HasSubstr("Rota...Example Chapel"));
    EXPECT_THAT(first, HasSubstr("Morning worship"));
    EXPECT_THAT(first, HasSubstr("Keyboards"));
    EXPECT_THAT(first, HasSubstr("M34"));
    EXPECT_THAT(first, HasSubstr(kFooterText.toStdString()));
    const std::string second = pages[1].toStdString();
    EXPECT_THAT(second, HasSubstr("Rota...Example Chapel - Page2"));
    EXPECT_THAT(second, HasSubstr("M35"));
    EXPECT_THAT(second, HasSubstr(kFooterText.toStdString()));
    // The note prints on the sheet, 612 points wide, inside its 10-point margin.
    const std::vector<PdfWord> words = pdfWords(path);
    const PdfWord note = pdfWord(words, QStringLiteral("holiday"));
    EXPECT_EQ(note.page, 1);
    EXPECT_GT(note.xMin, 400);
    EXPECT_LE(note.xMax, 612 - 10);
    for (const PdfWord& w : words)
        EXPECT_LE(w.xMax, 612 - 10 + 0.5) << w.text.toStdString();
}
