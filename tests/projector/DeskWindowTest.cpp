/*
 * Drives the whole desk window through its controls: its layout, finding songs by typed keys,
 * sending parts to the screen, the meeting list with its clicks, drops and reordering, and the
 * desk's own commands. Each test takes the desk from the desk fixture and compares against that
 * fixture's library through row(i) and partsOf(i). Keys go through type and the typeKeys helpers,
 * with seams.clock advanced by hand to decide how letters group, and questions and messages pass
 * through seams so the test can answer them and read them back.
 */
#include "DeskTestSupport.h"
#include "LabelCheck.h"
#include "TypedText.h"

#include "shell/Widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using DeskWindowTest = DeskTest;

TEST_F(DeskWindowTest, EveryControlStandsWhereTheLayoutPutsItWithItsCaptionAndFont)
{
    projector::Pjwindow& d = desk();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Selvane Search Window"));
    EXPECT_EQ(d.centralWidget()->size(), QSize(813, 630));
    EXPECT_EQ(d.centralWidget()->palette().color(QPalette::Window), QColor(0x42, 0x42, 0x42));
    EXPECT_EQ(d.menuItem(QStringLiteral("FileLoadBackup"))->text(), QStringLiteral("Load songs back up"));

    // Each entry gives a control's name, its rectangle in the central widget, its caption and,
    // where given, its font family, size and bold flag; the rectangles are the coordinates other
    // tests click on.
    const std::vector<ExpectedControl> controls = {
        {"Rectangle4", {6, 6, 350, 330}, ""},
        {"Rectangle2", {363, 6, 440, 107}, ""},
        {"Rectangle3", {363, 124, 440, 500}, ""},
        {"Rectangle1", {6, 342, 350, 185}, ""},
        {"StaticText2", {7, 11, 154, 20}, "Meeting page selection", "times", 12, true},
        {"ListBox1", {9, 56, 165, 272}, "Selection", "times", 12, true},
        {"StaticText3", {7, 39, 154, 12}, "Click title to show parts", "times", 12, false},
        {"Separator1", {179, 7, 3, 330}, ""},
        {"StaticText1",
         {177, 11, 177, 25},
         "Press any letter key to\nfind songs. Space for all",
         "times",
         12,
         true},
        {"found", {187, 56, 165, 272}, "Library", "times", 12, false},
        {"StaticText4", {179, 39, 174, 12}, "Control click to add to selection", "times", 12, false},
        {"clearmainbutt", {411, 14, 134, 20}, "Clear Main Screen", "System", 12, false},
        {"clearpartsbutt", {614, 14, 134, 20}, "Clear Parts", "System", 12, false},
        {"leftbutt", {411, 49, 100, 20}, "Left Text", "System", 12, false},
        {"centbutt", {529, 49, 100, 20}, "Centre Text", "System", 12, false},
        {"PushButton2", {648, 49, 100, 20}, "Right Text", "System", 12, false},
        {"closeallbutt", {411, 84, 134, 20}, "Close All", "System", 12, false},
        {"PushButton1", {614, 84, 134, 20}, "Find Proj Screen", "System", 12, false},
        {"Line1", {367, 118, 435, 1}, ""},
        {"StaticText8",
         {365, 132, 412, 16},
         "Song parts - Click to send  or press number key",
         "times",
         12,
         true},
        {"Separator3", {368, 264, 433, 4}, ""},
        {"Separator4", {368, 377, 433, 4}, ""},
        {"Separator5", {368, 490, 433, 4}, ""},
        {"Separator6", {579, 153, 4, 450}, ""},
        {"part_0", {375, 160, 200, 100}, "", "times", 12, false},
        {"part_3", {375, 499, 200, 100}, "", "times", 12, false},
        {"part_4", {601, 160, 200, 100}, "", "times", 12, false},
        {"part_7", {601, 499, 200, 100}, "", "times", 12, false},
        {"StaticText5", {364, 155, 10, 20}, "1", "System", 12, true},
        {"StaticText9", {364, 494, 10, 20}, "4", "System", 12, true},
        {"StaticText10", {584, 155, 10, 20}, "5", "System", 12, true},
        {"StaticText13", {584, 494, 10, 20}, "8", "System", 12, true},
        {"GroupBox1", {14, 346, 151, 122}, "Text colour presets", "times", 12, false},
        {"bonwbutt", {32, 370, 114, 20}, "Black on White", "System", 12, false},
        {"wonbbutt", {32, 393, 114, 20}, "White on Black", "System", 12, false},
        {"yonbbutt", {32, 416, 114, 20}, "Yellow on Blue", "System", 12, false},
        {"yonrbutt", {32, 439, 114, 20}, "Yellow on Red", "System", 12, false},
        {"StaticText16", {197, 342, 120, 20}, "Projector text colour", "times", 12, false},
        {"ptcolour", {197, 364, 120, 23}, "black", "times", 12, false},
        {"StaticText15", {197, 385, 120, 20}, "Projector font", "times", 12, false},
        {"fontpopup", {197, 407, 120, 23}, "helvetica", "times", 12, false},
        {"StaticText14", {197, 428, 120, 20}, "Back drop images", "times", 12, false},
        {"backdrops", {197, 451, 120, 23}, "Select image", "times", 12, false},
        {"fontsizetext", {83, 479, 151, 16}, "Font size:30", "times", 12, false},
        {"PushButton3", {35, 498, 30, 20}, "-", "System", 12, true},
        {"Slider1", {83, 503, 151, 16}, ""},
        {"PushButton4", {254, 499, 30, 20}, "+", "System", 12, true},
        {"messagefield", {6, 534, 350, 50}, "Type messages here...", "System", 12, false},
        {"sendmessbutt", {6, 596, 211, 20}, "Send This Message To Projector", "System", 12, false},
        {"clearmessbutt", {225, 596, 134, 20}, "Clear Message", "System", 12, false},
    };
    expectControls(d, controls);
    EXPECT_EQ(menuRows(d.ptcolour), QStringList({"black", "white", "red", "yellow", "green"}));
    EXPECT_EQ(menuRows(d.fontpopup), QStringList({"times", "helvetica", "geneva", "courier"}));
    EXPECT_EQ(menuRows(d.backdrops), QStringList({"Select image"}));
    EXPECT_TRUE(d.StaticText8->font().underline());
    EXPECT_EQ(d.Rectangle4->palette().color(QPalette::Window), QColor(0x87, 0x97, 0xB7));
    EXPECT_EQ(d.Rectangle3->palette().color(QPalette::Window), QColor(0xB4, 0xB8, 0xC2));
    EXPECT_TRUE(d.bonwbutt->isChecked());
    EXPECT_FALSE(d.wonbbutt->isChecked() || d.yonbbutt->isChecked() || d.yonrbutt->isChecked());
    EXPECT_FALSE(d.clearmessbutt->isEnabled());
    // The slider spans 16 to 50 with single steps of 1 and page steps of 2, the ends the size
    // tests depend on.
    EXPECT_EQ(std::make_pair(d.Slider1->minimum(), d.Slider1->maximum()), std::make_pair(16, 50));
    EXPECT_EQ(std::make_pair(d.Slider1->singleStep(), d.Slider1->pageStep()), std::make_pair(1, 2));
    // Each part knows its own index and is found by the name part_i, so the number keys and the
    // layout reach the same widget.
    for (int i = 0; i < projector::kParts; ++i) {
        EXPECT_EQ(d.part(i)->index(), i);
        EXPECT_EQ(d.control<projector::part>(QStringLiteral("part_%1").arg(i)), d.part(i));
    }
    // "Black on White" stands inside the group box's frame and can be clicked there.
    EXPECT_EQ(d.centralWidget()->childAt(placed(d, d.bonwbutt).center()), d.bonwbutt);
}

TEST_F(DeskWindowTest, LabelsTooShortForTheirLinesShowEveryLetterWhole)
{
    projector::Pjwindow& d = desk();
    // The three labels whose captions are long for their boxes, StaticText1 holding two lines in a
    // box 25 high.
    for (const QLabel* l : {d.StaticText1, d.StaticText3, d.StaticText4})
        EXPECT_TRUE(lettersInside(l));
}

TEST_F(DeskWindowTest, ResizingMovesNoControlButTheSeparatorFollowsTheHeight)
{
    projector::Pjwindow& d = desk();
    const QRect list = placed(d, d.ListBox1);
    const QRect part = placed(d, d.part(7));
    // Growing the window by 100 by 50 leaves every control in place but lengthens Separator1 by
    // 50, from 330 to 380.
    d.resize(d.width() + 100, d.height() + 50);
    // Lets the resize be delivered before the places are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(placed(d, d.ListBox1), list);
    EXPECT_EQ(placed(d, d.part(7)), part);
    EXPECT_EQ(placed(d, d.Separator1), QRect(179, 7, 3, 380));
}

// --- Finding songs ---------------------------------------------------------------------------

TEST_F(DeskWindowTest, ActivationListsEveryLibrarySongOnceAndShowsTheOutputWindow)
{
    projector::Pjwindow& d = desk();
    ASSERT_TRUE(projector::Words::exists());
    EXPECT_TRUE(projector::Words::get().isVisible());
    // Hidden here, so the activations that follow must bring the output window back.
    projector::Words::get().hide();
    // Activated twice, yet each song is listed once, so a second activation does not add the songs
    // again.
    shown(d);
    shown(d);
    ASSERT_EQ(d.found->rowCount(), int(library().size()));
    for (int i = 0; i < d.found->rowCount(); ++i)
        EXPECT_EQ(d.found->cell(i), row(i));
    EXPECT_TRUE(projector::Words::get().isVisible());

    // With the library emptied, an activation leaves the list with no rows.
    testlib::setLibrary({});
    shown(d);
    EXPECT_EQ(d.found->rowCount(), 0);
}

TEST_F(DeskWindowTest, TypedKeysSearchTheLibraryWhereverTheFocusIs)
{
    projector::Pjwindow& d = desk();
    struct Case
    {
        Qt::Key key;
        QString text;
        QStringList rows;
    };
    // Read before any typing, so the space case compares against the full list.
    const QStringList all = SVmodule::songRows();
    // Run in order, each list is what the library list holds after that key: a digit leaves the
    // list as the key before left it, so 9 keeps Return's empty result, while 1 and the colon keep
    // what b found.
    const Case cases[] = {
        {Qt::Key_G, QStringLiteral("g"), {row(6), row(7)}},
        {Qt::Key_G, QStringLiteral("G"), {row(6), row(7)}},
        {Qt::Key_Space, QStringLiteral(" "), QStringList{row(3)} + all},
        {Qt::Key_Q, QStringLiteral("q"), {}},
        {Qt::Key_Return, QStringLiteral("\r"), {}},
        {Qt::Key_9,
         QStringLiteral("9"),
         {}}, // a digit never searches: the list stays as the last key left it
        {Qt::Key_B, QStringLiteral("b"), {row(1), row(2)}},
        {Qt::Key_1, QStringLiteral("1"), {row(1), row(2)}},
        {Qt::Key_Colon, QStringLiteral(":"), {row(1), row(2)}},
    };
    // With no control focused, then with each list holding the keyboard focus.
    for (QWidget* focus : std::initializer_list<QWidget*>{&d, d.found, d.ListBox1}) {
        // The same keys with the window itself, then each list, focused, so the search does not
        // depend on where the focus is.
        focus->setFocus();
        for (const Case& c : cases) {
            type(d, c.key, c.text);
            EXPECT_EQ(d.found->rows(), c.rows)
                << focus->objectName().toStdString() << " " << c.text.toStdString();
        }
    }
    // None of these keys hides the desk.
    EXPECT_TRUE(d.isVisible());
}

// Letters typed each within about a second of the one before narrow the library list; a pause or a
// digit starts afresh.
TEST_F(DeskWindowTest, LettersTypedTogetherNarrowTheLibraryList)
{
    projector::Pjwindow& d = desk();
    struct Key
    {
        Qt::Key key;
        const char* text;
        int afterMs; // since the key before
        QStringList rows;
    };
    // afterMs is added to the clock before each key: g and r 300 ms apart narrow to row 7, the
    // 1500 ms pause before b starts over, and e typed just after the digit 1 starts over too,
    // finding no title.
    const Key keys[] = {
        {Qt::Key_G, "g", 5000, {row(6), row(7)}},
        {Qt::Key_R, "r", 300, {row(7)}},
        {Qt::Key_E, "e", 900, {row(7)}},
        {Qt::Key_B, "b", 1500, {row(1), row(2)}}, // after a pause
        {Qt::Key_L, "l", 300, {row(2)}},
        {Qt::Key_1, "1", 300, {row(2)}}, // sends part 1: the list stays
        {Qt::Key_E, "e", 300, {}},       // after a digit
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.text);
        // Advancing the seams clock sets the gap between keys exactly, with no real waiting.
        seams.clock->msecs += k.afterMs;
        type(d, k.key, QLatin1String(k.text));
        EXPECT_EQ(d.found->rows(), k.rows);
    }
}

// The rows a search found stay when the desk comes back from one of the program's own dialogs (a
// question, a message): the activation that follows is no new visit.
TEST_F(DeskWindowTest, ASearchOutlastsADialog)
{
    projector::Pjwindow& d = desk();
    type(d, Qt::Key_G, QStringLiteral("g"));
    const QStringList found = d.found->rows();
    ASSERT_EQ(found, QStringList({row(6), row(7)}));
    // The desk goes away and comes back as it does around a dialog; the rows found must survive.
    awayForADialog(d);
    EXPECT_EQ(d.found->rows(), found);
    shown(d); // a visit from another window lists every song again
    EXPECT_EQ(d.found->rows(), SVmodule::songRows());
}

TEST_F(DeskWindowTest, EscapeEmptiesTheLibraryListAndLeavesForTheWelcomeWindow)
{
    projector::Pjwindow& d = desk();
    d.found->setFocus();
    // Escape typed while the library list holds the focus still reaches the desk.
    type(d, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(d.found->rowCount(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));

    // Shown again, the desk has kept everything.
    d.ListBox1->addRow(row(2));
    // Shown again through navigation, the desk keeps the row added while hidden and its place at
    // 5,50.
    shell::navigation::show(shell::WindowId::Desk);
    EXPECT_EQ(d.ListBox1->rows(), QStringList{row(2)});
    EXPECT_EQ(d.pos(), QPoint(5, 50));
}

TEST_F(DeskWindowTest, NumberKeysSendThePartsAndZeroEmptiesTheScreen)
{
    projector::Pjwindow& d = desk();
    clickRow(d.found, 2);
    ASSERT_EQ(partTexts(d), partsOf(2));
    const auto colours = [&] {
        QList<QColor> c;
        for (int i = 0; i < projector::kParts; ++i)
            c.append(shell::widgets::textColour(d.part(i)));
        return c;
    };
    // Only the second part, the one key 2 sends, is red; the other seven stay black.
    QList<QColor> second(projector::kParts, Qt::black);
    second[1] = Qt::red;

    type(d, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(projector::Words::get().StaticText1->value(), partsOf(2)[1]);
    EXPECT_EQ(colours(), second);
    // Key 9 names none of the eight parts and leaves the screen as it was.
    type(d, Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(projector::Words::get().StaticText1->value(), partsOf(2)[1]);
    // Zero empties the screen but leaves part 2 marked as the last sent.
    type(d, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(projector::Words::get().StaticText1->value(), QString());
    EXPECT_EQ(colours(), second);            // the part last sent stays marked
    type(d, Qt::Key_8, QStringLiteral("8")); // an empty part empties the screen
    EXPECT_EQ(projector::Words::get().StaticText1->value(), QString());
    // Part 8 is empty for this song, yet sending it still marks it red.
    EXPECT_EQ(shell::widgets::textColour(d.part(7)), QColor(Qt::red));
}

TEST_F(DeskWindowTest, AClickOnALibraryRowShowsItsPartsAndAContextualClickAlsoAddsItToTheMeetingList)
{
    projector::Pjwindow& d = desk();
    struct Case
    {
        int row;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QStringList meetingList;
    };
    // A plain left click only shows the parts; a right click or Ctrl-click also adds the row to
    // the meeting list, and later plain clicks leave that list alone.
    const Case cases[] = {
        {4, Qt::LeftButton, {}, {}},
        {1, Qt::RightButton, {}, {row(1)}},
        {6, Qt::LeftButton, Qt::ControlModifier, {row(1), row(6)}},
        {0, Qt::LeftButton, {}, {row(1), row(6)}},
    };
    for (const Case& c : cases) {
        clickRow(d.found, c.row, c.button, c.modifiers);
        // The library list holds every song in order, so each row and its song number agree.
        EXPECT_EQ(d.songid, c.row);
        EXPECT_EQ(partTexts(d), partsOf(c.row)) << c.row;
        EXPECT_EQ(d.ListBox1->rows(), c.meetingList) << c.row;
    }
}

// --- The meeting list ------------------------------------------------------------------------

TEST_F(DeskWindowTest, ChoosingAMeetingRowShowsItsSongAndAContextualClickRemovesIt)
{
    projector::Pjwindow& d = desk();
    // The markup in the first row's title does not stop its leading 5 from naming song 5.
    projector::setMeetingList(
        {QStringLiteral("5...<b>Bold</b> & Bright"), row(2), QStringLiteral("No number")});
    clickRow(d.ListBox1, 0);
    EXPECT_EQ(d.songid, 5);
    EXPECT_EQ(partTexts(d), partsOf(5));
    clickRow(d.ListBox1, 1);
    EXPECT_EQ(partTexts(d), partsOf(2));
    clickRow(d.ListBox1, 2); // a row without a number names song 0
    EXPECT_EQ(partTexts(d), partsOf(0));
    d.ListBox1->setFocus();
    // Up from the third row chooses the second and shows song 2 again.
    type(d, Qt::Key_Up); // the arrow keys choose too
    EXPECT_EQ(partTexts(d), partsOf(2));

    // A right click removes a row and so does a Ctrl-click; neither changes the parts shown.
    clickRow(d.ListBox1, 0, Qt::RightButton);
    EXPECT_EQ(d.ListBox1->rows(), QStringList({row(2), QStringLiteral("No number")}));
    clickRow(d.ListBox1, 1, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(d.ListBox1->rows(), QStringList{row(2)});
    EXPECT_EQ(partTexts(d), partsOf(2)); // removing rows showed no other song
}

TEST_F(DeskWindowTest, AChangeOfTheMeetingListWithNoRowChosenShowsNothingNew)
{
    projector::Pjwindow& d = desk();
    projector::setMeetingList({row(3), row(6)});
    clickRow(d.ListBox1, 1);
    ASSERT_EQ(partTexts(d), partsOf(6));
    // With no row chosen, the list is replaced and its one row removed by a right click; songid
    // and the parts must stay at song 6.
    d.ListBox1->setListIndex(-1);
    projector::setMeetingList({row(1)});
    clickRow(d.ListBox1, 0, Qt::RightButton);
    EXPECT_EQ(d.songid, 6);
    EXPECT_EQ(partTexts(d), partsOf(6)); // song 0 never came on show
}

TEST_F(DeskWindowTest, ARowOrDropThatNamesNoSongShowsNothingAndAsksForNoReport)
{
    projector::Pjwindow& d = desk();
    // Numbers that name no song here: 8, a negative one, and two past the int range, 2147483648
    // being one more than the largest int.
    const char* const rows[] = {"8...Gone since the backup", "-1 Below", "99999999999 Far beyond",
                                "2147483648 x"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        // Refilled each pass because the second half of the loop overwrites the library list.
        shown(d);
        clickRow(d.found, 1);
        ASSERT_EQ(partTexts(d), partsOf(1));
        // A dropped text goes to the end of the meeting list, so its last row is the one clicked
        // next.
        ASSERT_TRUE(dragdrop::dropText(&d, d.ListBox1, QLatin1String(text)));
        clickRow(d.ListBox1, d.ListBox1->rowCount() - 1);
        EXPECT_EQ(partTexts(d), noParts());

        clickRow(d.found, 1);
        d.found->setRows({QLatin1String(text)});
        clickRow(d.found, 0);
        EXPECT_EQ(partTexts(d), noParts());
    }
    EXPECT_TRUE(seams.messages->shown.isEmpty()) << seams.messages->shown.join('|').toStdString();
}

TEST_F(DeskWindowTest, LibraryRowsDraggedOntoTheMeetingListAreAddedWholeAndChooseTheirSong)
{
    projector::Pjwindow& d = desk();
    projector::setMeetingList({QStringLiteral("2...Blessed Be Your Name")});
    // Dragging library row 7 carries that row's full text.
    const auto data = dragdrop::dragOf(d.found, 7);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), row(7));
    ASSERT_TRUE(dragdrop::dropOnto(&d, d.ListBox1, *data));
    EXPECT_EQ(d.ListBox1->rows(), QStringList({QStringLiteral("2...Blessed Be Your Name"), row(7)}));
    EXPECT_EQ(d.found->rowCount(), int(library().size())); // the library list keeps its row
    clickRow(d.ListBox1, 1);
    EXPECT_EQ(partTexts(d), partsOf(7));
    clickRow(d.ListBox1, 0);
    EXPECT_EQ(partTexts(d), partsOf(2));

    // The library list takes no drops.
    EXPECT_FALSE(dragdrop::dropText(&d, d.found, row(3)));
    // After the refused drop the library list still has one row per song.
    EXPECT_EQ(d.found->rowCount(), int(library().size()));
}

TEST_F(DeskWindowTest, TextsDroppedFromThePlannerBecomeRowsAsTheyAre)
{
    projector::Pjwindow& d = desk();
    // What the meeting planner's library list and its slots carry.
    const QString planned[] = {QStringLiteral("3... Here I Am...G"),
                               QStringLiteral("5...<b>Bold</b> & Bright")};
    for (const QString& text : planned)
        ASSERT_TRUE(dragdrop::dropText(&d, d.ListBox1, text));
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    // Drop data holding only an image is refused and adds no row.
    EXPECT_FALSE(dragdrop::dropOnto(&d, d.ListBox1, picture));
    // Both planner texts are kept word for word, spacing and markup included, and "3... Here I
    // Am...G" still names song 3.
    EXPECT_EQ(d.ListBox1->rows(), QStringList(std::begin(planned), std::end(planned)));
    clickRow(d.ListBox1, 0);
    EXPECT_EQ(partTexts(d), partsOf(3));
}

TEST_F(DeskWindowTest, MeetingRowsAreReorderedByDraggingAndCarryTheirWholeTextOut)
{
    projector::Pjwindow& d = desk();
    const QString a = QStringLiteral("1...be still"), b = row(2),
                  c = QStringLiteral("7...Great Is Thy Faithfulness");
    struct Case
    {
        int from;
        int ontoRow; // dropped on the upper half of this row; -1 below the last
        QStringList rows;
    };
    // from and ontoRow index the list a, b, c; a drop on a row's upper half puts the dragged row
    // before it, so 2 onto 0 gives c, a, b, and -1 puts it last.
    const Case cases[] = {
        {2, 0, {c, a, b}},
        {0, -1, {b, c, a}},
        {1, 1, {a, b, c}}, // onto itself: nothing moves
        {0, 2, {b, a, c}},
    };
    for (const Case& k : cases) {
        projector::setMeetingList({a, b, c});
        const auto data = dragdrop::dragOf(d.ListBox1, k.from);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text(), d.ListBox1->cell(k.from));
        // Below the last row means a band 2 high, 4 above the viewport's bottom; otherwise the
        // target row's own rectangle.
        const QRect onto = k.ontoRow < 0 ? QRect(0, d.ListBox1->viewport()->height() - 4, 10, 2)
                                         : d.ListBox1->visualItemRect(d.ListBox1->topLevelItem(k.ontoRow));
        // Dropping one point below the row's top lands on its upper half.
        ASSERT_TRUE(dragdrop::dropOnto(&d, d.ListBox1->viewport(), *data, onto.topLeft() + QPoint(5, 1)));
        EXPECT_EQ(d.ListBox1->rows(), k.rows) << k.from << " onto " << k.ontoRow;
        // The dragged row stays the chosen one after it moves.
        EXPECT_EQ(d.ListBox1->cell(d.ListBox1->listIndex()), data->text()); // it stays chosen
    }
}

// --- The desk's own commands -----------------------------------------------------------------

TEST_F(DeskWindowTest, LoadSongsBackUpAsksFirstAndLeavesTheParts)
{
    // The backup copied where the load command reads it; it holds two songs, so songs becomes 1,
    // the last index.
    copyFixture(QStringLiteral("shell/full/lyrics6.svd"), QStringLiteral("lybak6.svd"));
    projector::Pjwindow& d = desk();
    projector::setMeetingList({row(7)});
    clickRow(d.ListBox1, 0);
    seams.confirmation->answer = false;
    d.chooseMenuItem(QStringLiteral("FileLoadBackup"));
    EXPECT_EQ(seams.confirmation->questions, QStringList{QStringLiteral("Load the bakup file?")});
    // Refused, so songs still holds the fixture library's last index, its size minus one.
    EXPECT_EQ(SVmodule::songs, float(library().size() - 1));

    seams.confirmation->answer = true;
    d.chooseMenuItem(QStringLiteral("FileLoadBackup"));
    EXPECT_EQ(SVmodule::songs, 1);
    // The parts shown stay those of song 7, chosen before the load.
    EXPECT_EQ(partTexts(d), partsOf(7));
    shown(d);
    EXPECT_EQ(d.found->rowCount(), 2);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(DeskWindowTest, CloseAllAndTheCloseBoxHideTheDeskWithItsListsFilled)
{
    projector::Pjwindow& d = desk();
    // The added rows make 5 fonts and 2 backdrop rows, counts that must survive hiding.
    d.fontpopup->addItem(QStringLiteral("Installed Font"));
    d.backdrops->addItem(QStringLiteral("cross.jpg"));
    d.ListBox1->addRow(row(4));
    click(d.closeallbutt);
    EXPECT_TRUE(projector::Pjwindow::exists());
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));

    shell::navigation::hide(shell::WindowId::Welcome);
    desk();
    projector::Words::get().StaticText1->setValue(QStringLiteral("On the screen"));
    // The close box hides the desk alone: the output window keeps its text on show and the welcome
    // window does not appear.
    d.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(projector::Pjwindow::exists());
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(projector::Words::get().isVisible()); // the close box leaves the output window alone
    EXPECT_EQ(projector::Words::get().StaticText1->value(), QStringLiteral("On the screen"));
    EXPECT_FALSE(onShow(shell::WindowId::Welcome));

    desk();
    EXPECT_EQ(d.fontpopup->count(), 5);
    EXPECT_EQ(d.backdrops->count(), 2);
    EXPECT_EQ(d.ListBox1->rows(), QStringList{row(4)});
}

TEST_F(DeskWindowTest, SongTextsShowAsTheyAreNeverAsMarkup)
{
    // Words that look like markup; both the part and the output label must show them literally,
    // the CR turned into a line break.
    SVmodule::lyrics(SVmodule::fWords, 5) =
        testlib::crLines({QStringLiteral("<i>Holy</i> &amp; <b>true</b>")});
    projector::Pjwindow& d = desk();
    clickRow(d.found, 5);
    type(d, Qt::Key_1, QStringLiteral("1"));
    for (const QLabel* l : {static_cast<const QLabel*>(d.part(0)),
                            static_cast<const QLabel*>(projector::Words::get().StaticText1)}) {
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(l->text(), QStringLiteral("<i>Holy</i> &amp; <b>true</b>\n"));
    }
}

// Letters of every language narrow the library list as "a" to "z" do: typed together, letter case
// ignored, accents kept; also a letter made with a dead key (´ then e), wherever the keyboard is.
TEST_F(DeskWindowTest, LettersOfEveryLanguageNarrowTheLibraryList)
{
    // Each song is given by title and key; the comments spell out the titles.
    testlib::setLibrary({{"\u00c9lan", "E"},                                              // 0 Élan
                         {"\u00d1and\u00fa", "D"},                                        // 1 Ñandú
                         {"Elephant", "Eb"},                                              // 2
                         {"\u03a3\u03c9\u03c4\u03ae\u03c1", "Am"},                        // 3 Σωτήρ
                         {"\u0416\u0430\u0432\u043e\u0440\u043e\u043d\u043e\u043a", "G"}, // 4 Жаворонок
                         {"\u00df", "C"}});                                               // 5 ß
    projector::Pjwindow& d = desk();
    struct Key
    {
        QString typed;
        int afterMs; // since the key before
        QStringList rows;
    };
    // A pause of 1500 ms starts from one letter again; "É" then "e" 100 ms apart finds Elephant,
    // so an accented letter never matches a plain one.
    const Key keys[] = {
        {"\u00e9", 5000, {row(0)}},
        {"l", 300, {row(0)}},
        {"a", 300, {row(0)}},
        {"\u00f1", 1500, {row(1)}},
        {"\u00c9", 100, {row(0)}},
        {"e", 100, {row(2)}}, // after a capital; "e" is not "é"
        {"\u03c3", 1500, {row(3)}},
        {"\u03c9", 100, {row(3)}},
        {"\u0436", 1500, {row(4)}},
        {"\u0416", 100, {row(4)}},
        {"\u00df", 1500, {row(5)}},
        {"\u00e9", 1500, {row(0)}},
        {"x", 100, {}}, // "éx"
    };
    // The keys are repeated with the window and then each list focused; the clock runs on across
    // passes.
    for (QWidget* keyboard : std::initializer_list<QWidget*>{&d, d.found, d.ListBox1}) {
        SCOPED_TRACE(keyboard->objectName().toStdString());
        keyboard->setFocus();
        for (const Key& k : keys) {
            SCOPED_TRACE(k.typed.toStdString());
            seams.clock->msecs += k.afterMs;
            testlib::typeKeys(d, k.typed);
            EXPECT_EQ(d.found->rows(), k.rows);
        }
        // After a long pause, é made from a dead key and e, then l, must still find Élan.
        seams.clock->msecs += 5000;
        testlib::typeComposed(d, QStringLiteral("\u00e9"), QStringLiteral("e"));
        testlib::typeKeys(d, QStringLiteral("l"));
        EXPECT_EQ(d.found->rows(), QStringList({row(0)}));
    }
}
