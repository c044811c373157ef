/*
 * Checks how the desk's appearance controls drive the output window's text: the size slider with
 * its minus and plus buttons, the alignment buttons, the text colour list, the font list and the
 * four colour presets. Each test takes the desk from the shared desk fixture and reads the result
 * from the output window's label through text(), so each expectation is about what the output
 * window shows. Most cases run in loops that set their own starting state on each pass, so what
 * one case leaves behind does not feed the next.
 */
#include "DeskTestSupport.h"

#include "platformgui/Fonts.h"
#include "projector/ProjectorSetup.h"
#include "shell/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using AppearanceTest = DeskTest;

namespace {
// The output window's text label, fetched afresh on each call so a test always reads its current
// font, alignment and colour.
const projector::CrLabel* text()
{
    return projector::Words::get().StaticText1;
}
} // namespace

TEST_F(AppearanceTest, TheSliderItsButtonsAndAContextualClickSetTheTextSize)
{
    projector::Pjwindow& d = desk();
    // from is the slider value set before the action; size is the value expected afterwards on the
    // slider, in its label and as the output text's pixel size.
    struct Case
    {
        const char* how;
        int from;
        std::function<void()> act;
        int size;
    };
    // The slider runs from 16 to 50, so minus at 16 and plus at 50 stay put, while a right-click
    // or Ctrl-click returns it to 30 from anywhere, for example from 45.
    const Case cases[] = {
        {"+", 30, [&] { click(d.PushButton4); }, 31},
        {"-", 45, [&] { click(d.PushButton3); }, 44},
        {"- at the smallest", 16, [&] { click(d.PushButton3); }, 16},
        {"+ at the largest", 50, [&] { click(d.PushButton4); }, 50},
        {"a right-click", 45, [&] { QTest::mouseClick(d.Slider1, Qt::RightButton); }, 30},
        {"a Ctrl-click", 45, [&] { QTest::mouseClick(d.Slider1, Qt::LeftButton, Qt::ControlModifier); }, 30},
        {"the thumb dragged, before it is let go", 20,
         [&] {
             // With the slider held down, the new position is a drag still in progress, and the
             // size must follow it before the thumb is released.
             d.Slider1->setSliderDown(true);
             d.Slider1->setSliderPosition(40);
         },
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Released before each case so that a drag left by the previous case cannot carry over
        // into this one.
        d.Slider1->setSliderDown(false);
        d.Slider1->setValue(c.from);
        c.act();
        EXPECT_EQ(d.Slider1->value(), c.size);
        EXPECT_EQ(d.fontsizetext->text(), QStringLiteral("Font size:%1").arg(c.size));
        // The output text takes the slider's value as its pixel size and stays bold whatever the
        // size.
        EXPECT_EQ(text()->font().pixelSize(), c.size);
        EXPECT_TRUE(text()->font().bold());
    }
}

TEST_F(AppearanceTest, ASizeOfZeroOrLessShowsAtTheDefaultSize)
{
    // Pairs of size asked and pixel size shown: 0 and -7 fall back to 30 while 1 is kept, so only
    // values of zero or less are replaced.
    const std::pair<int, int> cases[] = {{20, 20}, {0, 30}, {1, 1}, {-7, 30}, {50, 50}};
    for (const auto& [size, shown] : cases) {
        projector::Words::get().setTextSize(size);
        EXPECT_EQ(text()->font().pixelSize(), shown) << size;
    }
}

TEST_F(AppearanceTest, TheAlignmentButtonsAndTheTextColourListSetTheOutputText)
{
    projector::Pjwindow& d = desk();
    // Only the horizontal part of the label's alignment is compared, so vertical flags set
    // alongside it do not matter.
    const std::pair<QPushButton*, Qt::Alignment> aligned[] = {
        {d.leftbutt, Qt::AlignLeft}, {d.PushButton2, Qt::AlignRight}, {d.centbutt, Qt::AlignHCenter}};
    for (const auto& [button, alignment] : aligned) {
        click(button);
        EXPECT_EQ(text()->alignment() & Qt::AlignHorizontal_Mask, alignment) << button->text().toStdString();
    }

    const std::pair<const char*, QColor> colours[] = {
        {"white", QColor(0xFE, 0xFF, 0xF7)},  {"red", QColor(0xFF, 0x00, 0x00)},
        {"yellow", QColor(0xFF, 0xF9, 0x5F)}, {"green", QColor(0x20, 0xCD, 0x2E)},
        {"black", QColor(0x00, 0x00, 0x00)},
    };
    for (const auto& [row, colour] : colours) {
        d.ptcolour->setCurrentText(QLatin1String(row));
        // Asserted so that a row missing from the list stops the test, instead of checking a
        // colour that was never chosen.
        ASSERT_EQ(d.ptcolour->currentText(), QLatin1String(row));
        EXPECT_EQ(shell::widgets::textColour(text()), colour) << row;
    }
}

TEST_F(AppearanceTest, EveryInstalledFontCanBeChosenAsWellAsTheDesksOwnFour)
{
    // The list must not be empty, because the cases below take its first and last entries.
    const QStringList installed = projector::installedFonts();
    ASSERT_FALSE(installed.isEmpty());
    // Run before the desk is shown, so the font list holds the installed fonts after the desk's
    // own four rows.
    SVmodule::getfonts();
    projector::Pjwindow& d = desk();
    EXPECT_EQ(menuRows(d.fontpopup), QStringList({"times", "helvetica", "geneva", "courier"}) + installed);

    const struct
    {
        QString row;
        QString family;
    } cases[] = {
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {installed.first(), platform::fonts::family(installed.first())},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {installed.last(), platform::fonts::family(installed.last())},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
    };
    // One press of plus takes the default 30 to 31, so the loop can show that changing the font
    // keeps the size already chosen.
    click(d.PushButton4);
    for (const auto& c : cases) {
        d.fontpopup->setCurrentText(c.row);
        EXPECT_EQ(text()->font().family(), c.family) << c.row.toStdString();
        EXPECT_EQ(text()->font().pixelSize(), 31);
        EXPECT_TRUE(text()->font().bold());
    }
}

TEST_F(AppearanceTest, EachPresetSetsTheTextColourRowAndTheBackColourAndAloneIsMarked)
{
    projector::Pjwindow& d = desk();
    const std::array<QRadioButton*, 4> presets = {d.bonwbutt, d.wonbbutt, d.yonbbutt, d.yonrbutt};
    struct Case
    {
        // Indexes the presets array: 0 black on white, 1 white on black, 2 yellow on blue, 3
        // yellow on red.
        int preset;
        const char* row;
        QColor text;
        QColor back;
    };
    const QColor yellow(0xFF, 0xF9, 0x5F);
    const Case cases[] = {
        {1, "white", QColor(0xFE, 0xFF, 0xF7), QColor(0x00, 0x00, 0x00)},
        {2, "yellow", yellow, QColor(0x10, 0x08, 0xAD)},
        {3, "yellow", yellow, QColor(0x85, 0x08, 0x08)},
        {0, "black", QColor(0x00, 0x00, 0x00), QColor(0xFE, 0xFF, 0xF7)},
        {3, "yellow", yellow, QColor(0x85, 0x08, 0x08)},
        {3, "yellow", yellow, QColor(0x85, 0x08, 0x08)}, // chosen again: still marked
        {2, "yellow", yellow, QColor(0x10, 0x08, 0xAD)},
    };
    for (const Case& c : cases) {
        QRadioButton* chosen = presets[size_t(c.preset)];
        SCOPED_TRACE(chosen->text().toStdString());
        click(chosen);
        EXPECT_EQ(d.ptcolour->currentText(), QLatin1String(c.row));
        EXPECT_EQ(shell::widgets::textColour(text()), c.text);
        EXPECT_EQ(projector::Words::get().backColour(), c.back);
        // After each click only the chosen preset is checked, including a click on the one checked
        // already.
        for (QRadioButton* b : presets)
            EXPECT_EQ(b->isChecked(), b == chosen) << b->text().toStdString();
    }

    // A colour chosen by hand leaves the preset marked, until a preset puts its own back.
    d.ptcolour->setCurrentText(QStringLiteral("green"));
    EXPECT_EQ(shell::widgets::textColour(text()), QColor(0x20, 0xCD, 0x2E));
    EXPECT_TRUE(d.yonbbutt->isChecked());
    click(d.yonbbutt);
    EXPECT_EQ(shell::widgets::textColour(text()), yellow);

    // A press let go away from the preset unmarks the others and marks none.
    QTest::mousePress(d.bonwbutt, Qt::LeftButton);
    // Released well away from the button, the press is no click, yet the other presets come out
    // unchecked and the back colour of the last preset, yellow on blue, remains.
    QTest::mouseRelease(d.bonwbutt, Qt::LeftButton, {}, QPoint(-30, -30));
    for (QRadioButton* b : presets)
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_EQ(projector::Words::get().backColour(), QColor(0x10, 0x08, 0xAD));
}

// A preset chosen without a click of the mouse (a screen reader's "Toggle", Space, or the program)
// acts as a click does: its colours go to the output window and it alone is marked, "Black on
// White" included, which stands apart from the other three.
TEST_F(AppearanceTest, APresetChosenWithoutAClickActsAsAClickDoes)
{
    projector::Pjwindow& d = desk();
    const std::array<QRadioButton*, 4> presets = {d.bonwbutt, d.wonbbutt, d.yonbbutt, d.yonrbutt};
    // Each way is a label and a function that checks a button without a mouse click; every way is
    // tried on the same switch away and back.
    for (const auto& [way, choose] : waysToToggle()) {
        SCOPED_TRACE(way);
        // Starting from black on white each pass, so the move to white on black and the return are
        // both seen under every way.
        click(d.bonwbutt);
        choose(d.wonbbutt);
        EXPECT_EQ(d.ptcolour->currentText(), QStringLiteral("white"));
        EXPECT_EQ(projector::Words::get().backColour(), QColor(0x00, 0x00, 0x00));
        for (QRadioButton* b : presets)
            EXPECT_EQ(b->isChecked(), b == d.wonbbutt) << b->text().toStdString();
        choose(d.bonwbutt);
        EXPECT_EQ(d.ptcolour->currentText(), QStringLiteral("black"));
        EXPECT_EQ(projector::Words::get().backColour(), QColor(0xFE, 0xFF, 0xF7));
        for (QRadioButton* b : presets)
            EXPECT_EQ(b->isChecked(), b == d.bonwbutt) << b->text().toStdString();
    }
    // A click on the preset marked already puts it on again.
    d.ptcolour->setCurrentText(QStringLiteral("green"));
    // Green was chosen by hand, so a click on the already checked black on white must still put
    // black back.
    click(d.bonwbutt);
    EXPECT_EQ(d.ptcolour->currentText(), QStringLiteral("black"));
    EXPECT_TRUE(d.bonwbutt->isChecked());
}
