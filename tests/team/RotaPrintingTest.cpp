#include "Pdf.h"
#include "RotaTest.h"

#include "printing/PageRoutines.h"

#include <gmock/gmock.h>

using namespace SVmodule;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

const QString kDots = QStringLiteral(". ").repeated(108);

class RotaPrintingTest : public RotaTest
{
protected:
    RotaPrintingTest() { userprofile::setProfile({{}, {}, QStringLiteral("Example Chapel")}); }

    // A grid of the given rows (name, role, four dates, note), as a loaded rota would show them.
    static RotaWindow& rotaOf(const std::vector<QStringList>& rows)
    {
        RotaWindow& r = rota();
        rotafile::Rota shown = r.rota();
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
    RecordingGraphics& printed(RotaWindow& r)
    {
        return MembersTest::printed([&] { click(r.PrintButt); });
    }
};

} // namespace

TEST_F(RotaPrintingTest, TheFirstPageAsLaidOut)
{
    RotaWindow& r = rotaOf({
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
        {100, 70, "Role", 14},
        {200, 70, "Jun 1", 14},
        {300, 70, "Jun 8", 14},
        {400, 70, "Jun 15", 14},
        {500, 70, "Jun 22", 14},
        {10, 90, "Ann Long-Surname-Of-", 10}, // the first 20 characters
        {100, 90, "Alto", 10},
        {200, 90, "x", 10},
        {600, 90, "away", 10}, // the note, past the rules, with no heading
        {50, 93, kDots, 10},
        {10, 108, "Cy", 10},
        {100, 108, "Keys", 10},
        {500, 108, "Jun 22 only", 10},
        {50, 111, kDots, 10},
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
    EXPECT_EQ(kDots.size(), 216);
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
                         {20, 30, 585, 30}, {20, 75, 585, 75}, {10, 770, 585, 770}}));
}

TEST_F(RotaPrintingTest, PagesHoldWhatFitsAboveTheFooterOnEitherPaper)
{
    const struct
    {
        Paper paper;
        int perPage;
        double footerRule;
        double footerText;
    } papers[] = {{Paper::A4, 38, 770, 780}, {Paper::Letter, 35, 722, 730}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.perPage);
        choosePaper(p.paper);

        // One row more than a page holds begins a second page, numbered in its heading.
        RecordingGraphics& g = printed(rotaOf(rows(p.perPage + 1)));
        ASSERT_EQ(g.pageCount(), 2);
        EXPECT_EQ(seams.printService->papers.back(), pageSizeOf(p.paper)); // the dialog's paper
        EXPECT_EQ(g.textsFrom(1, 10).size(), p.perPage);
        const double lastY = 90 + 18 * (p.perPage - 1);
        EXPECT_EQ(g.textAt(1, 10, lastY)->text, QStringLiteral("M%1").arg(p.perPage - 1));
        for (const Op& op : g.opsOn(1, Kind::Text)) // nothing runs into the footer
            if (op.text != kFooterText) {
                EXPECT_LT(op.y, p.footerRule - 10) << op.text.toStdString();
            }
        EXPECT_EQ(g.textsFrom(2, 10), QStringList({QStringLiteral("M%1").arg(p.perPage)}));
        EXPECT_EQ(g.textAt(2, 10, 90)->text, QStringLiteral("M%1").arg(p.perPage));
        const std::vector<Op> second = g.opsOn(2, Kind::Text);
        EXPECT_EQ(second.front().text, QStringLiteral("Rota...Example Chapel - Page2"));
        EXPECT_EQ(g.textAt(2, 30, 50)->size, 14);
        EXPECT_EQ(g.textAt(2, 200, 70)->size, 12); // the column headings of later pages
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

TEST_F(RotaPrintingTest, NoPageFromThePrintDialogBeepsAndSaysSo)
{
    seams.printService->cancelDialog = true;
    RotaWindow& r = rotaOf(rows(2));
    const Shown before = shownRota(r);
    click(r.PrintButt);
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_TRUE(seams.printService->jobs.empty());
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("Sorry, can't find the printer")}));
    EXPECT_EQ(shownRota(r), before);
}

TEST_F(RotaPrintingTest, TheRotaPrintsToPdf)
{
    const QString path = appPath(QStringLiteral("rota.pdf"));
    install(std::make_unique<PdfPrintService>(path, QPageSize::Letter));
    choosePaper(Paper::Letter);
    std::vector<QStringList> grid = rows(36);
    grid[0] = {"Ann", "Alto", "Keyboards", "", "", "", ""};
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
}
