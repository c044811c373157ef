/*
 * Drives the planner's count, info and comment fields with clicks, keys and events, as a person
 * would, then checks what each slot shows, what the library's sung field holds and whether
 * SongHasChanged was raised. Each test takes the planner, fills slots by dragging library rows
 * into them with dragRow, and then acts. chooseCount puts the count tests' click and menu choice
 * in one place, so each choice is made on the slot it names.
 */
#include "MeetingTestSupport.h"

#include "platform/Errors.h"
#include "shell/Controls.h"
#include "store/SVmodule.h"

#include <QAction>

using namespace SVmodule;

namespace {

class MeetingSlotsTest : public MeetingTest
{
protected:
    // Clicks the slot's count and chooses the menu's item, as a person does.
    static void chooseCount(meetings::meetingwindow& w, int slot, int item)
    {
        click(w.sung(slot));
        // ASSERT rather than EXPECT: when no menu opened, it returns from this helper before any
        // action is triggered.
        ASSERT_TRUE(w.cm->isVisible());
        // The window keeps the slot last clicked, and the slot clicked here must be the one asked
        // for.
        EXPECT_EQ(w.clicked, slot);
        w.cm->actions()[item]->trigger();
        // Hidden again so that the next click's visibility check sees a menu that the click itself
        // opened.
        w.cm->hide();
    }
};

} // namespace

TEST_F(MeetingSlotsTest, TheCountMenuChangesTheCountInTheSlotAndInTheLibrary)
{
    // Indexes into the menu's actions, in the order the menu lists them.
    enum Item { Increase, Decrease, Wipe };
    struct Case
    {
        const char* count; // as the library holds it
        Item item;
        const char* after;
    };
    // Worked through: "x" counts from 0, so Increase gives 1 and Decrease stays at 0; "12abc"
    // counts from 12; the largest int stays put; "99999999999999" reads as 2147483647, so Decrease
    // gives 2147483646.
    const Case cases[] = {
        {"4", Increase, "5"},
        {"0", Decrease, "0"},
        {"3", Decrease, "2"},
        {"7", Wipe, "0"},
        {"x", Increase, "1"},
        {"x", Decrease, "0"},
        {"12abc", Increase, "13"},
        {"2147483647", Increase, "2147483647"}, // never overflows
        {"99999999999999", Decrease, "2147483646"},
    };
    for (const Case& c : cases) {
        // Set before the row is dragged, so the slot shows this count.
        lyrics(fSung, 6) = QLatin1String(c.count);
        meetings::meetingwindow& w = planner();
        dragRow(w, 6, 9);
        // Cleared after the drag, so only the menu's choice can raise it.
        SongHasChanged = false;
        chooseCount(w, 9, c.item);
        EXPECT_EQ(w.sung(9)->text(), QLatin1String(c.after)) << c.count;
        EXPECT_EQ(lyrics(fSung, 6), QLatin1String(c.after)) << c.count;
        EXPECT_TRUE(SongHasChanged) << c.count;
    }
}

TEST_F(MeetingSlotsTest, EachSlotCountsFromWhatItShows)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 5, 2);
    dragRow(w, 5, 4);
    // Both slots show song 5's count of 7; two increases on slot 2 give 9 there and in the
    // library, while slot 4 still shows 7.
    chooseCount(w, 2, 0);
    chooseCount(w, 2, 0);
    EXPECT_EQ(w.sung(2)->text(), QStringLiteral("9"));
    EXPECT_EQ(w.sung(4)->text(), QStringLiteral("7"));
    EXPECT_EQ(lyrics(fSung, 5), QStringLiteral("9"));
    // Decrease on slot 4 counts from its own 7, not the library's 9, so 6 overwrites 9.
    chooseCount(w, 4, 1);
    EXPECT_EQ(lyrics(fSung, 5), QStringLiteral("6")); // the last one written
    EXPECT_EQ(w.clicked, 4);
}

TEST_F(MeetingSlotsTest, ACountOpensNoMenuUntilItsSlotHoldsASong)
{
    meetings::meetingwindow& w = planner();
    click(w.sung(0)); // disabled: the slot was never filled
    EXPECT_FALSE(w.cm->isVisible());
    EXPECT_EQ(w.clicked, 0);

    dragRow(w, 1, 3);
    // The slot is enabled by the drag, yet with its text cleared a click still opens nothing.
    w.sung(3)->clear();
    click(w.sung(3)); // an empty count
    EXPECT_FALSE(w.cm->isVisible());

    // A contextual click opens it as well.
    dragRow(w, 1, 3);
    QTest::mouseClick(w.sung(3), Qt::RightButton);
    EXPECT_TRUE(w.cm->isVisible());
    w.cm->hide();
}

TEST_F(MeetingSlotsTest, ACountOfASlotWhoseSongIsGoneChangesNothing)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 9, 0);
    dragRow(w, 1, 1);
    // Slot 0 still names song 9, which the shortened library no longer holds.
    testlib::setLibrary({library()[0], library()[1], library()[2]}); // song 9 is no more
    SongHasChanged = false;

    chooseCount(w, 0, 0);
    EXPECT_EQ(seams.messages->shown, QStringList({platform::kOutOfBoundsMessage}));
    EXPECT_EQ(w.sung(0)->text(), QStringLiteral("0"));
    EXPECT_FALSE(SongHasChanged);
    // Songs 0 to 2 keep the counts they had.
    for (int song = 0; song <= 2; ++song)
        EXPECT_EQ(lyrics(fSung, song), library()[size_t(song)].sung);

    // The slot of a song still there counts on.
    chooseCount(w, 1, 0);
    EXPECT_EQ(lyrics(fSung, 1), QStringLiteral("1"));
    EXPECT_TRUE(SongHasChanged);
}

TEST_F(MeetingSlotsTest, AShiftClickEmptiesTheInfoLineOrAComment)
{
    meetings::meetingwindow& w = planner();
    const QString prompt = w.info->text();
    click(w.info);
    EXPECT_EQ(w.info->text(), prompt); // a plain click places the insertion point
    EXPECT_EQ(QApplication::focusWidget(), w.info);
    // A shift-click empties the line and leaves it taking the keys typed next.
    shiftClick(w.info);
    EXPECT_EQ(w.info->text(), QString());
    type(w, QStringLiteral("Sunday"));
    EXPECT_EQ(w.info->text(), QStringLiteral("Sunday"));

    dragRow(w, 0, 8);
    shiftClick(w.coments(8));
    EXPECT_EQ(w.coments(8)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.coments(8));
    type(w, QStringLiteral("quiet"));
    EXPECT_EQ(w.coments(8)->text(), QStringLiteral("quiet"));
    EXPECT_EQ(w.info->text(), QStringLiteral("Sunday"));
}

TEST_F(MeetingSlotsTest, LeavingACommentGivesTheKeysBackToTheSearches)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 0, 1);
    click(w.coments(1));
    type(w, QStringLiteral("b"));
    EXPECT_EQ(w.coments(1)->text(), QStringLiteral("b"));
    // While the comment has the keys, the library list's heading is unchanged, so no search ran.
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Library"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.coments(1), &leave);
    EXPECT_TRUE(keysGoToTheSearches(w));
    type(w, QStringLiteral("b"));
    // The same key, now sent to the searches, narrows the list, and the comment keeps its one "b".
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Songs starting with: b"));
    EXPECT_EQ(w.coments(1)->text(), QStringLiteral("b"));
}

TEST_F(MeetingSlotsTest, ACommentTakesAHundredCharactersTyped)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 0, 0);
    shiftClick(w.coments(0));
    // 120 are typed; only the first 100 stay.
    type(w, QString(120, QLatin1Char('a')));
    EXPECT_EQ(w.coments(0)->text().size(), 100);
}
