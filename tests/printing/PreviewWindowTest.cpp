/*
 * Tests for the print preview window, which is one instance reached through pwindow::get() and
 * hidden rather than destroyed when closed. Showing it loads the current song into the editor only
 * when the editor is empty; Close, the close box and Escape empty the editor and hide the window.
 * The paper radios reshape the page frame, and Keep changes writes the editor's text to the store
 * and the song file. The tests share state through SVmodule's globals (current, songs,
 * SongHasChanged, prefshavechanged). The song and the current index must be set before shown() or
 * loaded(), because activation reads them.
 */
#include "ChordLines.h"
#include "PreviewTest.h"
#include "StoreTest.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "store/SongFile.h"

#include "printing/PrintServices.h"
#include "printing/pwindow.h"
#include "store/SVmodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

using previewtest::CR;
using previewtest::threeSongs;

// Fixture whose helpers find the page frame and the page inside the window by object name.
class PreviewWindowTest : public WindowTest
{
protected:
    // A control that has been renamed comes back as null, so tests assert non-null before they use
    // the result.
    static QWidget* frame(printing::pwindow& p) { return p.control<QGroupBox>(QStringLiteral("GroupBox1")); }
    static QWidget* page(printing::pwindow& p) { return p.control<QWidget>(QStringLiteral("Canvas1")); }
};

} // namespace

// Letter gives a frame 409 high with a page 383 high, and A4 gives 422 and 400. The frame's height
// changes by 13 and the page's by 17, while their tops and widths stay fixed.
TEST_F(PreviewWindowTest, ThePreviewPageTakesThePapersHeightOnEveryActivation)
{
    printing::pwindow& p = printing::pwindow::get();
    ASSERT_NE(frame(p), nullptr);
    ASSERT_NE(page(p), nullptr);
    EXPECT_EQ(static_cast<QGroupBox*>(frame(p))->title(),
              QStringLiteral("It will look something like this!"));
    // The page is a sibling of the frame, not its child, so its geometry is in window coordinates:
    // its x of 17 is the frame's 12 plus 5.
    EXPECT_EQ(page(p)->parentWidget(), frame(p)->parentWidget()); // placed in the window, beside its frame

    struct Case
    {
        bool letter;
        int frameHeight;
        int pageHeight;
    };
    // Letter is repeated after A4, so the page must shrink back on a later activation and not only
    // when moving away from the initial A4.
    for (const Case& c : {Case{true, 409, 383}, Case{false, 422, 400}, Case{true, 409, 383}}) {
        (c.letter ? p.usabutt : p.ukbutt)->setChecked(true);
        shown(p);
        EXPECT_EQ(frame(p)->geometry(), QRect(12, 13, 255, c.frameHeight)) << c.letter;
        EXPECT_EQ(page(p)->geometry(), QRect(17, 32, 245, c.pageHeight)) << c.letter;
    }
}

// Activation fills an empty editor from the words field of SVmodule::current.
TEST_F(PreviewWindowTest, ActivationLoadsTheCurrentSongIntoAnEmptyEditor)
{
    threeSongs();
    // Index 1 is the second of the three songs that threeSongs() stores.
    SVmodule::current = 1;
    printing::pwindow& p = printing::pwindow::get();
    shown(p);
    // The stored record ends in CR, as the next line shows, and that line end appears as a newline
    // in the editor.
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Be thou my vision\n")); // the words exactly as stored
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 1), QStringLiteral("Be thou my vision") + CR);

    SVmodule::current = 0;
    // The editor must be emptied first, because activation leaves existing text in place, as the
    // next test shows.
    p.EditField1->clear();
    shown(p);
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Amazing grace\nhow sweet the sound"));
}

// Text already in the editor is not replaced on activation, even when the current song has
// changed.
TEST_F(PreviewWindowTest, TextInTheEditorSurvivesAnActivation)
{
    threeSongs();
    printing::pwindow& p = printing::pwindow::get();
    shown(p);
    p.EditField1->setPlainText(QStringLiteral("typed before a print dialog"));
    SVmodule::current = 2;
    shown(p);
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("typed before a print dialog"));
}

// Each case leaves current outside the loaded songs; the editor must stay empty and no message may
// appear.
TEST_F(PreviewWindowTest, ActivationLoadsNothingWhenNoSongIsCurrent)
{
    struct Case
    {
        const char* what;
        float songs;
        int libraryUbound;
        int current;
    };
    const Case cases[] = {
        {"empty library", -1, -1, 0},
        {"beyond the last song", 2, 2, 3},
        {"below the first song", 2, 2, -1},
        {"counter beyond the table", 5, 2, 4},
    };
    for (const Case& c : cases) {
        // The library holds libraryUbound + 1 songs: -1 gives an empty library and 2 gives three
        // songs, indices 0 to 2.
        testlib::setLibrary(std::vector<testlib::Song>(size_t(c.libraryUbound + 1),
                                                       testlib::Song({}, {}, QStringLiteral("words"))));
        // In the last case the song counter says 5 while only three records exist, so the window
        // must not trust the counter alone. Current 4 lies inside the counter but beyond the
        // table.
        SVmodule::songs = c.songs;
        SVmodule::current = c.current;
        printing::pwindow& p = printing::pwindow::get();
        shown(p);
        EXPECT_TRUE(shownText(p.EditField1).isEmpty()) << c.what;
        EXPECT_TRUE(seams.messages->shown.isEmpty()) << c.what;
    }
}

// Closing throws away unkept edits, so the next showing reloads from the store instead of keeping
// the typed text.
TEST_F(PreviewWindowTest, CloseEmptiesTheEditorSoTheNextShowingLoadsAfresh)
{
    threeSongs();
    printing::pwindow& p = shown(printing::pwindow::get());
    p.EditField1->setPlainText(QStringLiteral("edits not kept"));
    click(p.control<QPushButton>(QStringLiteral("closeButt")));
    EXPECT_TRUE(shownText(p.EditField1).isEmpty());
    EXPECT_FALSE(p.isVisible());

    SVmodule::current = 2;
    shown(p);
    // "Come thou fount" is song 2's stored words, loaded because the editor was emptied by Close.
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Come thou fount"));
}

// previewText(index, chords) builds the editor's text from the store without writing back to it.
// In Chords mode it ensures the text ends in CR, and in Text mode it returns the stored words
// unchanged.
TEST_F(PreviewWindowTest, TheEditorTextOfEachMode)
{
    using namespace SVmodule;
    struct Case
    {
        QString stored;
        QString chordsShown; // the record keeps what is stored
    };
    const Case cases[] = {
        {QStringLiteral("G") + CR + QStringLiteral("Grace"),
         QStringLiteral("G") + CR + QStringLiteral("Grace") + CR},
        {QStringLiteral("G") + CR + QStringLiteral("Grace") + CR,
         QStringLiteral("G") + CR + QStringLiteral("Grace") + CR},
        {QStringLiteral("G") + CR + CR, QStringLiteral("G") + CR + CR},
        {QString(), CR},
    };
    for (const Case& c : cases) {
        lyrics(fChords, 0) = c.stored;
        lyrics(fWords, 0) = c.stored;
        // For example, "G"+CR+"Grace" gains a final CR, while "G"+CR+CR already ends in one and is
        // unchanged. An empty record becomes a lone CR.
        EXPECT_EQ(printing::previewText(0, true), c.chordsShown);
        EXPECT_EQ(printing::previewText(0, false), c.stored);
        // The stored chords are left as they were, even when the shown text had a CR added.
        EXPECT_EQ(lyrics(fChords, 0), c.stored);
    }
}

// In Chords mode a chord line wider than the editor runs on to the right under a scroll bar, so that
// its chords stand over their syllables on screen; in Text mode the words wrap at its width.
TEST_F(PreviewWindowTest, AChordLineNeverWrapsOnScreenWhileWordsDo)
{
    using namespace SVmodule;
    // wideChordPair() supplies a chord line wider than the editor, with its lyric line beneath.
    const WideChordPair& wide = wideChordPair();
    threeSongs();
    lyrics(fChords, 0) = wide.chords + CR + wide.lyrics;
    lyrics(fWords, 0) = wide.lyrics;
    current = 0;
    printing::pwindow& p = printing::pwindow::get();
    shown(p);
    // Two rounds check that each switch of mode sets the wrap behaviour again, not only the first
    // switch.
    for (int round = 0; round < 2; ++round) {
        click(p.chordbutt); // Chords mode
        ASSERT_TRUE(p.chordbutt->isChecked());
        expectChordOverItsSyllable(p.EditField1);

        click(p.chordbutt); // Text mode
        ASSERT_FALSE(p.chordbutt->isChecked());
        expectWordsWrapped(p.EditField1);
    }
}

// Checks the window's title, the paper labels, the A4 default, and that Close empties the editor
// and hides the window.
TEST_F(PreviewWindowTest, ThePrintPreviewAsBuilt)
{
    printing::pwindow& p = printing::pwindow::get();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview - Selvane"));
    EXPECT_EQ(p.ukbutt->text(), QStringLiteral("UK A4"));
    EXPECT_EQ(p.usabutt->text(), QStringLiteral("USA letter"));
    EXPECT_TRUE(p.ukbutt->isChecked());
    p.usabutt->setChecked(true);
    // Checking one paper unchecks the other, so the two radios form one exclusive group.
    EXPECT_FALSE(p.ukbutt->isChecked()); // one radio group
    p.show();
    // Placed as it is first shown, over the window that asked, its top at 100.
    EXPECT_EQ(p.geometry().y(), 100);
    p.EditField1->setPlainText(QStringLiteral("words"));
    click(p.closeButt);
    EXPECT_TRUE(p.EditField1->toPlainText().isEmpty());
    EXPECT_FALSE(p.isVisible());
}

// chosenPaper() answers A4 before any window exists and does not create one. Once the window
// exists it reads the radios on each call, so it follows every change.
TEST_F(PreviewWindowTest, ThePaperChosenIsReadAfreshAndNeverMakesThePreview)
{
    EXPECT_EQ(printing::chosenPaper(), printing::Paper::A4);
    EXPECT_FALSE(printing::pwindow::exists());
    printing::pwindow& p = printing::pwindow::get();
    p.usabutt->setChecked(true);
    EXPECT_EQ(printing::chosenPaper(), printing::Paper::Letter);
    p.ukbutt->setChecked(true);
    EXPECT_EQ(printing::chosenPaper(), printing::Paper::A4);
}

namespace {

using namespace previewtest;

// Fixture for the layout, radio groups and actions of the full window.
class PreviewWindowLayoutTest : public PreviewTest
{
};

TEST_F(PreviewWindowLayoutTest, EveryControlStandsWhereTheWindowPlacesIt)
{
    // Each entry gives an object name, geometry (x, y, width, height), text, and optionally a font
    // family and point size. A group box title's "&&" displays as a single "&".
    const std::vector<ExpectedControl> controls = {
        {"Canvas1", {17, 32, 245, 400}, ""},
        {"closeButt", {337, 451, 100, 30}, "Close"},
        {"print1butt", {162, 451, 100, 30}, "Print 1"},
        {"GroupBox1", {12, 13, 255, 422}, "It will look something like this!", "System", 12},
        {"boldonbutt", {404, 33, 35, 20}, "on", "times", 12},
        {"boldoffbutt", {452, 33, 35, 20}, "off", "times", 12},
        {"GroupBox2", {396, 13, 108, 45}, "Coloured Chords", "System", 12},
        {"copywrightonbutt", {404, 85, 35, 20}, "on", "times", 12},
        {"copywrightoffbutt", {452, 85, 35, 20}, "off", "times", 12},
        {"GroupBox3", {396, 65, 108, 45}, "Copywright", "System", 12},
        {"titleonbutt", {285, 33, 35, 20}, "on", "times", 12},
        {"titleoffbutt", {333, 33, 35, 20}, "off", "times", 12},
        {"GroupBox4", {277, 13, 108, 45}, "Title && Key", "System", 12},
        {"GroupBox5", {278, 64, 108, 45}, "CCLi", "System", 12},
        {"cclionbutt", {286, 84, 35, 20}, "on", "times", 12},
        {"cclioffbutt", {334, 84, 35, 20}, "off", "times", 12},
        {"printfootbutt", {278, 397, 80, 20}, "Print footer", "times", 12},
        {"GroupBox6", {278, 114, 226, 45}, "Text Size", "System", 12},
        {"GroupBox7", {278, 166, 226, 45}, "Left Margin", "System", 12},
        {"GroupBox8", {278, 218, 226, 45}, "Top Margin", "System", 12},
        {"GroupBox9", {278, 271, 226, 45}, "Paper size", "System", 12},
        {"ukbutt", {286, 291, 83, 20}, "UK A4", "times", 12},
        {"usabutt", {399, 291, 80, 20}, "USA letter", "times", 12},
        {"EditField1", {516, 29, 263, 402}, "", "courier", 10},
        {"keepbutt", {629, 451, 150, 30}, "Keep changes"},
        {"Slider1", {382, 359, 100, 16}, ""},
        {"GroupBox10", {360, 336, 144, 45}, "Text Size-->", "System", 12},
        {"fontslider", {298, 137, 100, 16}, ""},
        {"lmslider", {298, 189, 150, 16}, ""},
        {"tmslider", {298, 241, 150, 16}, ""},
        {"fontdec", {284, 138, 10, 10}, ""},
        {"fontinc", {405, 138, 10, 10}, ""},
        {"lmdec", {284, 190, 10, 10}, ""},
        {"lminc", {455, 190, 10, 10}, ""},
        {"tmdec", {284, 242, 10, 10}, ""},
        {"tminc", {455, 242, 10, 10}, ""},
        {"tsdec", {368, 360, 10, 10}, ""},
        {"tsinc", {488, 360, 10, 10}, ""},
        {"StaticText1",
         {269, 502, 510, 32},
         "Click the triangles for steps of one. Control click for steps of 5.",
         "System",
         12},
        {"prevbutt", {516, 451, 40, 30}, "<<", "System", 14},
        {"nextbutt", {565, 451, 40, 30}, ">>", "System", 14},
        {"storedfontfield", {467, 133, 30, 22}, "", "System", 12},
        {"storedleftmarginfield", {467, 185, 30, 22}, "", "System", 12},
        {"storedtopmarginfield", {467, 237, 30, 22}, "", "System", 12},
        {"printallbutt", {17, 451, 100, 30}, "Print all"},
        {"chordbutt", {279, 354, 69, 22}, "Text", "System", 12},
        {"songid", {520, 11, 242, 15}, "Song:", "System", 12},
        {"fontselect", {406, 397, 100, 22}, "Courier"},
        {"GroupBox11", {17, 489, 250, 45}, "Chord colours", "System", 12},
        {"redbutt", {25, 510, 62, 20}, "red", "System", 12},
        {"bluebutt", {114, 510, 55, 20}, "blue", "System", 12},
        {"greenbutt", {202, 510, 55, 20}, "green", "System", 12},
    };
    printing::pwindow& p = printing::pwindow::get();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview - Selvane"));
    EXPECT_EQ(p.minimumSize(), QSize(64, 64));
    EXPECT_FALSE(p.isVisible()); // until the song window's Preview shows it
    // Beyond geometry, text and font, every listed control must also be enabled.
    expectControls(p, controls, [](const QWidget& w) { EXPECT_TRUE(w.isEnabled()); });
    // The initial state: Text mode, every option on, red chords, the footer ticked, A4.
    for (const char* on : {"boldonbutt", "copywrightonbutt", "titleonbutt", "cclionbutt", "ukbutt", "redbutt",
                           "printfootbutt"})
        EXPECT_TRUE(p.control<QAbstractButton>(QLatin1String(on))->isChecked()) << on;
    EXPECT_FALSE(p.chordbutt->isChecked());
    // The font chooser offers five fonts, starting on Courier.
    EXPECT_EQ(p.fontselect->count(), 5);
    EXPECT_EQ(p.fontselect->currentText(), QStringLiteral("Courier"));
    EXPECT_EQ(p.fontslider->minimum(), 1);
    EXPECT_EQ(p.fontslider->maximum(), 100);
    EXPECT_EQ(p.lmslider->maximum(), 150);
    EXPECT_EQ(p.tmslider->minimum(), 15);
    EXPECT_EQ(p.tmslider->value(), 20);
    EXPECT_EQ(p.Slider1->minimum(), 6);
    EXPECT_EQ(p.Slider1->maximum(), 24);
    EXPECT_TRUE(p.storedfontfield->isReadOnly());
    p.show();
    // Once shown, the central widget is 792 by 543, large enough to hold every control placed
    // above.
    EXPECT_EQ(p.centralWidget()->size(), QSize(792, 543));
}

// Clicking each radio in turn must leave exactly that one checked within its group.
TEST_F(PreviewWindowLayoutTest, EachGroupOfRadiosHasExactlyOneOn)
{
    printing::pwindow& p = printing::pwindow::get();
    p.show();
    const std::vector<std::vector<const char*>> groups{{"titleonbutt", "titleoffbutt"},
                                                       {"boldonbutt", "boldoffbutt"},
                                                       {"copywrightonbutt", "copywrightoffbutt"},
                                                       {"cclionbutt", "cclioffbutt"},
                                                       {"ukbutt", "usabutt"},
                                                       {"redbutt", "bluebutt", "greenbutt"}};
    for (const auto& group : groups)
        for (const char* clicked : group) {
            // The click is a real mouse click on the radio found by name, so it goes through the
            // button's own handling.
            click(p.control<QRadioButton>(QLatin1String(clicked)));
            for (const char* other : group)
                EXPECT_EQ(p.control<QRadioButton>(QLatin1String(other))->isChecked(),
                          QLatin1String(other) == QLatin1String(clicked))
                    << clicked << " " << other;
            // The other groups keep their choice.
            EXPECT_TRUE(p.printfootbutt->isChecked());
        }
}

// A paper change by the person marks the preferences as changed and resizes the frame and page to
// the same numbers as in the first test.
TEST_F(PreviewWindowLayoutTest, APaperClickMarksThePreferencesAndShapesThePage)
{
    printing::pwindow& p = loaded(0);
    struct Case
    {
        const char* button;
        int frame, page;
    };
    for (const Case& c : {Case{"usabutt", 409, 383}, Case{"ukbutt", 422, 400}}) {
        // The flag is cleared before each click, so each paper choice must set it on its own.
        SVmodule::prefshavechanged = false;
        click(p.control<QRadioButton>(QLatin1String(c.button)));
        EXPECT_TRUE(SVmodule::prefshavechanged) << c.button;
        EXPECT_EQ(p.GroupBox1->height(), c.frame);
        EXPECT_EQ(p.Canvas1->height(), c.page);
    }
    // Set by the preferences as they are read, the page takes the paper's shape and nothing is
    // marked; a screen reader's Toggle is the person's choice like a click.
    SVmodule::prefshavechanged = false;
    // While top.loading is true, a check is treated as coming from the preferences being read: the
    // page still reshapes, but nothing is marked.
    top.loading = true;
    p.usabutt->setChecked(true);
    top.loading = false;
    EXPECT_FALSE(SVmodule::prefshavechanged);
    EXPECT_EQ(p.GroupBox1->height(), 409);
    EXPECT_EQ(p.Canvas1->height(), 383);
    // toggle() without a click still counts as the person's choice and marks the preferences.
    p.ukbutt->toggle();
    EXPECT_TRUE(SVmodule::prefshavechanged);
    EXPECT_EQ(p.GroupBox1->height(), 422);
    EXPECT_EQ(p.Canvas1->height(), 400);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    // The counter is not a parent of the widget. It installs itself as an event filter and only
    // watches for paints.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on, so the page still paints as normal.
        return false;
    }
};

// Toggling each option radio without a click must repaint the page and must not mark the song as
// changed.
TEST_F(PreviewWindowLayoutTest, EveryOptionActsOnItsStateHoweverItChanges)
{
    // A key or a screen reader's toggle changes a radio's state without a click: the page is drawn
    // again all the same.
    threeSongs();
    printing::pwindow& p = loaded(0);
    PaintCounter counter(p.Canvas1);
    for (const char* name : {"titleoffbutt", "boldoffbutt", "copywrightoffbutt", "cclioffbutt", "bluebutt",
                             "greenbutt", "titleonbutt", "redbutt", "usabutt", "ukbutt"}) {
        SCOPED_TRACE(name);
        // Pending paints from the previous toggle are delivered before the count is reset, so they
        // are not credited to this toggle.
        QApplication::processEvents();
        counter.paints = 0;
        p.control<QRadioButton>(QLatin1String(name))->toggle();
        EXPECT_TRUE(p.control<QRadioButton>(QLatin1String(name))->isChecked());
        // QTRY_VERIFY keeps processing events until a paint arrives or it times out, since the
        // repaint is queued rather than immediate.
        QTRY_VERIFY(counter.paints > 0);
    }
    EXPECT_FALSE(SVmodule::SongHasChanged);

    // The mode toggle loads the other mode's text.
    p.chordbutt->toggle();
    EXPECT_EQ(p.chordbutt->text(), QStringLiteral("Chords"));
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("G     C\nAmazing grace\nD7\nhow sweet the sound\n"));
    p.chordbutt->setChecked(false);
    EXPECT_EQ(p.chordbutt->text(), QStringLiteral("Text"));
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Amazing grace\nhow sweet the sound"));
}

// Each test starts with the three-song library loaded.
class KeepChangesTest : public PreviewTest
{
protected:
    KeepChangesTest() { threeSongs(); }
};

// Keep changes stores the editor's text in the field of the current mode, writes the song file,
// and reports success. The window stays open with its text.
TEST_F(KeepChangesTest, StoresTheEditorsTextWritesTheSongFileThenTells)
{
    struct Case
    {
        bool chords;
        QString typed;
        int field;
        QString stored;
    };
    // Line ends are converted on keeping. In Text mode, "second line\n\n" keeps one final CR. In
    // Chords mode the single trailing newline after "new chords" is dropped, and text without a
    // line end is stored as typed.
    const Case cases[] = {
        {false, QStringLiteral("New words\nsecond line\n\n"), SVmodule::fWords,
         QStringLiteral("New words") + CR + QStringLiteral("second line") + CR},
        {true, QStringLiteral("A\nnew chords\n"), SVmodule::fChords,
         QStringLiteral("A") + CR + QStringLiteral("new chords")},
        {true, QStringLiteral("no line end"), SVmodule::fChords, QStringLiteral("no line end")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        seams.messages->shown.clear();
        printing::pwindow& p = loaded(1, c.chords);
        p.EditField1->setPlainText(c.typed);
        SVmodule::SongHasChanged = true; // a change made before is written as well
        click(p.keepbutt);
        EXPECT_EQ(SVmodule::lyrics(c.field, 1), c.stored);
        EXPECT_EQ(seams.messages->shown, QStringList{QStringLiteral("Changes written to lyrics file.")});
        EXPECT_FALSE(SVmodule::SongHasChanged);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(shownText(p.EditField1), c.typed); // the window stays as it is

        // What the song file now holds is what was kept.
        const QStringList kept = testlib::record(1);
        // Emptying the library and reloading from disk proves that the file, not just memory,
        // holds the kept record.
        testlib::setLibrary({});
        SVmodule::loadsongs();
        EXPECT_EQ(testlib::record(1), kept);
    }
}

// When the write fails, the store keeps the new text, a message names the file, and SongHasChanged
// stays set.
TEST_F(KeepChangesTest, AFailedWriteSaysSoAndLeavesTheChangeMarked)
{
    printing::pwindow& p = loaded(0);
    p.EditField1->setPlainText(QStringLiteral("kept in memory"));
    SVmodule::SongHasChanged = false;
    {
        // A 16-byte file size limit makes writing the lyrics file fail. The limit is lifted when
        // the block ends.
        ScopedFileSizeLimit full(16);
        click(p.keepbutt);
    }
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 0), QStringLiteral("kept in memory"));
    EXPECT_EQ(seams.messages->shown,
              QStringList{QStringLiteral("The file \"%1\" could not be written: it would be larger than the "
                                         "disk allows.")
                              .arg(appPath(QStringLiteral("lyrics6.svd")))});
    EXPECT_TRUE(SVmodule::SongHasChanged); // so Quit writes it
}

// The window's close box behaves like Close: the editor is emptied and the window hidden. Paper,
// option and mode choices survive for the next showing.
TEST_F(PreviewWindowLayoutTest, TheCloseBoxActsAsCloseAndKeepsTheChoices)
{
    threeSongs();
    printing::pwindow& p = loaded(0, true);
    click(p.usabutt);
    click(p.boldoffbutt);
    click(p.greenbutt);
    p.EditField1->setPlainText(QStringLiteral("typed, not kept"));
    // close() stands in for the close box. The window must survive it, so get() later returns the
    // same instance.
    p.close();
    EXPECT_TRUE(printing::pwindow::exists()); // hidden, not made afresh
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(shownText(p.EditField1).isEmpty());

    // The next showing loads the song then on show; the choices are those the person made.
    SVmodule::current = 2;
    shown(p);
    // The editor shows song 2's chord-mode preview text, converted for the widget, because Chords
    // mode stayed on.
    EXPECT_EQ(shownText(p.EditField1), platform::textcodec::toWidget(printing::previewText(2, true)));
    EXPECT_TRUE(p.usabutt->isChecked());
    EXPECT_TRUE(p.boldoffbutt->isChecked());
    EXPECT_TRUE(p.greenbutt->isChecked());
    EXPECT_TRUE(p.chordbutt->isChecked());
    EXPECT_EQ(printing::chosenPaper(), printing::Paper::Letter);
    // Song 0's chords are unchanged, since the typed text was never kept.
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 0).left(7), QStringLiteral("G     C"));
}

// Escape hides the window and empties the editor, just as Close does.
TEST_F(PreviewWindowLayoutTest, EscapePressesClose)
{
    threeSongs();
    printing::pwindow& p = loaded(0);
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(shownText(p.EditField1).isEmpty());
}

} // namespace
