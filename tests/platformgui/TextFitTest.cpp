#include "Pdf.h"
#include "Printers.h"
#include "RecordingGraphics.h"

#include "platformgui/Graphics.h"

#include <QPageLayout>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Op = RecordingGraphics::Op;
const QString kEllipsis = platform::Graphics::kEllipsis;

// On the recording context a character is 0.5 × size points wide.
struct FitCase
{
    const char* name;
    QString text;
    double size;  // the size the text is given
    double width; // of its box
    QString drawn;
    double drawnSize;
};

class TextFitTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(TextFitTest, ATextIsSetSmallerDownToSevenAndThenCutWithAnEllipsis)
{
    const FitCase& c = GetParam();
    RecordingGraphics g;
    g.setTextSize(c.size);
    g.drawInBox(c.text, 20, 50, 20 + c.width);
    EXPECT_EQ(g.textSize(), c.size); // the caller's size is left as it was
    if (c.drawn.isEmpty()) {
        EXPECT_TRUE(g.ops().empty());
        return;
    }
    ASSERT_EQ(g.ops().size(), 1u);
    const Op& op = g.ops()[0];
    EXPECT_EQ(op.text, c.drawn);
    EXPECT_EQ(op.size, c.drawnSize);
    EXPECT_EQ(op.x, 20);
    EXPECT_EQ(op.y, 50);
    EXPECT_LE(0.5 * op.size * op.text.size(), c.width); // never past its box
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextFitTest,
    ::testing::Values(
        FitCase{"Fits", QStringLiteral("Amazing Grace"), 14, 91, QStringLiteral("Amazing Grace"), 14},
        // 13 characters: 91 points at 14, too wide for 80; 78 at 12.
        FitCase{"Smaller", QStringLiteral("Amazing Grace"), 14, 80, QStringLiteral("Amazing Grace"), 12},
        FitCase{"DownToSeven", QStringLiteral("Amazing Grace"), 14, 45.5, QStringLiteral("Amazing Grace"), 7},
        // At 7 a character is 3.5 points: 12 fit in 44, the ellipsis one of them.
        FitCase{"Cut", QStringLiteral("Amazing Grace"), 14, 44, QStringLiteral("Amazing Gra") + kEllipsis, 7},
        // Blanks before the ellipsis are dropped: "Amazing" and the ellipsis.
        FitCase{"CutAtABlank", QStringLiteral("Amazing Grace"), 14, 29, QStringLiteral("Amazing") + kEllipsis,
                7},
        // A size given below 7 is not set smaller: the text is cut at once.
        FitCase{"SmallGiven", QStringLiteral("Amazing Grace"), 6, 27, QStringLiteral("Amazing") + kEllipsis,
                6},
        FitCase{"FractionalSize", QStringLiteral("abcdefghij"), 10.5, 50, QStringLiteral("abcdefghij"), 10},
        // A line end prints as a blank: the box holds one line.
        FitCase{"LineEnd", QStringLiteral("Amazing") + QChar(13) + QStringLiteral("Grace"), 10, 65,
                QStringLiteral("Amazing Grace"), 10},
        FitCase{"OnlyTheEllipsis", QStringLiteral("Amazing"), 10, 3.5, kEllipsis, 7},
        FitCase{"NoRoomAtAll", QStringLiteral("Amazing"), 10, 3, QString(), 7},
        FitCase{"Empty", QString(), 10, 100, QString(), 10}),
    [](const auto& info) { return info.param.name; });

TEST(TextFit, ACutNeverSplitsAnAccentOrACharacterFromItsLetter)
{
    // "e" and a combining acute are one character to a reader, and so is a character outside the
    // basic plane held in two halves; each counts as its code units on the recording context.
    const QString accented = QStringLiteral("Cafe\u0301 Cafe\u0301");
    const QString face = QStringLiteral("Joy \U0001F600\U0001F600");
    RecordingGraphics g;
    g.setTextSize(7);
    // "Cafe" and its accent with the ellipsis: 6 units, 21 points; the accent alone would not fit.
    EXPECT_EQ(g.fitText(accented, 22).text, QStringLiteral("Cafe\u0301") + kEllipsis);
    EXPECT_EQ(g.fitText(accented, 20).text, QStringLiteral("Caf") + kEllipsis);
    EXPECT_EQ(g.fitText(face, 25).text, QStringLiteral("Joy \U0001F600") + kEllipsis);
    EXPECT_EQ(g.fitText(face, 24).text, QStringLiteral("Joy") + kEllipsis);
}

TEST(TextFit, TheLayoutPaperIsTheNearerOfA4AndLetter)
{
    const struct
    {
        double width, height; // the sheet, in points
        QPageSize::PageSizeId paper;
    } cases[] = {
        {595, 842, QPageSize::A4},     {612, 792, QPageSize::Letter}, {842, 595, QPageSize::A4},
        {792, 612, QPageSize::Letter}, {420, 595, QPageSize::A4}, // A5: of A4's proportions
        {612, 1008, QPageSize::A4},    // US Legal: nearer A4's tall proportions than Letter's
        {522, 756, QPageSize::A4},     // Executive
        {600, 780, QPageSize::Letter}, // nearly Letter
    };
    for (const auto& c : cases) {
        RecordingGraphics g(c.width - 36, c.height - 36);
        EXPECT_EQ(g.layoutPaper(), c.paper) << c.width << " x " << c.height;
    }
}

// A layout for A4 on an A5 sheet: drawn smaller, so that it stays inside the sheet's printable area.
TEST(TextFit, OnAnotherSheetTheLayoutIsDrawnSmallerToStayInsideItsPrintableArea)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a5.pdf"));
    auto g = platform::PainterGraphics::pdf(path, QPageSize::A5);
    const QRectF area = g->printer().pageLayout().paintRect(QPageLayout::Point);
    EXPECT_EQ(g->layoutPaper(), QPageSize::A4);
    EXPECT_LT(g->layoutScale(), 1);
    // The layout has the printable area A4 has with these margins.
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    EXPECT_NEAR(g->width(), a4.width() - (a5.width() - area.width()), 0.5);
    EXPECT_GE(g->height(), a4.height() - (a5.height() - area.height()) - 0.5);
    g->setTextFont(QStringLiteral("Times"));
    g->setTextSize(10);
    g->drawString(QStringLiteral("foot"), 500, 780);
    g->drawString(QStringLiteral("head"), 10, 20);
    ASSERT_TRUE(g->finish());

    const std::vector<PdfWord> words = pdfWords(path);
    const PdfWord foot = pdfWord(words, QStringLiteral("foot"));
    EXPECT_LE(foot.xMax, area.right() + 0.5);
    EXPECT_LE(foot.yMax, area.bottom() + 0.5);
    const PdfWord head = pdfWord(words, QStringLiteral("head"));
    EXPECT_GE(head.xMin, area.left() - 0.5);

    // On A4 and US Letter the layout is drawn as it is.
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        auto sheet = platform::PainterGraphics::pdf(dir.filePath(QStringLiteral("x.pdf")), paper);
        EXPECT_EQ(sheet->layoutScale(), 1);
        EXPECT_EQ(sheet->layoutPaper(), paper);
    }
}

} // namespace
