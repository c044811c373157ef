/*
 * Tests printing from the calendar window, using a recording graphics object and a PDF file. The
 * fixture's constructor loads the fixture diary, a test clicks a print button, and the tests then
 * read back the single job's text operations. The helpers textsOn and textAt pick those operations
 * by page and by exact position, so the layout is checked as coordinates. The heading sits at y
 * 20, day numbers at x 20 and entries at x 50, with a line every 20 points from 80, and the footer
 * at the page's foot. Further tests cover a cancelled dialog, a missing printer, a refused job and
 * output to PDF.
 */
#include "CalendarTest.h"

#include "Pdf.h"

#include "platform/Errors.h"
#include "printing/PageRoutines.h"
#include "printing/pwindow.h"

#include <QRadioButton>
#include <gmock/gmock.h>

using namespace SVmodule;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

class CalendarPrintingTest : public CalendarTest
{
protected:
    CalendarPrintingTest() { loadFixture(); }

    // Keeps only the text operations on one page; pages are counted from 1, as the year test's
    // loop shows.
    static std::vector<Op> textsOn(const RecordingGraphics& g, int page)
    {
        std::vector<Op> out;
        for (const Op& op : g.texts())
            if (op.page == page)
                out.push_back(op);
        return out;
    }

    // Compares coordinates with exact equality and returns the first match. The pointer points
    // into texts, so it is valid only while that vector lives; the calls on textsOn temporaries
    // use it within the same full expression.
    static const Op* textAt(const std::vector<Op>& texts, double x, double y)
    {
        for (const Op& op : texts)
            if (op.x == x && op.y == y)
                return &op;
        return nullptr;
    }
};

TEST_F(CalendarPrintingTest, PrintMonthPrintsTheShownMonthOnOnePage)
{
    // At 120 characters the entry is too long for one line at the normal size, so the printout
    // must shrink it.
    const QString longEntry = QString(120, QChar('w'));
    // The store is indexed as calendar(day index, month index), both from zero, so this is the 7th
    // of February.
    SVmodule::calendar(6, 1) = longEntry;
    calendar::cwindow& c = window(); // February
    // printbutt(0) is Print Month.
    click(c.printbutt(0));

    RecordingGraphics& g = onlyJob();
    EXPECT_EQ(g.pageCount(), 1);
    const std::vector<Op> texts = g.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, QStringLiteral("February"));
    EXPECT_EQ(texts.front().y, 20);
    EXPECT_EQ(texts.front().font, QStringLiteral("Times"));
    EXPECT_EQ(texts.front().size, 18);

    // Every number from 1 to 31, and beside it the day's entry when it has one.
    const struct
    {
        int day;
        double y;
        QString entry;
    } lines[] = {
        {1, 80, ""},   {2, 100, "Feb 2"},   {7, 200, longEntry},
        {16, 380, ""}, {30, 660, "Feb 30"}, {31, 680, ""},
    };
    // Each line's y is 60 + 20 × day: day 7 is at 200 and day 31 at 680.
    for (const auto& l : lines) {
        const Op* number = textAt(texts, 20, l.y);
        ASSERT_NE(number, nullptr) << l.day;
        EXPECT_EQ(number->text, QString::number(l.day));
        const Op* entry = textAt(texts, 50, l.y);
        if (l.entry.isEmpty()) {
            EXPECT_EQ(entry, nullptr) << l.day;
            continue;
        }
        ASSERT_NE(entry, nullptr) << l.day;
        EXPECT_EQ(entry->text, l.entry);
        EXPECT_EQ(entry->wrap, 0); // one line, however long
        for (const Op* op : {number, entry}) {
            EXPECT_EQ(op->font, QStringLiteral("Times"));
            // 120 characters are 840 points at 14: set at 8 they end within the 559 points' width.
            EXPECT_EQ(op->size, op->text == longEntry ? 8 : 14);
            // Estimates a text's width as half its size per character: the long entry ends at 50 +
            // 0.5 × 8 × 120 = 530.
            EXPECT_LE(op->x + 0.5 * op->size * op->text.size(), g.width());
            EXPECT_FALSE(op->bold || op->italic || op->underline);
        }
    }
    // Heading, 31 numbers, 3 entries, footer.
    EXPECT_EQ(texts.size(), 36u);
    EXPECT_EQ(texts.back().text, kFooterText);
    EXPECT_EQ(texts.back().y, 780);
    // Printing the month leaves February chosen in the popup.
    EXPECT_EQ(c.month->currentIndex(), 1);
    // The print dialog starts on the paper chosen in the print preview.
    EXPECT_EQ(seams.printService->papers, std::vector<platform::PrintService::Paper>{QPageSize::A4});
}

TEST_F(CalendarPrintingTest, PrintYearPrintsTwelvePagesJanuaryFirstAndLeavesDecemberShown)
{
    const struct
    {
        const char* paper;
        bool letter;
        double footerY;
    } papers[] = {{"A4", false, 780}, {"US Letter", true, 730}};
    for (const auto& p : papers) {
        // Drops the previous paper's job so that onlyJob sees this run's job alone.
        seams.printService->jobs.clear();
        (p.letter ? printing::pwindow::get().usabutt : printing::pwindow::get().ukbutt)->setChecked(true);
        calendar::cwindow& c = window();
        click(c.printbutt(1));

        RecordingGraphics& g = onlyJob();
        ASSERT_EQ(g.pageCount(), 12) << p.paper;
        for (int page = 1; page <= 12; ++page) {
            const std::vector<Op> texts = textsOn(g, page);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front().text, kMonthNames[page - 1]) << p.paper << page;
            EXPECT_EQ(texts.front().y, 20);
            for (int day = 1; day <= 31; ++day) {
                // All 31 numbers are printed on every page, February included.
                const Op* number = textAt(texts, 20, 60 + 20 * day);
                ASSERT_NE(number, nullptr) << p.paper << page << " " << day;
                EXPECT_EQ(number->text, QString::number(day));
            }
            EXPECT_EQ(texts.back().text, kFooterText);
            EXPECT_EQ(texts.back().y, p.footerY) << p.paper;
        }
        EXPECT_EQ(textAt(textsOn(g, 1), 50, 80)->text, QStringLiteral("New Year"));
        EXPECT_EQ(textAt(textsOn(g, 2), 50, 660)->text, QStringLiteral("Feb 30"));
        EXPECT_EQ(textAt(textsOn(g, 12), 50, 680)->text, QStringLiteral("Dec 31"));
        EXPECT_EQ(textAt(textsOn(g, 3), 50, 80), nullptr);
        // Printing the year steps the popup through the months and leaves it on December.
        EXPECT_EQ(c.month->currentText(), QStringLiteral("December")) << p.paper;
        EXPECT_EQ(c.textfield(30)->text(), QStringLiteral("Dec 31")); // the fields follow the popup
    }
}

TEST_F(CalendarPrintingTest, ACancelledPrintDialogPrintsNothing)
{
    // Each click opens one dialog, so the count reaches 1 and then 2, and neither click starts a
    // job. Both dialogs are named "Calendar".
    seams.printService->cancelDialog = true;
    calendar::cwindow& c = window();
    for (int button : {0, 1}) {
        click(c.printbutt(button));
        EXPECT_EQ(seams.printService->dialogs, button + 1);
        EXPECT_TRUE(seams.printService->jobs.empty());
        EXPECT_EQ(c.month->currentText(), QStringLiteral("February"));
    }
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.printService->names, QStringList(2, QStringLiteral("Calendar")));
}

// A missing printer ends the print with no message, while a job the service refuses shows
// kNilObjectMessage.
TEST_F(CalendarPrintingTest, NoPrinterSaysNothingButAJobThatCannotStartIsAMissingObject)
{
    calendar::cwindow& c = window();
    seams.printService->noPrinter = true;
    click(c.printbutt(0));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    seams.printService->noPrinter = false;
    seams.printService->jobsRefused = true;
    click(c.printbutt(0));
    EXPECT_EQ(seams.messages->shown, QStringList{platform::kNilObjectMessage});
}

TEST_F(CalendarPrintingTest, TheYearPrintsToPdf)
{
    const QString path = appPath(QStringLiteral("year.pdf"));
    printToPdf(path);
    click(window().printbutt(1));

    // pdfPages counts pages from 0, unlike the recording's pages, which start at 1.
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 12);
    const std::pair<int, const char*> entries[] = {{0, "New Year"}, {1, "Feb 30"}, {11, "Dec 31"}};
    for (const auto& [page, entry] : entries)
        EXPECT_THAT(pages[page].toStdString(), HasSubstr(entry));
    for (int page = 0; page < 12; ++page) {
        const std::string text = pages[page].toStdString();
        EXPECT_THAT(text, HasSubstr(kMonthNames[page].toStdString()));
        EXPECT_THAT(text, HasSubstr("31"));
        EXPECT_THAT(text, HasSubstr(kFooterText.toStdString()));
    }
}

} // namespace
