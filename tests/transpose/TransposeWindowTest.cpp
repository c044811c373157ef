/*
 * Tests the transpose window by driving it as a user would, with keystrokes and clicks, and
 * reading back what it shows and what it stores in the song record. The fixture installs a small
 * library, and open() reaches the window through windowFor with the title and key of a song picked
 * by its index in that library. Each test then moves the amount menu, edits the old or new text,
 * or leaves by Keep, the old text's Keep, Close or the close box, and checks the new key, the
 * sharp spelling, both panes and the stored chords and key. Pane text is compared in the
 * newline-joined form a QPlainTextEdit gives back, and stored text in the crLines form. Several
 * tests overwrite lyrics of song 0 or 2, and they restore or reset those fields between cases so
 * each case starts from the same record.
 */
#include "ChordLines.h"
#include "Library.h"
#include "WindowTest.h"

#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "transpose/TransposeServices.h"
#include "transpose/twindow.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace SVmodule;
using testlib::crLines;
using testlib::Song;

namespace {

class TransposeWindowTest : public WindowTest
{
protected:
    // Installing the library in the constructor gives every test the same three songs, whatever an
    // earlier test kept.
    TransposeWindowTest() { testlib::setLibrary(library()); }
    // Index 0 is in F with major chords, index 1 in Am with a slash bass, and index 2 has the key
    // "H", which the window cannot read. Tests that need more copy this list and append to it, so
    // an appended song gets index 3.
    static std::vector<Song> library()
    {
        return {
            Song("Shine", "F", {}, "Author Unknown", crLines({"F   Bb  C", "Jesus, Name above all names"})),
            Song("Minor", "Am", {}, "Author Unknown", crLines({"Am  E7/G#", "la", "", "Dm", "la"})),
            Song("No key", "H", {}, "Author Unknown", crLines({"A", "la"})),
        };
    }

    // What the song window's Transpose command does, then the window on show and activated.
    static transpose::twindow& open(int song)
    {
        // windowFor receives only a title and a key; the old text is loaded from the song at
        // current, so current must be set before the call.
        current = song;
        // windowFor returns a shell::SvWindow&; another test checks that it is the twindow
        // singleton, which is what makes this downcast hold.
        auto& t =
            static_cast<transpose::twindow&>(transpose::windowFor(lyrics(fTitle, song), lyrics(fKey, song)));
        return shown(t);
    }

    // An amount chosen from the menu with the keyboard, a step at a time.
    static void chooseAmount(transpose::twindow& t, int amount)
    {
        // Key presses pass through every amount between the current one and the target, so the
        // window transposes again at each step. The amount must be a menu row from 0 to 11: past
        // the last row Key_Down no longer moves the index and the loop would not end.
        while (t.tmenu->currentIndex() < amount)
            QTest::keyClick(t.tmenu, Qt::Key_Down);
        while (t.tmenu->currentIndex() > amount)
            QTest::keyClick(t.tmenu, Qt::Key_Up);
    }

    // Keys typed at the end of a text field ("\r" is Return, "\b" Backspace).
    static void typeAtEnd(QPlainTextEdit* field, const QString& text)
    {
        // Ctrl+End puts the cursor after the last character of the whole document, not just of the
        // current line.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
};

QString widgetLines(const QStringList& lines)
{
    // QPlainTextEdit::toPlainText separates blocks with '\n', so this form compares with what a
    // pane shows. Stored lyrics use crLines instead.
    return lines.join(u'\n');
}

} // namespace

// Geometry is expected to be identical at all three window sizes, so no control follows the
// window's size.
TEST_F(TransposeWindowTest, TheWindowIsLaidOutAsDesignedAndStaysSoWhenResized)
{
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
    const std::vector<ExpectedControl> controls = {
        {"tfield", {15, 16, 224, 20}, "tfield", "times", 14, true, left},
        {"kfield", {333, 16, 115, 20}, "kfield", "times", 14, true, left},
        {"StaticText1", {251, 16, 76, 20}, "Current Key:", "times", 14, false, left},
        {"StaticText2", {202, 44, 123, 20}, "Transpose Amount:", "times", 14, false, right},
        {"closebutt", {15, 83, 170, 25}, "Close - Abort"},
        {"tmenu", {333, 44, 115, 20}, "none", "System", 12, false},
        {"viewfield", {15, 152, 375, 376}, "", "courier", 12, false},
        {"newfield", {400, 151, 375, 376}, "", "courier", 12, false},
        {"StaticText3", {148, 120, 76, 20}, "Old Key...", "times", 14, false, centre},
        {"StaticText4",
         {430, 120, 300, 20},
         "New Key... You may need to edit the gaps here",
         "times",
         14,
         false,
         centre},
        {"keepbutt", {525, 536, 150, 25}, "Keep these changes"},
        {"nkfield", {542, 44, 94, 20}, "?", "times", 14, true, left},
        {"StaticText6", {460, 44, 76, 20}, "New Key:", "times", 14, false, right},
        {"LittleArrows1", {388, 117, 13, 23}, ""},
        {"StaticText5", {305, 120, 76, 20}, "Text size...", "times", 14, false, centre},
        {"printbutt", {567, 85, 69, 20}, "Print"},
        {"Canvas1", {740, 16, 35, 50}, ""},
        {"keep2butt", {111, 536, 150, 25}, "Keep these changes"},
    };
    // get() without windowFor returns the window in its first state, with textsize 0 and no sharp
    // spelling.
    transpose::twindow& t = transpose::twindow::get();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Transpose"));
    EXPECT_EQ(t.size(), QSize(791, 577));
    EXPECT_EQ(t.minimumSize(), QSize(64, 64));
    EXPECT_EQ(t.maximumSize(), QSize(32000, 32000));
    // At 300x200 most controls fall outside the window, yet each must still report itself visible
    // to it.
    for (const QSize size : {QSize(791, 577), QSize(300, 200), QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        t.resize(size);
        // expectControls compares each control with its row in the list, then runs this lambda on
        // that control for the checks common to a kind of widget.
        expectControls(t, controls, [&t](const QWidget& w) {
            EXPECT_TRUE(w.isVisibleTo(&t));
            if (const auto* label = qobject_cast<const QLabel*>(&w)) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
                EXPECT_EQ(shell::widgets::textColour(label), QColor(0x02, 0x02, 0x01));
            } else if (const auto* field = qobject_cast<const QPlainTextEdit*>(&w)) {
                EXPECT_FALSE(field->isReadOnly());
                EXPECT_TRUE(field->tabChangesFocus());
                EXPECT_EQ(field->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            }
        });
    }
    EXPECT_EQ(t.Canvas1->focusPolicy(), Qt::NoFocus);
    // As the default button, Close is what Return presses; the Close test relies on this.
    EXPECT_TRUE(t.closebutt->isDefault());
    EXPECT_EQ(t.textsize, 0);
    EXPECT_FALSE(t.sharpkey);

    // The note icon at the canvas's top left and "info" under it.
    t.resize(791, 577);
    const QImage canvas = t.Canvas1->grab().toImage();
    // The bottom-right pixel is taken as the background, so that corner must stay undrawn for this
    // check to mean anything.
    const QRgb background = canvas.pixel(canvas.width() - 1, canvas.height() - 1);
    auto drawnIn = [&](const QRect& area) {
        // Both edges of the rectangle are included, because QRect::bottom() and right() are the
        // last row and column.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (canvas.pixel(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(QRect(0, 0, 32, 30)));  // the icon
    EXPECT_TRUE(drawnIn(QRect(5, 33, 25, 8)));  // the text on its baseline at 40
    // The 6-pixel band from 44 to 49 runs to the bottom of the 50-pixel-high canvas.
    EXPECT_FALSE(drawnIn(QRect(0, 44, 35, 6))); // nothing below it
}

TEST_F(TransposeWindowTest, TheTransposeWindowWorksOnTheCurrentSong)
{
    // Song 0 is empty, so only the current song, index 1 in G, can supply the "G\nLine" the old
    // text shows.
    testlib::setLibrary({Song(), Song({}, "G", {}, "Author Unknown", crLines({"G", "Line"}))});
    SVmodule::current = 1;
    // The song window that asks, moved away from the left edge.
    shell::SvWindow* songWindow = shell::navigation::window(shell::WindowId::Songs);
    // The song window's position is what the transpose window is placed on: (5, 77) is expected
    // back from t.pos().
    songWindow->resize(791, 543);
    songWindow->move(5, 77);
    shown(*songWindow);
    transpose::twindow& t = transpose::twindow::get();
    // Row n means up n semitones, so a menu index is also an amount, and chooseAmount relies on
    // this.
    EXPECT_EQ(menuRows(t.tmenu), QStringList({"none", "up 1", "up 2", "up 3", "up 4", "up 5", "up 6", "up 7",
                                              "up 8", "up 9", "up 10", "up 11"}));

    // A stale new key is set before opening to show that windowFor clears it.
    t.nkfield->setText(QStringLiteral("Ab"));
    transpose::windowFor(QStringLiteral("Song"), QStringLiteral("G"));
    shown(t);
    EXPECT_EQ(t.pos(), QPoint(5, 77)); // over the song window, level with its top
    EXPECT_EQ(t.viewfield->toPlainText(), QStringLiteral("G\nLine"));
    EXPECT_TRUE(t.nkfield->text().isEmpty());

    EXPECT_FALSE(t.keepbutt->isEnabled());
    EXPECT_FALSE(t.printbutt->isEnabled());
    chooseAmount(t, 2);
    // The new text ends with an extra line end, as transposeSong's result does.
    EXPECT_EQ(t.newfield->toPlainText(), QStringLiteral("A\nLine\n"));
    EXPECT_TRUE(t.keepbutt->isEnabled());
    EXPECT_TRUE(t.printbutt->isEnabled());
    EXPECT_EQ(t.nkfield->text(), QStringLiteral("A"));
    // Showing the window first means isVisible being false afterwards shows that Keep hid it.
    t.show();
    SVmodule::SongHasChanged = false;
    click(t.keepbutt);
    // The stored text has one line end fewer than the new text shown in the pane.
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 1),
              QStringLiteral("A") + SVmodule::cr + QStringLiteral("Line"));
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fKey, 1), QStringLiteral("A"));
    EXPECT_TRUE(SVmodule::SongHasChanged); // so Quit saves the kept transposition
    EXPECT_FALSE(t.isVisible());

    t.newfield->clear();
    // Emptying the new text by hand disables Keep again.
    EXPECT_FALSE(t.keepbutt->isEnabled());
    t.show();
    click(t.closebutt);
    EXPECT_TRUE(t.viewfield->toPlainText().isEmpty());
    EXPECT_FALSE(t.isVisible());
}

// Runs on the base fixture with no library installed. windowFor must still show the title and key
// it is given, and reset the amount and the new text left by an earlier opening.
TEST_F(WindowTest, TheSongWindowHandsOverTitleAndKeyWithNoAmountAndNoResult)
{
    transpose::twindow& t = transpose::twindow::get();
    t.tmenu->setCurrentIndex(3);
    t.newfield->setPlainText(QStringLiteral("old result"));
    shell::SvWindow& w = transpose::windowFor(QStringLiteral("Amazing Grace"), QStringLiteral("G"));
    EXPECT_EQ(&w, &t);
    EXPECT_EQ(t.tfield->text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(t.kfield->text(), QStringLiteral("G"));
    EXPECT_EQ(t.tmenu->currentIndex(), 0);
    EXPECT_TRUE(t.newfield->toPlainText().isEmpty());
}

// Each opening shows the song then current, whatever the last one left behind.
TEST_F(TransposeWindowTest, EveryOpeningShowsItsOwnSongWithNothingToKeepYet)
{
    struct Step
    {
        int song;
        // A pointer to the button member, so each step can leave by Keep or by Close through the
        // same code.
        QPushButton* transpose::twindow::*leaveBy;
        const char* title;
        const char* key;
        QString oldText;
    };
    // Order matters: the third step reopens song 0 after the first step kept it up 2, so F becomes
    // G and Bb C becomes C D.
    const Step steps[] = {
        {0, &transpose::twindow::keepbutt, "Shine", "F",
         widgetLines({"F   Bb  C", "Jesus, Name above all names"})},
        {1, &transpose::twindow::closebutt, "Minor", "Am", widgetLines({"Am  E7/G#", "la", "", "Dm", "la"})},
        // The song kept first comes back with its kept key and text.
        {0, &transpose::twindow::closebutt, "Shine", "G",
         widgetLines({"G   C   D", "Jesus, Name above all names"})},
    };
    for (const Step& s : steps) {
        transpose::twindow& t = open(s.song);
        EXPECT_EQ(t.tfield->text(), QLatin1String(s.title));
        EXPECT_EQ(t.kfield->text(), QLatin1String(s.key));
        EXPECT_EQ(t.tmenu->currentIndex(), 0);
        EXPECT_EQ(shownText(t.viewfield), s.oldText) << s.title;
        EXPECT_EQ(shownText(t.newfield), QString());
        EXPECT_EQ(t.nkfield->text(), QString());
        EXPECT_FALSE(t.keepbutt->isEnabled());
        EXPECT_FALSE(t.printbutt->isEnabled());
        // The old text's Keep is enabled even before any amount is chosen.
        EXPECT_TRUE(t.keep2butt->isEnabled());
        chooseAmount(t, 2);
        click(t.*s.leaveBy);
        EXPECT_FALSE(t.isVisible());
        // Leaving by either button empties the old text, so the next opening cannot show a stale
        // song.
        EXPECT_EQ(shownText(t.viewfield), QString());
    }
}

TEST_F(TransposeWindowTest, AnAmountNamesTheNewKeyAndShowsTheMovedChords)
{
    // The 300 lines make a text longer than the pane shows, so the whole text must be moved, not
    // just what is on screen.
    QStringList longOld, longNew;
    for (int i = 0; i < 150; ++i) {
        longOld << QStringLiteral("C  G/B") << QStringLiteral("line %1").arg(i);
        longNew << QStringLiteral("C# G#/C") << QStringLiteral("line %1").arg(i);
    }
    std::vector<Song> withLong = library();
    // The key is in lower case; up 1 from C is C#, so G/B becomes G#/C.
    withLong.push_back(Song({}, "c", {}, "Author Unknown", crLines(longOld)));
    testlib::setLibrary(withLong);

    struct Case
    {
        int song;
        int amount;
        const char* newKey;
        bool sharpkey;
        QString newText;
    };
    // Worked cases: F up 8 is 5 + 8 = 13, which is 1 mod 12, so C# with sharps; Am up 11 is Abm
    // with flats, and its G# bass becomes G. In "Abm Eb7/G" the longer chord takes one blank of
    // the gap after it.
    const Case cases[] = {
        {0, 2, "G", true, widgetLines({"G   C   D", "Jesus, Name above all names", ""})},
        {0, 8, "C#", true, widgetLines({"C#  F#  G#", "Jesus, Name above all names", ""})},
        {0, 7, "C", true, widgetLines({"C   F   G", "Jesus, Name above all names", ""})},
        {1, 3, "Cm", false, widgetLines({"Cm  G7/B", "la", "", "Fm", "la", ""})},
        {1, 11, "Abm", false, widgetLines({"Abm Eb7/G", "la", "", "Dbm", "la", ""})},
        {3, 1, "C#", true, widgetLines(longNew + QStringList({""}))},
    };
    for (const Case& c : cases) {
        transpose::twindow& t = open(c.song);
        chooseAmount(t, c.amount); // every amount on the way replaces the text before it
        EXPECT_EQ(t.nkfield->text(), QLatin1String(c.newKey));
        EXPECT_EQ(t.sharpkey, c.sharpkey) << c.newKey;
        EXPECT_EQ(shownText(t.newfield), c.newText) << c.newKey;
        EXPECT_TRUE(t.keepbutt->isEnabled());
        EXPECT_TRUE(t.printbutt->isEnabled());

        // "none": the key as written, and no new text to keep or print.
        chooseAmount(t, 0);
        // "none" puts back the key exactly as stored, so song 3 shows "c" in lower case.
        EXPECT_EQ(t.nkfield->text(), lyrics(fKey, c.song));
        EXPECT_EQ(shownText(t.newfield), QString());
        EXPECT_FALSE(t.keepbutt->isEnabled());
        EXPECT_FALSE(t.printbutt->isEnabled());
        click(t.closebutt);
    }
}

// A chord line wider than a pane runs on to the right under a scroll bar, in the old text and in
// the new: its chords stand over their syllables on screen.
TEST_F(TransposeWindowTest, AChordLineNeverWrapsOnScreen)
{
    // The chord line of this pair is wider than a pane, so any wrapping would move its chords off
    // their syllables.
    const WideChordPair& wide = wideChordPair();
    testlib::setLibrary(
        {Song("Amazing Grace", "C", {}, "Author Unknown", crLines({wide.chords, wide.lyrics}))});
    transpose::twindow& t = open(0);
    chooseAmount(t, 2);
    // ASSERT stops the test here, so the pane checks never run on chords that did not move.
    ASSERT_TRUE(shownText(t.newfield).startsWith(QLatin1Char('D'))); // the chords moved
    for (QPlainTextEdit* pane : {t.viewfield, t.newfield}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        expectChordOverItsSyllable(pane);
    }
}

// A key the window cannot read names no new key: the chords still move, spelled as the last
// transposition spelled them, and Keep leaves the song's key alone.
TEST_F(TransposeWindowTest, AnUnrecognisedKeyKeepsTheSpellingAndTheSongsKey)
{
    struct Case
    {
        int amountBefore; // "Am" moved first: up 2 is Bm (sharps), up 3 is Cm (flats)
        const char* moved;
    };
    // An unreadable key gives no spelling of its own, so the spelling left by the earlier opening
    // decides: A up 1 is A# after Bm and Bb after Cm.
    for (const Case& c : {Case{2, "A#"}, Case{3, "Bb"}}) {
        transpose::twindow& before = open(1);
        chooseAmount(before, c.amountBefore);
        // Close hides the window without destroying it, so the spelling survives to the next
        // opening.
        click(before.closebutt);

        transpose::twindow& t = open(2);
        chooseAmount(t, 1);
        EXPECT_EQ(t.nkfield->text(), QString());
        EXPECT_EQ(shownText(t.newfield), widgetLines({QLatin1String(c.moved), "la", ""}));
        SongHasChanged = false;
        click(t.keepbutt);
        // Keep stores the moved chords but leaves the unreadable key as it was.
        EXPECT_EQ(lyrics(fKey, 2), QStringLiteral("H"));
        EXPECT_EQ(lyrics(fChords, 2), crLines({QLatin1String(c.moved), "la"}));
        EXPECT_TRUE(SongHasChanged);
        // Restoring song 2's chords makes the second case also start from "A".
        lyrics(fChords, 2) = crLines({"A", "la"});
    }
}

TEST_F(TransposeWindowTest, EditingTheOldTextMovesItAgainUnderTheSameKey)
{
    transpose::twindow& t = open(0);
    chooseAmount(t, 2);
    // "\r" starts a new line. E up 2 is F# and Bb up 2 is C; the longer F# takes one of the two
    // blanks in the gap.
    typeAtEnd(t.viewfield, QStringLiteral("\rE  Bb"));
    // Return typed into a text field breaks the line there instead of pressing the default Close
    // button.
    EXPECT_TRUE(t.isVisible()); // Return typed in the text breaks the line there
    EXPECT_EQ(shownText(t.newfield), widgetLines({"G   C   D", "Jesus, Name above all names", "F# C", ""}));
    EXPECT_EQ(t.nkfield->text(), QStringLiteral("G"));

    // What the person types into the new text is what Keep takes, until the old text changes.
    typeAtEnd(t.newfield, QStringLiteral("x"));
    EXPECT_EQ(shownText(t.newfield), widgetLines({"G   C   D", "Jesus, Name above all names", "F# C", "x"}));
    // Changing the old text builds the new text again, so the typed "x" is lost and Bb becomes
    // Bbm, moved to Cm.
    typeAtEnd(t.viewfield, QStringLiteral("m"));
    EXPECT_EQ(shownText(t.newfield), widgetLines({"G   C   D", "Jesus, Name above all names", "F# Cm", ""}));

    // With "none" the old text changes alone, and nothing stays in the new text.
    chooseAmount(t, 0);
    typeAtEnd(t.viewfield, QStringLiteral("7"));
    EXPECT_EQ(shownText(t.newfield), QString());
    typeAtEnd(t.newfield, QStringLiteral("typed"));
    // Letting queued events run makes sure that nothing handled later puts the typed text back.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(t.newfield), QString());
    EXPECT_FALSE(t.keepbutt->isEnabled());
    EXPECT_FALSE(t.printbutt->isEnabled());
}

TEST_F(TransposeWindowTest, KeepStoresTheNewTextLessOneLineEndAndTheNewKey)
{
    const QString oldChords = lyrics(fChords, 0);
    struct Case
    {
        QString edit; // typed at the end of the new text
        QString stored;
    };
    // With no edit, the one trailing line end is dropped. "\r" adds a second one, so one empty
    // last line is stored. "\b\b" erases the line end and the final 's', so nothing more is
    // dropped.
    const Case cases[] = {
        {{}, crLines({"G   C   D", "Jesus, Name above all names"})},
        {QStringLiteral("\r"), crLines({"G   C   D", "Jesus, Name above all names", ""})},
        {QStringLiteral("\b\b"), crLines({"G   C   D", "Jesus, Name above all name"})},
    };
    for (const Case& c : cases) {
        // Each case resets song 0, since the previous case's Keep wrote its chords and key.
        lyrics(fChords, 0) = oldChords;
        lyrics(fKey, 0) = QStringLiteral("F");
        SongHasChanged = false;
        transpose::twindow& t = open(0);
        chooseAmount(t, 2);
        typeAtEnd(t.newfield, c.edit); // a backspace character erases one
        click(t.keepbutt);
        EXPECT_EQ(lyrics(fChords, 0), c.stored);
        EXPECT_EQ(lyrics(fKey, 0), QStringLiteral("G"));
        EXPECT_TRUE(SongHasChanged);
        EXPECT_FALSE(t.isVisible());
        EXPECT_EQ(shownText(t.viewfield), QString());
    }
}

// A song written in Cb, Fb, E# or B# is in the key of B, E, F or C: a kept transposition moves
// its key with its chords.
TEST_F(TransposeWindowTest, KeepMovesAKeyWrittenWithASignItNeedsNotWithTheChords)
{
    struct Case
    {
        const char* key;
        int amount;
        const char* newKey;
        const char* chords;
    };
    // Worked cases: Cb is read as B, up 1 is C; Fbm is Em, up 3 is Gm; E# is F, up 2 is G; B#m is
    // Cm, up 11 is Bm.
    const Case cases[] = {
        {"Cb", 1, "C", "C"}, {"Fbm", 3, "Gm", "G"}, {"E#", 2, "G", "G"}, {"B#m", 11, "Bm", "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        lyrics(fKey, 0) = QLatin1String(c.key);
        // The chord line is the key without its 'm', so the chord and the key move together.
        lyrics(fChords, 0) = crLines({QString::fromLatin1(c.key).remove(u'm'), "la"});
        transpose::twindow& t = open(0);
        chooseAmount(t, c.amount);
        EXPECT_EQ(t.nkfield->text(), QLatin1String(c.newKey));
        click(t.keepbutt);
        EXPECT_EQ(lyrics(fKey, 0), QLatin1String(c.newKey));
        EXPECT_EQ(lyrics(fChords, 0), crLines({QLatin1String(c.chords), "la"}));
    }
}

// The old text emptied by hand is loaded again from the song when the window comes back to the
// front (after the tips window or another program). With an amount still chosen, the chords are
// moved at once, and the new key and the spelling are named with them, whatever came first.
TEST_F(TransposeWindowTest, KeepStoresTheKeyOfTheChordsItKeeps)
{
    const QString shine = lyrics(fChords, 0);
    // Selecting everything and pressing Delete leaves the old text empty, as a user would.
    const auto emptyOld = [](transpose::twindow& t) {
        t.viewfield->selectAll();
        QTest::keyClick(t.viewfield, Qt::Key_Delete);
    };
    struct Case
    {
        const char* steps;
        std::function<void(transpose::twindow&)> before; // then back to the front, and Keep
        const char* key;
        QString chords;
    };
    // The final amount alone sets the key and the spelling: F up 1 is F# with sharps even after up
    // 3, and F up 3 is Ab with flats even after up 1.
    const Case cases[] = {
        {"up 2, the old text emptied",
         [&](transpose::twindow& t) {
             chooseAmount(t, 2);
             emptyOld(t);
         },
         "G", crLines({"G   C   D", "Jesus, Name above all names"})},
        {"the old text emptied, up 2",
         [&](transpose::twindow& t) {
             emptyOld(t);
             chooseAmount(t, 2);
         },
         "G", crLines({"G   C   D", "Jesus, Name above all names"})},
        {"up 3, the old text emptied, up 1",
         [&](transpose::twindow& t) {
             chooseAmount(t, 3);
             emptyOld(t);
             chooseAmount(t, 1);
         },
         "F#", crLines({"F#  B   C#", "Jesus, Name above all names"})},
        {"up 1, the old text emptied, up 3",
         [&](transpose::twindow& t) {
             chooseAmount(t, 1);
             emptyOld(t);
             chooseAmount(t, 3);
         },
         "Ab", crLines({"Ab  Db  Eb", "Jesus, Name above all names"})},
    };
    for (const Case& c : cases) {
        lyrics(fChords, 0) = shine;
        lyrics(fKey, 0) = QStringLiteral("F");
        transpose::twindow& t = open(0);
        c.before(t);
        // Activating the window again reloads the emptied old text from the song and, with an
        // amount chosen, moves it at once.
        shown(t); // back in front
        EXPECT_EQ(t.nkfield->text(), QLatin1String(c.key)) << c.steps;
        click(t.keepbutt);
        EXPECT_EQ(lyrics(fKey, 0), QLatin1String(c.key)) << c.steps;
        EXPECT_EQ(lyrics(fChords, 0), c.chords) << c.steps;
    }

    // With "none" chosen the reloaded song has nothing to keep and no new key yet.
    lyrics(fChords, 0) = shine;
    lyrics(fKey, 0) = QStringLiteral("F");
    transpose::twindow& t = open(0);
    chooseAmount(t, 2);
    // Going to "none" after up 2 shows that no earlier amount is remembered once the text is
    // reloaded.
    chooseAmount(t, 0);
    emptyOld(t);
    shown(t);
    EXPECT_EQ(shownText(t.viewfield), widgetLines({"F   Bb  C", "Jesus, Name above all names"}));
    EXPECT_EQ(t.nkfield->text(), QString());
    EXPECT_FALSE(t.keepbutt->isEnabled());
}

// The old text's Keep stores the old text as it stands and leaves both the key and the window as
// they are.
TEST_F(TransposeWindowTest, TheOldTextsKeepStoresItAsItStandsAndTheWindowStays)
{
    transpose::twindow& t = open(0);
    chooseAmount(t, 2);
    typeAtEnd(t.viewfield, QStringLiteral("\r\r"));
    SongHasChanged = false;
    click(t.keep2butt);
    // The two typed line ends give two empty lines, all stored: unlike Keep, nothing is dropped.
    const QString kept = crLines({"F   Bb  C", "Jesus, Name above all names", "", ""});
    EXPECT_EQ(lyrics(fChords, 0), kept);
    EXPECT_EQ(lyrics(fKey, 0), QStringLiteral("F"));
    EXPECT_TRUE(SongHasChanged);
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.nkfield->text(), QStringLiteral("G"));
    EXPECT_FALSE(shownText(t.newfield).isEmpty());

    click(t.closebutt); // does not undo what was kept
    EXPECT_EQ(lyrics(fChords, 0), kept);
}

TEST_F(TransposeWindowTest, CloseAbortStoresNothingWhicheverWayItIsPressed)
{
    // The whole record is compared, so a change to any of the song's fields fails the test.
    const QStringList before = testlib::record(0);
    // Return on the window presses the default button; Enter on the menu and Escape in either pane
    // are expected to act as Close too.
    const std::pair<const char*, std::function<void(transpose::twindow&)>> ways[] = {
        {"click", [](transpose::twindow& t) { click(t.closebutt); }},
        {"Return", [](transpose::twindow& t) { QTest::keyClick(&t, Qt::Key_Return); }},
        {"Enter on the amount", [](transpose::twindow& t) { QTest::keyClick(t.tmenu, Qt::Key_Enter); }},
        {"Escape in the old text",
         [](transpose::twindow& t) { QTest::keyClick(t.viewfield, Qt::Key_Escape); }},
        {"Escape in the new text",
         [](transpose::twindow& t) { QTest::keyClick(t.newfield, Qt::Key_Escape); }},
    };
    for (const auto& [way, press] : ways) {
        SongHasChanged = false;
        transpose::twindow& t = open(0);
        chooseAmount(t, 2);
        press(t);
        EXPECT_FALSE(t.isVisible()) << way;
        EXPECT_EQ(shownText(t.viewfield), QString()) << way;
        EXPECT_EQ(testlib::record(0), before) << way;
        EXPECT_FALSE(SongHasChanged) << way;
    }
}

TEST_F(TransposeWindowTest, TheArrowsStepTheTextSizeFrom14AfterEveryChange)
{
    QStringList lines;
    // The 160 lines let both panes scroll, which the scroll check further down needs.
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("G") << QStringLiteral("line %1").arg(i);
    lyrics(fChords, 0) = crLines(lines);
    transpose::twindow& t = open(0);
    auto sizes = [&t] { return std::pair(t.viewfield->font().pixelSize(), t.newfield->font().pixelSize()); };
    EXPECT_EQ(sizes(), std::pair(12, 12)); // loading the old text sets the step's start only
    // Loading sets the step's start to 14 while the font stays at 12.
    EXPECT_EQ(t.textsize, 14);

    // Each arrow steps from textsize: 14 up gives 15, then 16. Typing a blank resets the start to
    // 14 without changing the font, so down gives 13; choosing an amount resets it again, so up
    // gives 15.
    click(t.upArrow);
    EXPECT_EQ(sizes(), std::pair(15, 15));
    click(t.upArrow);
    EXPECT_EQ(sizes(), std::pair(16, 16));
    typeAtEnd(t.viewfield, QStringLiteral(" "));
    EXPECT_EQ(sizes(), std::pair(16, 16));
    click(t.downArrow);
    EXPECT_EQ(sizes(), std::pair(13, 13));
    chooseAmount(t, 1);
    click(t.upArrow);
    EXPECT_EQ(sizes(), std::pair(15, 15));

    // Both fields go back to their first line.
    t.viewfield->verticalScrollBar()->setValue(t.viewfield->verticalScrollBar()->maximum());
    t.newfield->verticalScrollBar()->setValue(t.newfield->verticalScrollBar()->maximum());
    ASSERT_GT(t.newfield->verticalScrollBar()->value(), 0);
    // The down arrow scrolls both panes to their top while it sets textsize from 15 to 14.
    click(t.downArrow);
    EXPECT_EQ(t.viewfield->verticalScrollBar()->value(), 0);
    EXPECT_EQ(t.newfield->verticalScrollBar()->value(), 0);

    // No bound either way; 0 and below show the usual size.
    for (int i = 0; i < 16; ++i)
        click(t.downArrow);
    // 14 less 16 steps is -2, and a textsize of 0 or below shows the usual 12.
    EXPECT_EQ(t.textsize, -2);
    EXPECT_EQ(sizes(), std::pair(12, 12));
}

TEST_F(TransposeWindowTest, TheCloseBoxDiscardsTheWindowAndStoresNothing)
{
    const QStringList before = testlib::record(1);
    transpose::twindow& t = open(1);
    chooseAmount(t, 2); // Bm: sharps
    click(t.upArrow);
    // The sharp spelling and the larger text make sure the fresh window below is not the old one.
    ASSERT_TRUE(t.sharpkey);
    QPointer<transpose::twindow> gone(&t);
    t.close();
    // Running the deferred deletes destroys a window closed by its close box, which the QPointer
    // then shows as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(testlib::record(1), before);

    // Opening again builds a new window in its first state: 12-pixel text, no sharps and the
    // song's text as stored.
    transpose::twindow& fresh = open(1);
    EXPECT_EQ(fresh.viewfield->font().pixelSize(), 12);
    EXPECT_FALSE(fresh.sharpkey);
    EXPECT_EQ(shownText(fresh.viewfield), widgetLines({"Am  E7/G#", "la", "", "Dm", "la"}));
}
