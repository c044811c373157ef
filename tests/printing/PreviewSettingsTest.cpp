/*
 * Exercises the preview window's setting controls: step triangles, sliders, the font list, the
 * mode toggle, the editor's own text size, previous and next, and an empty library. Each test
 * opens a song with loaded() and then acts through mouse presses or clicks. It checks the song's
 * stored fields through lyrics(), the shown fields and the SongHasChanged flag. Typing into
 * EditField1 before an action shows whether that action reloads the editor, because a reload
 * replaces the typed text. press() sends a single mouse press to a control found by its object
 * name.
 */
#include "PreviewTest.h"

#include "platform/TextCodec.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

using namespace previewtest;
using namespace SVmodule;

namespace {

class PreviewSettingsTest : public PreviewTest
{
protected:
    PreviewSettingsTest() { threeSongs(); }

    // A press on a step triangle, contextual (a right-click) or plain.
    static void press(printing::pwindow& p, const char* triangle, bool contextual)
    {
        QWidget* t = p.control<QWidget>(QLatin1String(triangle));
        // Only a press is sent, no release. The tests expect the step to happen on the press.
        QTest::mousePress(t, contextual ? Qt::RightButton : Qt::LeftButton);
    }
};

// One press on one triangle: the stored value before the press and the value expected after it.
struct StepCase
{
    const char* triangle;
    // The Text-mode field index. The matching Chords-mode field is 3 lower.
    int field; // in Text mode; Chords mode writes field - 3 (fields 10 to 12)
    const char* before;
    bool contextual;
    const char* after;
};

// Lets googletest name a failing case by triangle, press kind and starting value instead of by raw
// bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.triangle << (c.contextual ? " contextual at " : " at ") << c.before;
}

class TriangleTest : public PreviewSettingsTest, public ::testing::WithParamInterface<StepCase>
{
};

// A plain press steps by one and stops at the range ends, as in 2→1, 1→1 and 100→100. A contextual
// press moves further, as in 9→4 or 20→25, and is held at the end too, as in 97→100 and 148→150.
// Each case runs in both modes.
TEST_P(TriangleTest, StepsTheSettingWithinItsRangeAndReloads)
{
    const StepCase& c = GetParam();
    for (const bool chords : {false, true}) {
        SCOPED_TRACE(chords ? "Chords mode" : "Text mode");
        // Reloaded for each mode so the Text-mode pass leaves nothing behind for the Chords pass.
        threeSongs();
        SongHasChanged = false;
        const int field = chords ? c.field - 3 : c.field;
        // Both modes' fields start at the same value, so a write to the wrong mode's field would
        // show as a change to other.
        const int other = chords ? c.field : c.field - 3;
        lyrics(field, 1) = QLatin1String(c.before);
        lyrics(other, 1) = QLatin1String(c.before);
        printing::pwindow& p = loaded(1, chords);
        p.EditField1->setPlainText(QStringLiteral("typed, not kept"));
        press(p, c.triangle, c.contextual);

        EXPECT_EQ(lyrics(field, 1), QLatin1String(c.after));
        EXPECT_EQ(lyrics(other, 1), QLatin1String(c.before)); // the other mode's setting stays
        // Whatever the mode, the stored-value label is chosen by the Text-mode index. It must show
        // the current mode's value.
        const QString stored = c.field == fTextSize   ? p.storedfontfield->text()
                               : c.field == fTextLeft ? p.storedleftmarginfield->text()
                                                      : p.storedtopmarginfield->text();
        EXPECT_EQ(stored, QLatin1String(c.after));
        // The song is marked changed only when the value actually moved. A press at the range end
        // leaves it clear.
        EXPECT_EQ(SongHasChanged, QLatin1String(c.after) != QLatin1String(c.before));
        EXPECT_NE(shownText(p.EditField1),
                  QStringLiteral("typed, not kept")); // reloaded even when nothing changed
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TriangleTest,
    ::testing::Values(
        StepCase{"fontdec", fTextSize, "2", false, "1"}, StepCase{"fontdec", fTextSize, "1", false, "1"},
        StepCase{"fontdec", fTextSize, "9", true, "4"}, StepCase{"fontdec", fTextSize, "8", true, "7"},
        StepCase{"fontinc", fTextSize, "10", false, "11"}, StepCase{"fontinc", fTextSize, "97", true, "100"},
        StepCase{"fontinc", fTextSize, "100", false, "100"}, StepCase{"lmdec", fTextLeft, "6", true, "1"},
        StepCase{"lmdec", fTextLeft, "5", true, "4"}, StepCase{"lmdec", fTextLeft, "1", false, "1"},
        StepCase{"lminc", fTextLeft, "148", true, "150"}, StepCase{"tmdec", fTextTop, "21", true, "16"},
        StepCase{"tmdec", fTextTop, "20", true, "19"}, StepCase{"tmdec", fTextTop, "15", false, "15"},
        StepCase{"tminc", fTextTop, "150", false, "150"}, StepCase{"tminc", fTextTop, "20", true, "25"}));

// Holding Control makes a left press contextual: the text size goes from the default 10 to 15, a
// step of 5.
TEST_F(PreviewSettingsTest, ACtrlClickIsAContextualClick)
{
    printing::pwindow& p = loaded(0);
    QTest::mousePress(p.control<QWidget>(QStringLiteral("fontinc")), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(lyrics(fTextSize, 0), QStringLiteral("15"));
    EXPECT_EQ(p.fontsize(), 15);
}

struct DragCase
{
    const char* slider;
    int x;
    int field; // Text mode
    const char* value;
    // True when the release is expected to replace the editor's text. The left-margin slider's
    // release is not.
    bool reloads; // the release reloads the editor
};

class SliderTest : public PreviewSettingsTest, public ::testing::WithParamInterface<DragCase>
{
};

// The press alone writes nothing from the pointer: the field stays at 10, or 20 for the top
// margin. The move writes the value while the button is held, clamped to the slider's range:
// -20→1, 400→100 and top 5→15.
TEST_P(SliderTest, ADragSetsTheValueFromThePointerAndTheReleaseRunsItsStep)
{
    const DragCase& c = GetParam();
    printing::pwindow& p = loaded(0);
    p.EditField1->setPlainText(QStringLiteral("typed, not kept"));
    auto* slider = p.control<QSlider>(QLatin1String(c.slider));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(50, 8));
    EXPECT_TRUE(p.edit());
    EXPECT_EQ(lyrics(c.field, 0),
              c.field == fTextTop ? QStringLiteral("20") : QStringLiteral("10")); // a press alone
    QTest::mouseMove(slider, QPoint(c.x, 8));
    // Written while the button is still held.
    EXPECT_EQ(slider->value(), QString::fromLatin1(c.value).toInt());
    EXPECT_EQ(lyrics(c.field, 0), QLatin1String(c.value));
    EXPECT_TRUE(SongHasChanged);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(c.x, 8));
    EXPECT_FALSE(p.edit());
    EXPECT_EQ(shownText(p.EditField1) == QStringLiteral("typed, not kept"), !c.reloads);
    EXPECT_EQ(lyrics(c.field, 0), QLatin1String(c.value));
}

INSTANTIATE_TEST_SUITE_P(Sliders, SliderTest,
                         ::testing::Values(DragCase{"fontslider", 30, fTextSize, "30", true},
                                           DragCase{"fontslider", -20, fTextSize, "1", true},
                                           DragCase{"fontslider", 400, fTextSize, "100", true},
                                           DragCase{"lmslider", 42, fTextLeft, "42", false},
                                           DragCase{"tmslider", 5, fTextTop, "15", true},
                                           DragCase{"tmslider", 120, fTextTop, "120", true}));

// Stored values outside a slider's range, or not numbers, are taken at the nearest end: 99999→100,
// -4→1, 1e9→150, "abc"→1, empty→1 and top "3"→15. Each value taken is written back to the record.
TEST_F(PreviewSettingsTest, StoredSettingsAreTakenWithinTheSlidersRanges)
{
    struct Case
    {
        QStringList stored; // size, left, top
        float size;
        int left, top;
    };
    const Case cases[] = {
        {{QStringLiteral("99999"), QStringLiteral("-4"), QStringLiteral("1e9")}, 100, 1, 150},
        {{QStringLiteral("abc"), QString(), QStringLiteral("3")}, 1, 1, 15},
        {{QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("25")}, 12, 30, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString());
        for (int k = 0; k < 3; ++k)
            lyrics(fChordSize + k, 2) = c.stored[k];
        SongHasChanged = false;
        printing::pwindow& p = loaded(2, true);
        EXPECT_EQ(p.fontsize(), c.size);
        EXPECT_EQ(p.leftmargin(), c.left);
        EXPECT_EQ(p.topmargin(), c.top);
        EXPECT_EQ(p.fontslider->value(), int(c.size));
        const QStringList now{lyrics(fChordSize, 2), lyrics(fChordLeft, 2), lyrics(fChordTop, 2)};
        EXPECT_EQ(now,
                  (QStringList{QString::number(c.size), QString::number(c.left), QString::number(c.top)}));
        // What was taken within range is a change the song file must get.
        EXPECT_EQ(SongHasChanged, now != c.stored);
        p.hide();
    }
}

// Text mode offers five fonts, and Chords mode offers two. Choosing a row writes only the current
// mode's font field. A press on the list starts an edit. A Leave event after that press ends the
// edit and reloads the editor. A Leave event without a press leaves the typed text.
TEST_F(PreviewSettingsTest, TheFontListStoresTheChosenRowOfTheModeOnly)
{
    lyrics(fChordFont, 0) = QStringLiteral("1");
    printing::pwindow& p = loaded(0);
    EXPECT_EQ(p.fontselect->count(), 5);
    EXPECT_EQ(p.fontselect->currentText(), QStringLiteral("Courier"));
    EXPECT_FALSE(SongHasChanged); // loading is no choice
    QTest::mousePress(p.fontselect, Qt::LeftButton);
    EXPECT_TRUE(p.edit());
    p.fontselect->hidePopup();
    // Row 3 of the Text list is expected to show as Geneva once the editor has reloaded.
    p.fontselect->setCurrentIndex(3);
    EXPECT_EQ(lyrics(fTextFont, 0), QStringLiteral("3"));
    EXPECT_EQ(lyrics(fChordFont, 0), QStringLiteral("1"));
    EXPECT_TRUE(SongHasChanged);
    p.EditField1->setPlainText(QStringLiteral("typed"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p.fontselect, &leave);
    EXPECT_FALSE(p.edit());
    EXPECT_NE(shownText(p.EditField1), QStringLiteral("typed")); // leaving after a press reloads
    EXPECT_EQ(p.fontselect->currentText(), QStringLiteral("Geneva"));

    p.EditField1->setPlainText(QStringLiteral("typed"));
    QApplication::sendEvent(p.fontselect, &leave);
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("typed")); // without a press leaving does nothing

    click(p.chordbutt);
    // Chords mode shows its own list with its own stored row 1, Andale Mono, and the Text-mode
    // choice above does not change it.
    EXPECT_EQ(p.fontselect->count(), 2);
    EXPECT_EQ(p.fontselect->currentText(), QStringLiteral("Andale Mono"));
    EXPECT_EQ(lyrics(fChordFont, 0), QStringLiteral("1"));
}

// Each toggle swaps the editor's text, the button and box titles, and the stored size shown, 13
// against 11. Loading the other mode changes no stored field and does not mark the song changed.
TEST_F(PreviewSettingsTest, TheModeToggleLoadsTheOtherModesTextAndSettings)
{
    lyrics(fChordSize, 0) = QStringLiteral("11");
    lyrics(fTextSize, 0) = QStringLiteral("13");
    printing::pwindow& p = loaded(0);
    EXPECT_EQ(p.chordbutt->text(), QStringLiteral("Text"));
    EXPECT_EQ(p.storedfontfield->text(), QStringLiteral("13"));
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Amazing grace\nhow sweet the sound"));
    EXPECT_EQ(p.songid->text(), QStringLiteral("Song id: 0"));

    click(p.chordbutt);
    EXPECT_TRUE(p.chordbutt->isChecked());
    EXPECT_EQ(p.chordbutt->text(), QStringLiteral("Chords"));
    EXPECT_EQ(p.GroupBox2->title(), QStringLiteral("Coloured Chords"));
    EXPECT_EQ(p.storedfontfield->text(), QStringLiteral("11"));
    // The Chords text gets a line end after its last line, yet the record still ends in "sound".
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("G     C\nAmazing grace\nD7\nhow sweet the sound\n"));
    EXPECT_EQ(lyrics(fChords, 0).right(5), QStringLiteral("sound")); // the record is not changed

    click(p.chordbutt);
    EXPECT_EQ(p.chordbutt->text(), QStringLiteral("Text"));
    EXPECT_EQ(p.GroupBox2->title(), QStringLiteral("Bold Text"));
    EXPECT_EQ(p.fontselect->count(), 5);
    EXPECT_EQ(p.fontsize(), 13);
    EXPECT_FALSE(SongHasChanged);
}

// The editor's own size slider and triangles change only EditField1's pixel size and the box
// title. A plain press steps by one, and a contextual one by more: 12→7, 11→10, 22→24. A plain
// tsdec leaves 6 at 6.
TEST_F(PreviewSettingsTest, TheEditorsTextSizeHasItsOwnSliderAndTriangles)
{
    printing::pwindow& p = loaded(0);
    EXPECT_EQ(p.GroupBox10->title(), QStringLiteral("Text Size-->"));
    struct Case
    {
        const char* triangle;
        bool contextual;
        int before, after;
    };
    const Case cases[] = {
        {"tsdec", true, 12, 7},   {"tsdec", true, 11, 10}, {"tsdec", false, 6, 6},
        {"tsinc", false, 10, 11}, {"tsinc", true, 22, 24}, {"tsdec", false, 24, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        p.Slider1->setValue(c.before);
        EXPECT_EQ(p.GroupBox10->title(), QStringLiteral("Text Size-->:%1").arg(c.before));
        press(p, c.triangle, c.contextual);
        EXPECT_EQ(p.Slider1->value(), c.after);
        EXPECT_EQ(p.EditField1->font().pixelSize(), c.after);
        EXPECT_EQ(p.GroupBox10->title(), QStringLiteral("Text Size-->:%1").arg(c.after));
    }
    // None of these changes are song settings, so the song stays unmarked.
    EXPECT_FALSE(SongHasChanged); // the editor's size is no song setting
}

// Previous from song 0 goes to the last song, and next from the last goes to song 0. Either way,
// the window keeps Chords mode and shows that song's preview text. With a one-song library, both
// buttons stay on song 0.
TEST_F(PreviewSettingsTest, PreviousAndNextWrapAroundTheLibrary)
{
    struct Case
    {
        int from;
        const char* button;
        int to;
    };
    for (const Case& c :
         {Case{0, "prevbutt", 2}, Case{2, "nextbutt", 0}, Case{1, "prevbutt", 0}, Case{1, "nextbutt", 2}}) {
        printing::pwindow& p = loaded(c.from, true);
        click(p.control<QPushButton>(QLatin1String(c.button)));
        EXPECT_EQ(current, c.to);
        EXPECT_EQ(p.songid->text(), QStringLiteral("Song id: %1").arg(c.to));
        EXPECT_TRUE(p.chordbutt->isChecked()); // the mode stays
        EXPECT_EQ(shownText(p.EditField1), platform::textcodec::toWidget(printing::previewText(c.to, true)));
    }
    setSongs({testlib::Song(QStringLiteral("Only"))});
    printing::pwindow& p = loaded(0);
    for (const char* b : {"prevbutt", "nextbutt"}) {
        click(p.control<QPushButton>(QLatin1String(b)));
        EXPECT_EQ(current, 0);
    }
}

// With no songs, every control is pressed once. Nothing is drawn or shown, no message appears, the
// current song stays 0 and the last song index is -1.
TEST_F(PreviewSettingsTest, WithAnEmptyLibraryNothingLoadsAndNothingFails)
{
    testlib::setLibrary({});
    printing::pwindow& p = loaded(0);
    for (const char* b : {"prevbutt", "nextbutt", "chordbutt"})
        click(p.control<QPushButton>(QLatin1String(b)));
    press(p, "fontinc", false);
    QTest::mousePress(p.fontslider, Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseRelease(p.fontslider, Qt::LeftButton, {}, QPoint(5, 8));
    RecordingGraphics g;
    p.Canvas1_Paint(g);
    EXPECT_TRUE(g.ops().empty());
    EXPECT_TRUE(shownText(p.EditField1).isEmpty());
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(lastSong(), -1);
}

} // namespace
