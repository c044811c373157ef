/*
 * Checks what the preview window's canvas paint draws: the texts, their positions, sizes, fonts
 * and colours, and whether the chord lines are red. Each test starts from the fixture's three
 * songs and opens one of them through loaded(). loaded()'s second argument is true for Chords
 * mode, as the option cases' chords field shows. page() then paints into a fresh RecordingGraphics
 * and returns only its text operations. Some tests first click an option, type into the editor or
 * hold a slider. These tests then check the paint, the song record and the shared change flags.
 */
#include "PreviewTest.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace previewtest;
using Op = RecordingGraphics::Op;

namespace {

class PreviewDrawingTest : public PreviewTest
{
protected:
    PreviewDrawingTest() { threeSongs(); }

    // A new recording context for every call, so each result holds exactly one paint and no text
    // drawn earlier.
    static std::vector<Op> page(printing::pwindow& p)
    {
        RecordingGraphics g;
        p.Canvas1_Paint(g);
        return g.texts();
    }
};

// Colour expected for chord lines when no other chord colour is chosen.
const QColor kRed(255, 0, 0);

// Chord and lyric lines alternate from y 20: chord 20, lyric 30, chord 30 + 10 + 2 = 42, lyric 52,
// the closing empty chord line at 64. The footer stays at 385 and size 6.
TEST_F(PreviewDrawingTest, AChordSongAlternatesChordAndLyricLinesAtHalfScale)
{
    printing::pwindow& p = loaded(0, true);
    SVmodule::count = 7; // left by another command: the page keeps its own chord and lyric toggle
    // Line step 10: lines at 20, 30, then 2 points more under every lyric line. The editor's
    // chord version got a line end after its last line, so an empty chord line closes the page.
    expectTexts(page(p),
                {{QStringLiteral("Amazing Grace - G"), 10, 10, 12},
                 {QStringLiteral("G     C"), 10, 20, 10, false, false, kRed},
                 {QStringLiteral("Amazing grace"), 10, 30, 10},
                 {QStringLiteral("D7"), 10, 42, 10, false, false, kRed},
                 {QStringLiteral("how sweet the sound"), 10, 52, 10},
                 {QString(), 10, 64, 10, false, false, kRed},
                 {QStringLiteral("(c) Trad"), 10, 385, 6},
                 {QStringLiteral("1234"), 200, 385, 6}},
                QStringLiteral("Courier"));
    // The paint must leave the shared counter exactly as it found it.
    EXPECT_EQ(SVmodule::count, 7);
}

TEST_F(PreviewDrawingTest, ATextSongIsOneBoldBlockAtItsOwnSettings)
{
    using namespace SVmodule;
    lyrics(fTextSize, 0) = QStringLiteral("14");
    lyrics(fTextLeft, 0) = QStringLiteral("30");
    lyrics(fTextTop, 0) = QStringLiteral("25");
    // Font row 2 is expected to draw in Times, the font passed to expectTexts below.
    lyrics(fTextFont, 0) = QStringLiteral("2");
    lyrics(fChordSize, 0) = QStringLiteral("40"); // the other mode's settings are not used
    printing::pwindow& p = loaded(0);
    expectTexts(
        page(p),
        {{QStringLiteral("Amazing Grace - G"), 10, 10, 12},
         {QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet the sound"), 30, 25, 14, true},
         {QStringLiteral("(c) Trad"), 10, 385, 6},
         {QStringLiteral("1234"), 200, 385, 6}},
        QStringLiteral("Times"));
}

TEST_F(PreviewDrawingTest, TheOptionsSwitchThePartsOfThePage)
{
    struct Case
    {
        const char* radio; // clicked
        bool chords;
        QStringList texts; // what the page then shows, in order
        double footY;
        QColor chordColour;
    };
    const QString body = QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet the sound");
    const QString title = QStringLiteral("Amazing Grace - G");
    const QString copyright = QStringLiteral("(c) Trad");
    const QString ccli = QStringLiteral("1234");
    const Case cases[] = {
        {"titleoffbutt", false, {body, copyright, ccli}, 385, {}},
        {"copywrightoffbutt", false, {title, body, ccli}, 385, {}},
        {"cclioffbutt", false, {title, body, copyright}, 385, {}},
        {"usabutt", false, {title, body, copyright, ccli}, 375, {}},
        {"bluebutt", true, {}, 385, QColor(29, 15, 255)},
        {"greenbutt", true, {}, 385, QColor(0, 255, 0)},
        {"boldoffbutt", true, {}, 385, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // Without this, an option clicked in an earlier case would still be set on the reused
        // window.
        shell::windowregistry::destroyAll(); // a fresh window for every case
        // Cleared so the check at the end of the loop sees only this case's click.
        SVmodule::prefshavechanged = false;
        printing::pwindow& p = loaded(0, c.chords);
        // A snapshot of song 0's record, to prove the click changes none of the stored fields.
        const QStringList before = testlib::record(0);
        click(p.control<QRadioButton>(QLatin1String(c.radio)));
        EXPECT_TRUE(p.control<QRadioButton>(QLatin1String(c.radio))->isChecked());
        const std::vector<Op> ops = page(p);
        if (!c.chords) {
            QStringList texts;
            for (const Op& op : ops)
                texts.append(op.text);
            EXPECT_EQ(texts, c.texts);
            // The last text op is the CCLI number, so its y is the footer's height on the page.
            EXPECT_EQ(ops.back().y, c.footY);
        } else {
            EXPECT_EQ(ops[1].text, QStringLiteral("G     C"));
            EXPECT_EQ(ops[1].color, c.chordColour);
            EXPECT_EQ(ops[2].color, kBlack);
            EXPECT_EQ(ops[3].color, c.chordColour);
        }
        // An option changes only what the page shows.
        EXPECT_EQ(testlib::record(0), before);
        EXPECT_FALSE(SVmodule::SongHasChanged);
        // Only the paper choice counts as a preference change. The other buttons only change what
        // the page shows.
        EXPECT_EQ(SVmodule::prefshavechanged, QLatin1String(c.radio) == QLatin1String("usabutt"));
    }
}

TEST_F(PreviewDrawingTest, TextModeWithBoldOffDrawsPlainWords)
{
    printing::pwindow& p = loaded(1);
    click(p.boldoffbutt);
    const std::vector<Op> ops = page(p);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[1].text, QStringLiteral("Be thou my vision") + CR);
    EXPECT_FALSE(ops[1].bold);
    EXPECT_EQ(p.GroupBox2->title(), QStringLiteral("Bold Text"));
}

// While edit() is true, the editor's lines are drawn as one black block joined by CR at the top, y
// 20, instead of alternating. After the release they alternate again from the stored song.
TEST_F(PreviewDrawingTest, WhileASliderIsHeldTheChordsAreOneBlackBlock)
{
    printing::pwindow& p = loaded(0, true);
    p.EditField1->setPlainText(QStringLiteral("G\nGrace\nD")); // typed, not kept
    QTest::mousePress(p.tmslider, Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_TRUE(p.edit());
    std::vector<Op> ops = page(p);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[1].text, QStringLiteral("G") + CR + QStringLiteral("Grace") + CR + QStringLiteral("D"));
    EXPECT_EQ(ops[1].color, kBlack);
    EXPECT_TRUE(ops[1].bold); // "on" makes the block bold
    EXPECT_EQ(ops[1].y, 20);

    QTest::mouseRelease(p.tmslider, Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_FALSE(p.edit());
    ops = page(p);
    EXPECT_EQ(ops[1].text, QStringLiteral("G     C")); // the song reloaded, alternating again
    EXPECT_EQ(ops[1].color, kRed);
}

// Each way of ending lines gives the same three lines: A at 20, B at 30 and C at 42, which is two
// points lower because it follows a lyric line.
TEST_F(PreviewDrawingTest, TypingRedrawsFromTheEditorsLinesWhateverTheirEnds)
{
    printing::pwindow& p = loaded(0, true);
    for (const QString& typed :
         {QStringLiteral("A\rB\rC"), QStringLiteral("A\nB\nC"), QStringLiteral("A\r\nB\r\nC")}) {
        p.EditField1->setPlainText(typed);
        // An upper bound of 2 means exactly three entries, whatever the line ends were.
        ASSERT_EQ(SVmodule::songlines.ubound(), 2);
        const std::vector<Op> ops = page(p);
        EXPECT_EQ(ops[1].text, QStringLiteral("A"));
        EXPECT_EQ(ops[2].text, QStringLiteral("B"));
        EXPECT_EQ(ops[3].text, QStringLiteral("C"));
        EXPECT_EQ(ops[3].color, kRed); // an odd number of lines ends with a chord line
        EXPECT_EQ(ops[3].y, 42);
    }
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 0).left(7),
              QStringLiteral("G     C")); // the record untouched
}

// Renders the real widget, not the recording context. The loose thresholds also count red pixels
// that antialiasing has softened.
TEST_F(PreviewDrawingTest, TheCanvasDrawsOnTheScreen)
{
    printing::pwindow& p = loaded(0, true);
    const QImage image = p.Canvas1->grab().toImage();
    ASSERT_FALSE(image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    EXPECT_GT(red, 0); // the chord lines, in red
}

} // namespace
