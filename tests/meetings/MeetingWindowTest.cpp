/*
 * Checks the meeting planner window as a whole: each control's name, place, text, font and colour;
 * that resizing moves nothing; the tab order; Reset and its confirmation; the buttons that swap to
 * other windows; handing the plan to the projector desk; drags between the two windows; and what
 * closing the window keeps and writes. Tests fill slots with dragRow and read each slot as four
 * texts through slotTexts: title, key, comment and count. Confirmations and messages go through
 * the seams object, whose answer is set before the click that asks.
 */
#include "MeetingTestSupport.h"

#include "shell/Controls.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>

using namespace SVmodule;

namespace {

// What a slot's title shows while the slot holds no song.
const QString kEmptyTitle = QStringLiteral("Drop Title Here");
// What an empty key, comment or count shows.
const QString kQ = QStringLiteral("?");
// The text colour of labels, keys and counts, just off black; slot titles are plain black.
const QColor kNearBlack(4, 4, 4);

// The top edge of each slot's row as the window is laid out.
const int kRowTop[20] = {44,  67,  91,  115, 139, 163, 187, 211, 235, 259,
                         284, 307, 331, 355, 379, 403, 427, 451, 475, 499};

using MeetingWindowTest = MeetingTest;
} // namespace

// Uses the plain window fixture and shows the window itself, so Exit is tried from a bare window
// with no plan in it.
TEST_F(WindowTest, TheMeetingPlannerExitGoesBackToTheWelcomeWindow)
{
    meetings::meetingwindow& m = meetings::meetingwindow::get();
    m.show();
    click(m.ExitButt);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(MeetingWindowTest, IsBuiltWithEveryControlInPlace)
{
    meetings::meetingwindow& w = meetings::meetingwindow::get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.box->rowCount(), 0); // filled when the window first comes to the front
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Selvane - Meeting Window"));
    EXPECT_EQ(w.menuWidget()->objectName(), QStringLiteral("meetingmenu"));
    EXPECT_TRUE(laidOut(w));
    // The fixed size of the window's contents that every geometry below is laid out in.
    EXPECT_EQ(w.centralWidget()->size(), QSize(792, 548));
    EXPECT_EQ(w.pos().y(), 46);
    EXPECT_EQ(w.minimumSize(), QSize(64, 64));
    EXPECT_EQ(w.clicked, 0);

    // Geometries read x, y, width, height: the library list, for one, starts at (520, 48) and is
    // 252 by 442.
    const std::vector<ExpectedControl> controls = {
        {"infolabel", {5, 15, 50, 20}, "Info:", "times", 12, {}, Qt::AlignRight},
        {"info", {62, 14, 312, 22}, "Type meeting info here, date, time etc.", "times", 14},
        {"ExitButt", {520, 12, 55, 22}, "Exit", "system", 12},
        {"resetButt", {603, 12, 55, 22}, "Reset", "system", 12},
        {"probutt", {687, 12, 85, 22}, "Projector", "system", 12},
        {"box", {520, 48, 252, 442}, "Library", "times ce", 12},
        {"GroupBox2", {390, 19, 55, 510}, "Key", "times", 12},
        {"GroupBox1", {449, 19, 55, 510}, "Count", "times", 12},
        {"personelbutt", {520, 502, 45, 22}, "&P", "times", 12},
        {"songbutt", {589, 502, 45, 22}, "&S", "times", 12},
        {"rotabutt", {658, 502, 45, 22}, "&R", "times", 12},
        {"calbutt", {727, 502, 45, 22}, "&C", "times", 12},
    };
    expectControls(w, controls);
    EXPECT_EQ(shell::widgets::textColour(w.infolabel), kNearBlack);
    EXPECT_TRUE(w.info->isEnabled());
    EXPECT_TRUE(w.info->hasFrame());
    EXPECT_EQ(w.info->palette().color(QPalette::Base), QColor(Qt::white));
    // Checked one by one, so that a failure names the button.
    for (QPushButton* b :
         {w.ExitButt, w.resetButt, w.probutt, w.personelbutt, w.songbutt, w.rotabutt, w.calbutt})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
    EXPECT_EQ(w.box->columnCount(), 1);
    EXPECT_FALSE(w.box->isHeaderHidden());
    EXPECT_EQ(w.box->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(w.box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The menu's three items, in the order the count tests index them: 0 increase, 1 decrease, 2
    // wipe.
    EXPECT_EQ(w.cm->rows(), QStringList({"1. increase count", "2. decrease count", "3. wipe count"}));

    // The slots: the title and comment of "Song 1" and "Song 11" stand one point higher.
    for (int i = 0; i < 20; ++i) {
        const int y = kRowTop[i];
        // Worked through: slot 0's title and comment stand at 43 against a row top of 44, and slot
        // 10's at 283 against 284; every other slot uses the row top as it is.
        const int ty = (i == 0 || i == 10) ? y - 1 : y;
        SCOPED_TRACE(i);
        const QString n = QString::number(i);
        const QString song = QStringLiteral("Song %1").arg(i + 1);
        const Qt::Alignment left = Qt::AlignLeft;
        // Each of the five controls is reached through the window's accessor and checked against
        // its name with the slot number, as sung_3 for slot 3; the columns stand at x 15, 62, 224,
        // 403 and 461.
        const std::vector<ExpectedControl> slot = {
            {{w.label(i), "label_" + n}, {15, y, 40, 20}, song, {}, 12, {}, left},
            {{w.titledisplay(i), "titledisplay_" + n}, {62, ty, 150, 20}, kEmptyTitle, {}, 12, {}, left},
            {{w.coments(i), "coments_" + n}, {224, ty, 150, 20}, kQ, {}, 12},
            {{w.keydisplay(i), "keydisplay_" + n}, {403, y, 30, 20}, kQ, {}, 14, {}, left},
            {{w.sung(i), "sung_" + n}, {461, y, 30, 20}, kQ, {}, 14, {}, left},
        };
        // Run on each control of the slot; labels must show plain text, so a title such as
        // "<b>Bold</b> & Bright" is shown as written.
        expectControls(w, slot, [](const QWidget& c) {
            if (const auto* l = qobject_cast<const QLabel*>(&c)) {
                EXPECT_EQ(l->textFormat(), Qt::PlainText);
            }
        });
        for (const QWidget* on : QWidgetList{w.label(i), w.titledisplay(i), w.keydisplay(i)})
            EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
        // Comments and counts start disabled while no song has been dropped on the slot.
        for (const QWidget* off : QWidgetList{w.coments(i), w.sung(i)})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_TRUE(w.titledisplay(i)->font().bold());
        EXPECT_EQ(shell::widgets::textColour(w.titledisplay(i)), QColor(Qt::black));
        for (QLabel* l : {w.label(i), w.keydisplay(i), w.sung(i)})
            EXPECT_EQ(shell::widgets::textColour(l), kNearBlack);
        EXPECT_EQ(w.coments(i)->palette().color(QPalette::Base), QColor(225, 225, 225));
        EXPECT_FALSE(w.coments(i)->hasFrame());
    }
}

TEST_F(MeetingWindowTest, ResizingMovesNoControl)
{
    meetings::meetingwindow& w = planner();
    w.resize(1100, 800);
    ASSERT_TRUE(laidOut(w));
    // Made larger, the window leaves the library list and the last button where they were.
    EXPECT_EQ(w.box->geometry(), QRect(520, 48, 252, 442));
    EXPECT_EQ(w.calbutt->geometry(), QRect(727, 502, 45, 22));
    // Made as small as its minimum allows, the window still keeps the last slot's title at its row
    // top of 499.
    w.resize(64, 64);
    ASSERT_TRUE(laidOut(w));
    EXPECT_LE(w.width(), 100);
    EXPECT_EQ(w.titledisplay(19)->geometry(), QRect(62, 499, 150, 20));
}

TEST_F(MeetingWindowTest, TabGoesFromTheInfoLineThroughTheEnabledCommentsAndTheList)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 0, 2);
    dragRow(w, 1, 12);
    click(w.info);
    ASSERT_EQ(QApplication::focusWidget(), w.info);
    // Only slots 2 and 12 hold songs, so only their comments take the focus, and the library list
    // comes between them rather than after both.
    const QWidget* expected[] = {w.coments(2), w.box, w.coments(12), w.info};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(MeetingWindowTest, ResetAsksAndEmptiesThePlanOnlyWhenConfirmed)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 5, 0);
    dragRow(w, 2, 13);
    w.coments(13)->setText(QStringLiteral("solo"));
    w.info->setText(QStringLiteral("Sunday 10am"));
    SongHasChanged = false;
    const QStringList rows = w.box->rows();

    // Answered Cancel: nothing changes.
    seams.confirmation->answer = false;
    // Pressed and released as two steps, so that after Cancel the button is seen not to stay down.
    QTest::mousePress(w.resetButt, Qt::LeftButton);
    QTest::mouseRelease(w.resetButt, Qt::LeftButton);
    EXPECT_EQ(seams.confirmation->questions, QStringList({"Reset this list?"}));
    // The key D and count 12 are song 2's own, taken from the library by the drag.
    EXPECT_EQ(slotTexts(w, 13), QStringList({"2...Blessed Be Your Name", "D", "solo", "12"}));
    EXPECT_EQ(w.info->text(), QStringLiteral("Sunday 10am"));
    EXPECT_FALSE(w.resetButt->isDown());

    // Answered "Do it!": every slot empty, the info line worded as Reset words it.
    seams.confirmation->answer = true;
    QTest::mousePress(w.resetButt, Qt::LeftButton);
    QTest::mouseRelease(w.resetButt, Qt::LeftButton);
    EXPECT_EQ(w.info->text(), QStringLiteral("Type meeting info here, time, date etc."));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(slotTexts(w, i), QStringList({kEmptyTitle, kQ, kQ, kQ})) << i;
    // The slots that held songs stay usable; the library, its flag and the list are left alone.
    EXPECT_TRUE(w.coments(13)->isEnabled());
    EXPECT_TRUE(w.sung(0)->isEnabled());
    EXPECT_FALSE(w.sung(1)->isEnabled());
    // Song 5's count in the library stays at 7 after Reset.
    EXPECT_EQ(lyrics(fSung, 5), QStringLiteral("7"));
    EXPECT_FALSE(SongHasChanged);
    EXPECT_EQ(w.box->rows(), rows);

    // A count that names no song opens no menu.
    click(w.sung(0));
    EXPECT_FALSE(w.cm->isVisible());
}

TEST_F(MeetingWindowTest, TheButtonsHideThePlannerAndShowTheirWindowKeepingThePlan)
{
    const std::pair<const char*, shell::WindowId> cases[] = {
        {"ExitButt", shell::WindowId::Welcome}, {"personelbutt", shell::WindowId::Members},
        {"songbutt", shell::WindowId::Songs},   {"rotabutt", shell::WindowId::Rota},
        {"calbutt", shell::WindowId::Calendar},
    };
    meetings::meetingwindow& w = planner();
    dragRow(w, 4, 6);
    // Each pass shows the planner again, clicks the button found by its object name, and hides the
    // window it opened before the next pass.
    for (const auto& [name, target] : cases) {
        w.show();
        click(w.control(QLatin1String(name)));
        EXPECT_FALSE(w.isVisible()) << name;
        EXPECT_TRUE(onShow(target)) << name;
        shell::navigation::hide(target);
    }
    w.show();
    // The plan survives five trips through the other windows: slot 6 still names song 4.
    EXPECT_EQ(w.titledisplay(6)->text(), QStringLiteral("4...Here I Am To Worship"));

    // Escape presses Exit, also from a comment field.
    planner();
    click(w.coments(6));
    // The Escape character, typed while comment 6 has the focus.
    type(w, QStringLiteral("\x1b"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(MeetingWindowTest, ProjectorHandsTheFilledSlotsToTheDesksMeetingList)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 7, 1);
    dragRow(w, 2, 3);
    dragRow(w, 9, 7);
    w.coments(3)->setText(QStringLiteral("key change"));
    click(w.probutt);
    ASSERT_TRUE(projector::Pjwindow::exists());
    projector::Pjwindow& desk = projector::Pjwindow::get();
    EXPECT_EQ(desk.ListBox1->heading(0), QStringLiteral("Selection"));
    // Only the filled slots 1, 3 and 7 go over, in slot order, each as index, "..." and title;
    // slot 3's comment does not go with its row.
    EXPECT_EQ(desk.ListBox1->rows(),
              QStringList({"7...<b>Bold</b> & Bright", "2...Blessed Be Your Name", "9...7 Days"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(desk.isVisible());

    // An empty plan empties the desk's list, whatever it held.
    planner();
    seams.confirmation->answer = true;
    QTest::mousePress(w.resetButt, Qt::LeftButton);
    click(w.probutt);
    // After Reset empties every slot, the desk's list loses the three rows it held rather than
    // keeping them.
    EXPECT_EQ(desk.ListBox1->rowCount(), 0);
    EXPECT_TRUE(desk.isVisible());
}

TEST_F(MeetingWindowTest, RowsDraggedBetweenThePlannerAndTheDeskNameTheirSongs)
{
    meetings::meetingwindow& w = planner();
    const auto planned = dragOf(w, 4);
    ASSERT_NE(planned, nullptr);
    projector::Pjwindow& desk = shown(projector::Pjwindow::get());
    ASSERT_TRUE(dragdrop::dropOnto(&desk, desk.ListBox1, *planned));
    // The row the desk takes carries the key as well: song 4's is E.
    EXPECT_EQ(desk.ListBox1->rows(), QStringList{QStringLiteral("4...Here I Am To Worship...E")});
    desk.ListBox1->setListIndex(0);
    // Selecting the row gives the desk song index 4, the number that leads the row.
    EXPECT_EQ(desk.songid, 4);

    // A row of the desk's library list fills a slot.
    const auto found = dragdrop::dragOf(desk.found, 6);
    ASSERT_NE(found, nullptr);
    planner();
    ASSERT_TRUE(dropOnto(w, w.titledisplay(2), *found));
    // Row 6 of the desk's library list fills slot 2 in the planner's own form, index then title.
    EXPECT_EQ(w.titledisplay(2)->text(), QStringLiteral("6...Dayspring"));
}

TEST_F(MeetingWindowTest, TheCloseBoxHidesThePlanAndWritesTheSongBackupOnlyWhileTheLibraryIsChanged)
{
    // The song backup file, looked for in the application folder.
    const QString backup = appPath(QStringLiteral("lybak6.svd"));
    meetings::meetingwindow& w = planner();
    dragRow(w, 3, 0);
    w.info->setText(QStringLiteral("Harvest, 10am"));
    const QStringList slot = slotTexts(w, 0);
    SongHasChanged = false;
    w.close();
    // Carries out any delete that closing posted, so that exists() then shows the window outlived
    // its close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(meetings::meetingwindow::exists());
    EXPECT_FALSE(w.isVisible());
    // No count changed, so closing writes no backup.
    EXPECT_FALSE(QFile::exists(backup));

    // Shown again, it holds the plan.
    meetings::meetingwindow& again = planner();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(slotTexts(again, 0), slot);
    EXPECT_EQ(again.info->text(), QStringLiteral("Harvest, 10am"));

    // A count changed here reaches the backup, and the song file still takes it at Quit.
    dragRow(again, 0, 0);
    click(again.sung(0));
    again.cm->actions()[0]->trigger();
    again.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_TRUE(SongHasChanged);
    // The library is emptied before the backup is loaded, so the title and the count of 5 can only
    // have come from the backup that closing wrote.
    testlib::setLibrary({});
    LoadLybak();
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(lyrics(fSung, 0), QStringLiteral("5"));
}
