/*
 * Draws through PainterGraphics::pdf into files in a temporary folder and reads them back with
 * pdfInfo, pdfPages and pdfWords, checking pages, paper, text and word positions. The
 * parameterised tests run for A4 and Letter. The rest check wrapping, metrics in points, a file
 * that cannot be made, and page ranges, copies and page order set on the job's QPrinter as the
 * print dialog would set them. Across them, a page with nothing drawn on it is never written, and
 * a job that draws nothing leaves the file absent or empty.
 */
#include "Pdf.h"

#include "platform/Errors.h"
#include "platformgui/Graphics.h"

#include <QFile>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One paper to test: the size to print with and the start of the size line expected back for it.
struct Paper
{
    QPageSize::PageSizeId id;
    const char* size; // as pdfinfo gives it
};

// Lets gtest name the parameter by its size text in failure messages.
void PrintTo(const Paper& paper, std::ostream* os)
{
    *os << paper.size;
}

class PdfTest : public ::testing::TestWithParam<Paper>
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

// The job is ended when g leaves the inner block, before the file is read. origin is taken from
// the printer meanwhile, because drawing positions count from the printable area, not from the
// paper's corner.
TEST_P(PdfTest, DrawsTextsOnTwoPagesAtTheirPoints)
{
    const QString file = path("job.pdf");
    QPointF origin;
    {
        auto g = platform::PainterGraphics::pdf(file, GetParam().id);
        origin = g->printer().pageLayout().paintRect(QPageLayout::Point).topLeft();
        g->setTextFont(QStringLiteral("Times"));
        g->setTextSize(20);
        g->setBold(true);
        g->drawString(QStringLiteral("Sunday Worship"), 72, 100);
        g->setBold(false);
        g->setTextSize(12);
        // "\r" breaks the text into two lines, checked below as "Line one" coming before "Line
        // two".
        g->drawString(QStringLiteral("Line one\rLine two"), 72, 150);
        g->drawLine(72, 160, 300, 160);
        g->nextPage();
        g->nextPage(); // nothing drawn between: no blank page
        g->setTextFont(QStringLiteral("Courier"));
        g->drawString(QStringLiteral("Second page"), 72, 100);
        g->nextPage(); // nothing drawn after: no blank last page
    }
    // The file has two pages, though nextPage was called three times.
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(pdfInfo(file, QStringLiteral("Page size")).startsWith(QString::fromLatin1(GetParam().size)))
        << pdfInfo(file, QStringLiteral("Page size")).toStdString();

    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sunday Worship")));
    const qsizetype one = pages[0].indexOf(QStringLiteral("Line one"));
    const qsizetype two = pages[0].indexOf(QStringLiteral("Line two"));
    EXPECT_GE(one, 0);
    EXPECT_GT(two, one);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Second page")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Second page")));

    // Points from the top left of the printable area, the text's left end at its baseline.
    const std::vector<PdfWord> words = pdfWords(file);
    // Word boxes come back in points from the page's top left, so the expected x is origin.x() +
    // 72, within 2 points.
    const PdfWord sunday = pdfWord(words, QStringLiteral("Sunday"));
    EXPECT_NEAR(sunday.xMin, origin.x() + 72, 2.0);
    // y 100 is the baseline: the word's box starts above it and ends below 95, within the descent.
    EXPECT_LT(sunday.yMin, origin.y() + 100);
    EXPECT_GT(sunday.yMax, origin.y() + 100 - 5);
    // The box is 20 × 1.15 = 23 points tall, within 4.
    EXPECT_NEAR(sunday.yMax - sunday.yMin, 20 * 1.15, 4.0); // a 20-point line
    // Successive lines of a 12-point text start 12 × 1.15 = 13.8 points apart, within 2.
    EXPECT_NEAR(pdfWord(words, QStringLiteral("two")).yMin - pdfWord(words, QStringLiteral("one")).yMin,
                12 * 1.15, 2.0);
}

// Page breaks alone draw nothing, so the file is absent or empty. Measuring still works: a text
// has width, and the page is wider than 500 points for both papers.
TEST_P(PdfTest, AJobThatDrawsNothingMakesNoPages)
{
    const QString file = path("empty.pdf");
    {
        auto g = platform::PainterGraphics::pdf(file, GetParam().id);
        g->nextPage();
        g->nextPage();
        EXPECT_GT(g->stringWidth(QStringLiteral("measured only")), 0);
        EXPECT_GT(g->width(), 500);
    }
    EXPECT_TRUE(!QFile::exists(file) || QFile(file).size() == 0);
}

// Names the instances "A4" and "Letter" rather than by index.
INSTANTIATE_TEST_SUITE_P(Papers, PdfTest,
                         ::testing::Values(Paper{QPageSize::A4, "595 x 842 pts (A4)"},
                                           Paper{QPageSize::Letter, "612 x 792 pts (letter)"}),
                         [](const auto& info) { return info.param.id == QPageSize::A4 ? "A4" : "Letter"; });

TEST(PainterGraphics, WrapsBetweenWordsAtTheWrapWidth)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wrap.pdf"));
    {
        auto g = platform::PainterGraphics::pdf(file, QPageSize::A4);
        g->setTextFont(QStringLiteral("Helvetica"));
        g->setTextSize(12);
        // One point wider than the first three words, so the wrap falls before "sweet".
        const double wrap = g->stringWidth(QStringLiteral("Amazing grace how")) + 1;
        g->drawString(QStringLiteral("Amazing grace how sweet the sound"), 40, 60, wrap);
    }
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    QStringList lines;
    // The page text comes back one line per row; blank rows are dropped and runs of spaces folded
    // before comparing.
    for (const QString& line : pages[0].split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    EXPECT_EQ(lines, QStringList({QStringLiteral("Amazing grace how"), QStringLiteral("sweet the sound")}));
}

TEST(PainterGraphics, PaperSizesAndMetricsAreInPoints)
{
    QTemporaryDir dir;
    auto a4 = platform::PainterGraphics::pdf(dir.filePath(QStringLiteral("a4.pdf")), QPageSize::A4);
    auto letter =
        platform::PainterGraphics::pdf(dir.filePath(QStringLiteral("letter.pdf")), QPageSize::Letter);
    EXPECT_GT(letter->width(), a4->width());   // 612 against 595 points
    EXPECT_LT(letter->height(), a4->height()); // 792 against 842
    // Printable height is at most the 842-point A4 page and loses less than 72 points to margins.
    EXPECT_LE(a4->height(), 842);
    EXPECT_GT(a4->height(), 842 - 72);
    a4->setTextSize(12);
    // At 12 points, a line is between 12 and 16 points high.
    EXPECT_GT(a4->lineHeight(), 12);
    EXPECT_LT(a4->lineHeight(), 16);
    const double at12 = a4->stringWidth(QStringLiteral("Amen"));
    a4->setTextSize(24);
    // Width grows with size: at 24 points, the width is twice the 12-point width within half a
    // point.
    EXPECT_NEAR(a4->stringWidth(QStringLiteral("Amen")), 2 * at12, 0.5);
}

// With the printer set to pages from..to, only drawn pages in that range are written. 2-3 keeps
// two pages, 4-9 keeps only page 4 because four were drawn, and 5-6 keeps none, leaving the file
// absent or empty.
TEST(PainterGraphics, OnlyThePagesOfAChosenRangeAreDrawn)
{
    struct Case
    {
        int from, to;
        QStringList pages; // what the file holds, page by page
    };
    const Case cases[] = {
        {2, 3, {QStringLiteral("page 2"), QStringLiteral("page 3")}},
        {4, 9, {QStringLiteral("page 4")}},
        {5, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("range.pdf"));
        {
            auto g = platform::PainterGraphics::pdf(file, QPageSize::A4);
            // As the print dialog leaves the printer when the person asks for pages from..to.
            g->printer().setPrintRange(QPrinter::PageRange);
            g->printer().setFromTo(c.from, c.to);
            // Four pages are drawn, each with a text and a line; the break after the fourth adds
            // no blank page.
            for (int page = 1; page <= 4; ++page) {
                g->drawString(QStringLiteral("page %1").arg(page), 72, 100);
                g->drawLine(72, 110, 300, 110);
                g->nextPage();
            }
        }
        if (c.pages.isEmpty()) {
            EXPECT_TRUE(!QFile::exists(file) || QFile(file).size() == 0);
            continue;
        }
        const QStringList pages = pdfPages(file);
        ASSERT_EQ(pages.size(), c.pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i].trimmed(), c.pages[i]);
    }
}

TEST(PainterGraphics, MetricsOfTheFontInPoints)
{
    QTemporaryDir dir;
    auto g = platform::PainterGraphics::pdf(dir.filePath(QStringLiteral("m.pdf")), QPageSize::A4);
    g->setTextFont(QStringLiteral("Times"));
    g->setTextSize(20);
    // Bounds for 20-point Times: ascent between 14 and 20, descent between 2 and 8, and the two
    // together no more than the line height, allowing 0.01 for rounding.
    EXPECT_GT(g->ascent(), 0.7 * 20);
    EXPECT_LT(g->ascent(), 20);
    EXPECT_GT(g->descent(), 0.1 * 20);
    EXPECT_LT(g->descent(), 0.4 * 20);
    EXPECT_LE(g->ascent() + g->descent(), g->lineHeight() + 0.01);
}

// A folder that is not there does not stop drawing; the failure comes from finish(), and again
// from a second call.
TEST(PainterGraphics, AFileThatCannotBeMadeFailsWhenTheJobIsFinished)
{
    auto g = platform::PainterGraphics::pdf(QStringLiteral("/nonexistent-folder/job.pdf"), QPageSize::A4);
    g->drawString(QStringLiteral("lost"), 10, 10);
    g->drawLine(0, 0, 10, 10);
    EXPECT_FALSE(g->finish());
    EXPECT_FALSE(g->finish()); // asked again, the same answer
}

// Collated copies repeat the whole set, uncollated copies repeat each page in turn, and
// LastPageFirst reverses the order. Ranges count only pages with something on them, so "1,3" gives
// "one" and "three" though a blank page follows each. Uncollated and reversed, "2-3" with two
// copies gives "three three two two".
TEST(PainterGraphics, ThePagesGoOutInTheOrderAndCopiesTheDialogAsked)
{
    struct Case
    {
        int copies;
        bool collate;
        bool reverse;
        QString range; // pages chosen, empty for all
        QStringList pages;
    };
    const Case cases[] = {
        {1, true, false, {}, {"one", "two", "three"}},
        {1, true, true, {}, {"three", "two", "one"}},
        {2, true, false, {}, {"one", "two", "three", "one", "two", "three"}},
        {2, false, false, {}, {"one", "one", "two", "two", "three", "three"}},
        {2, true, true, {}, {"three", "two", "one", "three", "two", "one"}},
        {2, false, true, QStringLiteral("2-3"), {"three", "three", "two", "two"}},
        {1, true, false, QStringLiteral("1,3"), {"one", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.join(QLatin1Char(' ')).toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("order.pdf"));
        auto g = platform::PainterGraphics::pdf(file, QPageSize::A4);
        // As the print dialog leaves the printer.
        g->printer().setCopyCount(c.copies);
        g->printer().setCollateCopies(c.collate);
        g->printer().setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        if (!c.range.isEmpty()) {
            g->printer().setPrintRange(QPrinter::PageRange);
            g->printer().setPageRanges(QPageRanges::fromString(c.range));
        }
        for (const char* page : {"one", "two", "three"}) {
            g->drawString(QLatin1String(page), 72, 100);
            g->nextPage();
            g->nextPage(); // a page with nothing on it is none, and counts as none
        }
        // Finished explicitly, so the file can be read while g is still alive.
        EXPECT_TRUE(g->finish());
        QStringList pages = pdfPages(file);
        for (QString& page : pages)
            page = page.trimmed();
        EXPECT_EQ(pages, c.pages);
    }
}

// linesOf breaks at each "\r" and, with a wrap width above zero, between words. Ten Courier
// characters fit, so "aaa bbb" (7) fits on one line and "aaa bbb ccc" (11) does not. An empty line
// between two "\r" is kept, and a wrap of 0 breaks only at line ends.
TEST(PainterGraphics, LinesOfATextBreakAtLineEndsAndBetweenWordsAtTheWrapWidth)
{
    QTemporaryDir dir;
    auto g = platform::PainterGraphics::pdf(dir.filePath(QStringLiteral("lines.pdf")), QPageSize::A4);
    g->setTextFont(QStringLiteral("Courier")); // every character as wide as the next
    g->setTextSize(10);
    const double ten = g->stringWidth(QStringLiteral("0123456789"));
    const struct
    {
        QString text;
        double wrap;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("one\rtwo words"), 0, {"one", "two words"}},
        {QStringLiteral("aaa bbb ccc ddd"), ten, {"aaa bbb", "ccc ddd"}},
        {QStringLiteral("a-word-longer-than-ten x"), ten, {"a-word-longer-than-ten", "x"}}, // never broken
        {QStringLiteral("short\r\rlast"), ten, {"short", "", "last"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g->linesOf(c.text, c.wrap), c.lines) << c.text.toStdString();
}

} // namespace
