#include "CaptionCheck.h"
#include "LabelCheck.h"
#include "TestSupport.h"

#include "platformgui/Fonts.h"
#include "shell/FittedLabel.h"
#include "shell/Widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {
const QStringList kTwoLines = {QStringLiteral("Press any letter key to"),
                               QStringLiteral("find songs. Space for all")};

QFont times(int size)
{
    return platform::fonts::widgetFont(QStringLiteral("times"), size, true);
}
} // namespace

TEST(FittedLabelTest, LinesAreDrawnCloserOrSmallerUntilEveryLetterIsInsideTheBox)
{
    const QFontMetrics fm(times(14));
    const int wide = 400;
    // The rows the letters take above the first baseline and below the last.
    const int inkAbove = -fm.tightBoundingRect(kTwoLines[0]).top();
    const int inkBelow = fm.tightBoundingRect(kTwoLines[1]).bottom() + 1;
    struct Case
    {
        const char* name;
        QSize box;
        bool sameSize; // drawn at the font's own size
        int pitch;     // the distance between the baselines, when known; 0 when not
    };
    const Case cases[] = {
        {"a box tall enough keeps the font's line height",
         {wide, 3 * fm.lineSpacing()},
         true,
         fm.lineSpacing()},
        {"a box a little short draws the lines closer",
         {wide, inkAbove + fm.lineSpacing() - 2 + inkBelow},
         true,
         fm.lineSpacing() - 2},
        {"a box of one line's height draws them smaller", {wide, fm.height()}, false, 0},
        {"a box too narrow draws them smaller",
         {fm.horizontalAdvance(kTwoLines[1]) - 10, 3 * fm.lineSpacing()},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<shell::LinesLayout> layout =
            shell::fitLines(times(14), kTwoLines, c.box, Qt::AlignHCenter);
        ASSERT_TRUE(layout.has_value());
        EXPECT_TRUE(lettersInside(*layout, kTwoLines, c.box));
        EXPECT_EQ(layout->font.pixelSize() == 14, c.sameSize) << layout->font.pixelSize();
        EXPECT_TRUE(layout->font.bold());
        if (c.pitch) {
            EXPECT_EQ(layout->origins[1].y() - layout->origins[0].y(), c.pitch);
        }
        // Centred across the box.
        const int advance = QFontMetrics(layout->font).horizontalAdvance(kTwoLines[0]);
        EXPECT_LE(std::abs(2 * layout->origins[0].x() + advance - c.box.width()), 1);
    }
    EXPECT_FALSE(shell::fitLines(times(14), kTwoLines, {wide, 3}, Qt::AlignHCenter).has_value());
}

TEST(FittedLabelTest, TheLabelDrawsItsPlainTextInItsOwnColourInsideItsBox)
{
    QWidget window;
    QLabel* label = shell::widgets::fittedLabel(&window, QStringLiteral("short"),
                                                kTwoLines.join(QLatin1Char('\n')), QRect(0, 0, 177, 25));
    label->setFont(times(12));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    shell::widgets::setTextColour(label, Qt::red);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 177, 25));
    EXPECT_TRUE(lettersInside(label));

    // Both lines are drawn, in the label's colour: red in the top half and in the bottom half.
    const QImage shot = label->grab().toImage();
    int top = 0, bottom = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++(2 * y < shot.height() ? top : bottom);
        }
    EXPECT_GT(top, 20);
    EXPECT_GT(bottom, 20);
}

// Buttons laid out for the system font at its own size keep their captions whole in their boxes
// when the desktop's system font is larger (qt6ct's default is a third larger than Qt's): the
// caption is drawn smaller, never cut or run to the edges.
TEST(FittedButtonTest, CaptionsStayWholeUnderALargerSystemFont)
{
    struct Case
    {
        const char* caption;
        QSize box;
    };
    const Case cases[] = {{"Keep these changes", {150, 25}},
                          {"Deletet Month", {109, 20}},
                          {"Print Month", {90, 20}},
                          {"&Load a Rota", {100, 22}},
                          {"Close - Abort", {170, 25}}};
    const QFont system = QApplication::font();
    const int size = QFontInfo(system).pixelSize();
    for (const double scale : {1.0, 1.25, 4.0 / 3.0}) {
        QFont larger = system;
        larger.setPixelSize(int(size * scale + 0.5));
        QApplication::setFont(larger);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.caption) + " at " + std::to_string(larger.pixelSize()) + " pixels");
            QWidget window;
            auto* b = static_cast<shell::FittedButton*>(shell::widgets::button(
                &window, QStringLiteral("b"), QLatin1String(c.caption), QRect(QPoint(0, 0), c.box)));
            EXPECT_EQ(QFontInfo(b->font()).pixelSize(), larger.pixelSize()); // the button's font stays
            EXPECT_TRUE(captionWhole(b));
            if (scale == 1.0) {
                EXPECT_EQ(b->captionFont().pixelSize(), size); // room enough: drawn as it is
            }
        }
    }
    QApplication::setFont(system);
}
