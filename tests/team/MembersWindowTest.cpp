/*
 * Tests of the team members window, each driving it as a person would and checking what it shows
 * and stores. testlib::setCards seeds the card table and members() brings up the window built from
 * it. The tests then send clicks and key events and check several things: the list rows, the card
 * fields, the globals current and TextHasChanged, the files written, and the fake clock, random
 * and key-state seams. A row reads as the card's index, its name, "..." and the start of its role.
 * Order matters throughout: Edit must come before Edit Safe, and shown(m) stands for the window
 * coming back to the front.
 */
#include "MembersTest.h"
#include "TypedText.h"

#include "platformgui/Seams.h"
#include "shell/Controls.h"
#include "shell/DMDisplayWindow.h"
#include "shell/Widgets.h"

#include <QAction>
#include <QFrame>
#include <QMenuBar>

using namespace SVmodule;

namespace {

// Four cards whose names differ in letter case. Sorted by name, "ann Jones" comes before "Carl",
// so the name sort ignores case.
class MembersWindowTest : public MembersTest
{
protected:
    MembersWindowTest()
    {
        testlib::setCards({
            {"Pat Sample", "1 Road", "555 1", "Lead guitar", "pat@example.org"},
            {"ann Jones", "2 Road", "555 2", "Bass guitar and vocals", "ann@example.org"},
            {"Carl", "3 Road", "555 3", "drums", "carl@example.org"},
            {"Gus", "4 Road", "555 4", "guitar", "gus@example.org"},
        });
    }
};

} // namespace

// Checks the window as made: title, sizes, each control's geometry, caption and font, and the
// starting state of the fields and toggles.
TEST_F(MembersWindowTest, TheMembersWindowAsBuilt)
{
    team::personelwindow& m = members();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Selvane - Team Members"));
    EXPECT_EQ(m.centralWidget()->size(), QSize(792, 543));
    EXPECT_EQ(m.minimumSize(), QSize(64, 64));
    EXPECT_EQ(m.y(), 46);
    EXPECT_TRUE(m.acceptDrops());
    EXPECT_EQ(m.menuWidget()->objectName(), QStringLiteral("MembersMenu"));

    const std::vector<ExpectedControl> controls = {
        {"name", {22, 92, 300, 22}, {}, {}, 14},
        {"address", {22, 137, 300, 98}, {}, {}, 14},
        {"phone", {22, 258, 300, 22}, {}, {}, 14},
        {"email", {22, 303, 300, 22}, {}, {}, 14},
        {"role", {22, 347, 300, 22}, {}, {}, 14},
        {"label_1", {-8, 74, 60, 20}, "Name:", {}, 12},
        {"label_2", {4, 119, 60, 20}, "Address:", {}, 12},
        {"label_3", {-5, 239, 60, 20}, "Phone:", {}, 12},
        {"label_4", {11, 329, 175, 20}, "Role-Function-Instrument Played:", {}, 12},
        {"confirmbutt", {344, 194, 150, 40}, "Edit Safe"},
        {"editbutt", {345, 137, 150, 40}, "Edit"},
        {"Cancel", {344, 347, 150, 22}, "Close"},
        {"meetingbutt", {520, 502, 45, 22}, "&M", {}, 12},
        {"songbutt", {588, 502, 45, 22}, "&S", {}, 12},
        {"rotabutt", {656, 502, 45, 22}, "&R", {}, 12},
        {"Separator2", {22, 376, 300, 5}},
        {"label_6", {22, 381, 300, 20}, "About you... enter your details here.", {}, 12},
        {"myname", {22, 417, 300, 22}, {}, {}, 14},
        {"myrole", {22, 460, 300, 22}, {}, {}, 14},
        {"mychurch", {22, 502, 300, 22}, {}, {}, 14},
        {"label_7", {-27, 399, 80, 20}, "Name:", {}, 12},
        {"label_8", {-33, 443, 80, 20}, "Role:", {}, 12},
        {"label_9", {-1, 485, 90, 20}, "Church name:", {}, 12},
        {"label_10", {22, 8, 748, 59}, {}, {}, 32},
        {"bakbutt", {345, 258, 150, 22}, "Auto bakup ON", {}, 12},
        {"calbutt", {725, 502, 45, 22}, "&C", {}, 12},
        {"sortbutt", {345, 303, 150, 22}, "Sort by name", {}, 12},
        {"member", {520, 79, 252, 403}, {}, {}, 12},
        {"label_0", {-3, 284, 60, 20}, "E-mail:", {}, 12},
        {"StaticText1", {346, 387, 148, 137}, {}, {}, 12},
        {"StaticText2", {346, 94, 143, 26}},
    };
    expectControls(m, controls);
    // The numbered labels skip 5, so label(5) finds no control.
    EXPECT_EQ(m.label(5), nullptr);
    EXPECT_EQ(m.label(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(m.label(6)->font().underline());
    EXPECT_TRUE(m.label(10)->font().underline());
    EXPECT_EQ(m.label(10)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (const QLabel* text : {m.StaticText1, m.StaticText2}) {
        EXPECT_TRUE(text->font().italic());
        EXPECT_EQ(shell::widgets::textColour(text), QColor(0x02, 0xCB, 0xCB));
        EXPECT_EQ(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    // The list has one column, and only one row can be selected at a time.
    EXPECT_EQ(m.member->heading(0), QStringLiteral("Members"));
    EXPECT_EQ(m.member->selectionMode(), QAbstractItemView::SingleSelection);

    // Browse mode, and the two toggles as made: automatic backup on, sorted by name.
    for (QLineEdit* f : {m.name, m.phone, m.email, m.role})
        EXPECT_TRUE(f->isReadOnly()) << f->objectName().toStdString();
    EXPECT_TRUE(m.address->isReadOnly());
    for (QLineEdit* f : {m.myname, m.myrole, m.mychurch})
        EXPECT_FALSE(f->isReadOnly());
    EXPECT_FALSE(m.confirmbutt->isEnabled());
    EXPECT_TRUE(m.editbutt->isEnabled());
    EXPECT_FALSE(m.bakbutt->isCheckable()); // a click switches its value, it never stays down
    // The value is false while the caption reads ON; the toggle test below shows that this first
    // state is the one in which Edit writes the backup.
    EXPECT_FALSE(m.bakbuttValue());
    EXPECT_TRUE(m.sortbutt->isCheckable());
    EXPECT_FALSE(m.sortbutt->isChecked());
}

// Activation rebuilds the list and resets the shown card to the first row, whatever another window
// left in current.
TEST_F(MembersWindowTest, ActivationListsEveryCardSortedByNameAndShowsTheFirst)
{
    // The profile's third field is the church name; it ends up as the heading text of label_10.
    store::userprofile::setProfile({{}, {}, QStringLiteral("Example Chapel")});
    team::personelwindow& m = members(); // the first activation finds no row to take a card from
    current = 3;                         // left by another window
    TextHasChanged = false;
    shown(m); // back from that window

    // The role is cut to its start in the row ("Bass guitar and vocals" shows as "Bass guitar
    // and"). Each row's number is the card's index after sorting.
    EXPECT_EQ(m.member->rows(), QStringList({"0 ann Jones...Bass guitar and", "1 Carl...drums",
                                             "2 Gus...guitar", "3 Pat Sample...Lead guitar"}));
    EXPECT_EQ(m.member->listIndex(), 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(shownCard(m),
              QStringList({"ann Jones", "2 Road", "555 2", "Bass guitar and vocals", "ann@example.org"}));
    // Activation sets TextHasChanged even though nothing was typed, so a later close writes the
    // members file.
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(m.label(10)->text(), QStringLiteral("Example Chapel"));
    EXPECT_EQ(m.focusWidget(), m.name);
}

// A click on a row makes that row the current card and fills every field from it.
TEST_F(MembersWindowTest, ChoosingARowShowsItsCard)
{
    team::personelwindow& m = members();
    clickRow(m.member, 2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(shownCard(m), QStringList({"Gus", "4 Road", "555 4", "guitar", "gus@example.org"}));
}

// The role sort must carry each card's address, phone and e-mail along, not just its name and
// role.
TEST_F(MembersWindowTest, TheCardsSortByNameOrByRoleWithTheirWholeCards)
{
    testlib::setCards({
        {"bob", "a1", "p1", "Singer", "e1"},
        {"Bob", "a2", "p2", "", "e2"},
        {"ann", "a3", "p3", "bass", "e3"},
        {"BOB", "a4", "p4", "Alto", "e4"},
    });
    team::personelwindow& m = members();
    // The name sort ignores case: ann comes before every Bob, whatever their case.
    EXPECT_EQ(allCards(), Cards({{"ann", "a3", "p3", "bass", "e3"},
                                 {"Bob", "a2", "p2", "", "e2"},
                                 {"bob", "a1", "p1", "Singer", "e1"},
                                 {"BOB", "a4", "p4", "Alto", "e4"}}));

    // The caption names the order the list is in now. The role sort puts the empty role first,
    // then Alto, bass, Singer with case ignored.
    click(m.sortbutt);
    EXPECT_EQ(m.sortbutt->text(), QStringLiteral("Sort by instrument"));
    EXPECT_EQ(m.member->rows(), QStringList({"0 Bob...", "1 BOB...Alto", "2 ann...bass", "3 bob...Singer"}));
    EXPECT_EQ(card(3), QStringList({"bob", "a1", "p1", "Singer", "e1"}));

    // A second click turns the sort back to name order. The caption now reads "Sort by Name",
    // unlike the "Sort by name" the button is made with.
    click(m.sortbutt);
    EXPECT_EQ(m.sortbutt->text(), QStringLiteral("Sort by Name"));
    EXPECT_EQ(m.member->rows().first(), QStringLiteral("0 ann...bass"));
}

// The sort order follows the button's state however it changes, not only a click: Space on the
// button, a screen reader's Toggle, and the program setting it.
TEST_F(MembersWindowTest, TheSortOrderFollowsTheButtonHoweverItIsToggled)
{
    // Destroying the window each time makes every way of toggling start from a freshly made window
    // in name order.
    for (const auto& [way, toggle] : waysToToggle()) {
        SCOPED_TRACE(way);
        shell::WindowAccessor<team::personelwindow>::destroy();
        testlib::setCards({{"Ann", "", "", "Tenor", ""}, {"Bob", "", "", "Alto", ""}});
        team::personelwindow& m = members();
        ASSERT_EQ(m.member->rows(), QStringList({"0 Ann...Tenor", "1 Bob...Alto"}));
        // Focus on the button lets a Space press reach it for the way that toggles by keyboard.
        m.sortbutt->setFocus();
        toggle(m.sortbutt);
        EXPECT_TRUE(m.sortbutt->isChecked());
        EXPECT_EQ(m.sortbutt->text(), QStringLiteral("Sort by instrument"));
        EXPECT_EQ(m.member->rows(), QStringList({"0 Bob...Alto", "1 Ann...Tenor"}));
        toggle(m.sortbutt);
        EXPECT_FALSE(m.sortbutt->isChecked());
        EXPECT_EQ(m.sortbutt->text(), QStringLiteral("Sort by Name"));
        EXPECT_EQ(m.member->rows(), QStringList({"0 Ann...Tenor", "1 Bob...Alto"}));
    }
}

// A key typed while no card is edited narrows the list to roles beginning with that letter, with
// case ignored. Digits and "@" and "{" leave the list as it was, and Return changes nothing.
TEST_F(MembersWindowTest, TypedKeysSearchTheListByRole)
{
    testlib::setCards({
        {"Ann", "", "", "guitar", ""},
        {"Bob", "", "", "Drums", ""},
        {"Cy", "", "", "Grand piano and organ", ""},
        {"Di", "", "", "[odd]", ""},
        {"Ed", "", "", "", ""},
    });
    team::personelwindow& m = members();
    const QStringList full = m.member->rows();
    ASSERT_EQ(full.size(), 5);
    struct Case
    {
        QString key;
        QStringList rows; // empty with `same`: the list is left as it was
        bool same = false;
    };
    const Case cases[] = {
        {"g", {"0 Ann...guitar", "2 Cy...Grand "}},
        {"G", {"0 Ann...guitar", "2 Cy...Grand "}},
        {"x", {}},
        {"[", {"3 Di...[odd]"}},
        {" ", {"0 Ann...guitar", "1 Bob...Drums", "2 Cy...Grand ", "3 Di...[odd]", "4 Ed..."}},
        {"1", {}, true},
        {"@", {}, true},
        {"{", {}, true},
        {"\u00e9", {}}, // a letter like any other: no role begins with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // The list and current are reset before each key so the cases do not build on each other.
        m.member->setRows(full);
        current = 1;
        // The card field is read-only: the key goes on to the window.
        QTest::sendKeyEvent(QTest::Click, m.name, Qt::Key(c.key[0].toUpper().unicode()), c.key,
                            Qt::NoModifier);
        EXPECT_EQ(m.member->rows(), c.same ? full : c.rows);
        // A search clears the selection but leaves current and the shown card alone.
        EXPECT_EQ(m.member->listIndex(), -1);
        EXPECT_EQ(current, 1);
        EXPECT_EQ(m.name->text(), QStringLiteral("Ann"));
    }
    m.member->setRows(full);
    QTest::keyClick(m.name, Qt::Key_Return);
    EXPECT_EQ(m.member->rows(), full);

    // A search's first row names the card the next activation starts from.
    QTest::keyClicks(m.name, QStringLiteral("d"));
    shown(m);
    EXPECT_EQ(m.member->rowCount(), 5);
    EXPECT_EQ(m.member->listIndex(), 1);
    EXPECT_EQ(m.name->text(), QStringLiteral("Bob"));
}

// Small letters typed each within about a second of the one before narrow the list to the roles
// beginning with all of them; a pause, a capital or the space bar starts afresh. The list clicked
// into passes the letters on as well.
TEST_F(MembersWindowTest, LettersTypedTogetherNarrowTheRoles)
{
    testlib::setCards({
        {"Ann", "", "", "Guitar", ""},
        {"Bob", "", "", "Grand piano", ""},
        {"Cy", "", "", "guiro", ""},
        {"Di", "", "", "Drums", ""},
        {"Ed", "", "", "Gospel choir", ""},
    });
    team::personelwindow& m = members();
    ASSERT_GT(m.member->rowCount(), 0);
    // Clicking a row gives the list focus, so the keys below go to the list itself.
    clickRow(m.member, 3);
    struct Key
    {
        char key;
        int afterMs; // since the key before
        QStringList rows;
    };
    const Key keys[] = {
        {'g', 5000, {"0 Ann...Guitar", "1 Bob...Grand ", "2 Cy...guiro", "4 Ed...Gospel"}},
        {'u', 300, {"0 Ann...Guitar", "2 Cy...guiro"}},
        {'i', 900, {"0 Ann...Guitar", "2 Cy...guiro"}},
        {'t', 400, {"0 Ann...Guitar"}},
        {'d', 1500, {"3 Di...Drums"}}, // after a pause
        {'G', 100, {"0 Ann...Guitar", "1 Bob...Grand ", "2 Cy...guiro", "4 Ed...Gospel"}},
        {'o', 100, {}}, // after a capital: no role begins with "o"
        {' ', 100, {"0 Ann...Guitar", "1 Bob...Grand ", "2 Cy...guiro", "3 Di...Drums", "4 Ed...Gospel"}},
        {'g', 100, {"0 Ann...Guitar", "1 Bob...Grand ", "2 Cy...guiro", "4 Ed...Gospel"}},
        {'r', 100, {"1 Bob...Grand "}},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(1, k.key));
        seams.clock->msecs += k.afterMs;
        const QString text(QLatin1Char(k.key));
        QTest::sendKeyEvent(QTest::Click, m.member, Qt::Key(text.toUpper()[0].unicode()), text,
                            Qt::NoModifier);
        EXPECT_EQ(m.member->rows(), k.rows);
    }
}

// While a card is being edited, typed letters do not search the list and F1 opens no help window.
TEST_F(MembersWindowTest, WhileACardIsEditedKeysSearchNothingAndHelpStaysShut)
{
    team::personelwindow& m = members();
    const QStringList full = m.member->rows();
    // The key-state seam reports Help as held down, so the window's help check would fire if
    // editing did not block it.
    seams.keyState->down.insert(platform::mackey::Help);
    click(m.editbutt);
    QTest::keyClick(&m, Qt::Key_G);
    QTest::keyClick(&m, Qt::Key_F1);
    EXPECT_EQ(m.member->rows(), full);
    EXPECT_FALSE(shell::DMDisplayWindow::exists());

    click(m.confirmbutt);
    // Once Edit Safe is pressed, F1 opens the display window, shown but not modal.
    QTest::keyClick(m.name, Qt::Key_F1);
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
}

TEST_F(MembersWindowTest, TheButtonsLeadToTheOtherWindowsAndEscapePressesClose)
{
    const std::pair<const char*, shell::WindowId> cases[] = {
        {"Cancel", shell::WindowId::Welcome},   {"meetingbutt", shell::WindowId::Meetings},
        {"songbutt", shell::WindowId::Songs},   {"rotabutt", shell::WindowId::Rota},
        {"calbutt", shell::WindowId::Calendar},
    };
    // Each button hides the members window and shows its target. The target is then hidden so the
    // next members() call starts from a clean screen.
    for (const auto& [button, target] : cases) {
        SCOPED_TRACE(button);
        team::personelwindow& m = members();
        click(m.control<QPushButton>(QLatin1String(button)));
        EXPECT_FALSE(m.isVisible());
        EXPECT_TRUE(onShow(target));
        shell::navigation::window(target)->hide();
    }

    team::personelwindow& m = members();
    // In browse mode Escape acts as Close and goes to the welcome window.
    QTest::keyClick(m.name, Qt::Key_Escape);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));

    shell::navigation::window(shell::WindowId::Welcome)->hide();
    // The same window comes back; while a card is edited, Escape neither closes it nor shows the
    // welcome window.
    members();
    click(m.editbutt);
    QTest::keyClick(m.name, Qt::Key_Escape);
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(onShow(shell::WindowId::Welcome));
}

// Edit opens the card fields and disables every control that could move to another card or window,
// until Edit Safe is pressed.
TEST_F(MembersWindowTest, EditLocksTheListAndButtonsUntilEditSafe)
{
    team::personelwindow& m = members();
    const std::vector<QWidget*> locked = {m.member,   m.Cancel,  m.meetingbutt, m.songbutt,
                                          m.rotabutt, m.calbutt, m.bakbutt,     m.sortbutt};
    click(m.editbutt);
    for (QLineEdit* f : {m.name, m.phone, m.email, m.role})
        EXPECT_FALSE(f->isReadOnly());
    EXPECT_FALSE(m.address->isReadOnly());
    EXPECT_FALSE(m.editbutt->isEnabled());
    EXPECT_TRUE(m.confirmbutt->isEnabled());
    for (QWidget* w : locked)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), m.name);

    // Coming to the front while editing locks the card again but leaves the rest locked.
    shown(m);
    EXPECT_TRUE(m.name->isReadOnly());
    EXPECT_TRUE(m.editbutt->isEnabled());
    EXPECT_FALSE(m.confirmbutt->isEnabled());
    for (QWidget* w : locked)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    click(m.editbutt);
    click(m.confirmbutt);
    for (QWidget* w : locked)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(m.name->isReadOnly());
}

// Typing goes straight into the card table before Edit Safe. Leaving a field capitalises each
// word, so "aaron" is kept as "Aaron".
TEST_F(MembersWindowTest, AnEditedCardIsStoredAsTypedAndSortedByEditSafe)
{
    team::personelwindow& m = members(); // ann Jones, Carl, Gus, Pat Sample
    m.member->setListIndex(2);           // Gus
    click(m.editbutt);
    // Each field clicked into and typed over, as a person would.
    for (const auto& [field, text] : {std::pair<QLineEdit*, QString>{m.name, "aaron"},
                                      {m.phone, "0123"},
                                      {m.email, "a@b.c"},
                                      {m.role, "Keys"}}) {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // A line break typed in the address is stored as "\r".
    QTest::mouseClick(m.address->viewport(), Qt::LeftButton);
    m.address->selectAll();
    QTest::keyClicks(m.address, QStringLiteral("5 Lane"));
    QTest::keyClick(m.address, Qt::Key_Return);
    QTest::keyClicks(m.address, QStringLiteral("town"));
    // "town" is still in small letters because the address has not been left yet.
    EXPECT_EQ(card(2), QStringList({"Aaron", "5 Lane\rtown", "0123", "Keys", "a@b.c"}));

    TextHasChanged = false;
    // Edit Safe leaves the address, so "town" becomes "Town". It re-sorts the cards, putting Aaron
    // at index 0, and keeps that card current and selected.
    click(m.confirmbutt);
    EXPECT_TRUE(TextHasChanged);
    // The address was left (title case); the edited card now sorts first, and stays on show.
    EXPECT_EQ(card(0), QStringList({"Aaron", "5 Lane\rTown", "0123", "Keys", "a@b.c"}));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(m.name->text(), QStringLiteral("Aaron"));
    EXPECT_EQ(m.member->listIndex(), 0);
}

// A typed key marks the cards as changed again after a save. The close box then writes them, even
// in the middle of an edit.
TEST_F(MembersWindowTest, TypingIntoACardReachesTheMembersFileEvenAfterASave)
{
    team::personelwindow& m = members();
    clickRow(m.member, 0);
    // The save clears TextHasChanged, which is what the next check relies on.
    m.chooseMenuItem(QStringLiteral("filesavemain"));
    EXPECT_FALSE(TextHasChanged);
    click(m.editbutt);
    QTest::keyClicks(m.phone, QStringLiteral("9"));
    EXPECT_TRUE(TextHasChanged);
    m.close(); // the close box, while still editing
    EXPECT_FALSE(m.isVisible());
    // The "9" was typed after the existing "555 2" with nothing selected, so the stored phone is
    // "555 29".
    EXPECT_EQ(cardsInFile(QStringLiteral("members4.svd"))[0][2], QStringLiteral("555 29"));
    EXPECT_FALSE(TextHasChanged);
}

// The first close writes all four cards, because activation marked them changed.
TEST_F(MembersWindowTest, TheCloseBoxWritesTheMembersFileOnlyWhenTheCardsChanged)
{
    team::personelwindow& m = members();
    m.close();
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(team::personelwindow::exists()); // hidden, with what its controls hold
    EXPECT_EQ(cardsInFile(QStringLiteral("members4.svd")).size(), 4u);

    // With the file deleted, a close with no change since the last write leaves it absent, which
    // shows that nothing was written.
    QFile::remove(appPath(QStringLiteral("members4.svd")));
    m.show();
    m.close();
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("members4.svd"))));
}

// A card with no fields still gets its own row, holding only its index and "...".
TEST_F(MembersWindowTest, OneRowPerCardEvenForAnEmptyCard)
{
    testlib::setCards({{}});
    team::personelwindow& m = members();
    EXPECT_EQ(m.member->rows(), QStringList({"0 ..."}));
}

// The first step checks the toggle as made; each later step clicks it once. After two clicks the
// caption reads "On" rather than "ON".
TEST_F(MembersWindowTest, TheAutomaticBackupToggleDecidesWhetherEditWritesTheBackup)
{
    team::personelwindow& m = members();
    const Cards before = allCards();
    const std::pair<QString, bool> steps[] = {
        {"Auto bakup ON", true},
        {"Auto bakup OFF", false},
        {"Auto bakup On", true},
    };
    bool first = true;
    for (const auto& [caption, writes] : steps) {
        SCOPED_TRACE(caption.toStdString());
        if (!first)
            click(m.bakbutt);
        first = false;
        EXPECT_EQ(m.bakbutt->text(), caption);
        EXPECT_EQ(store::storeHooks().membersAutoBackupOff(), !writes); // as the backup writer asks
        // The backup is deleted first, so its existence afterwards shows that this Edit wrote it,
        // holding the cards as they were before the edit.
        QFile::remove(appPath(QStringLiteral("membak4.svd")));
        click(m.editbutt);
        EXPECT_EQ(QFile::exists(appPath(QStringLiteral("membak4.svd"))), writes);
        if (writes) {
            EXPECT_EQ(cardsInFile(QStringLiteral("membak4.svd")), before);
        }
        click(m.confirmbutt);
    }
}

// stripcr(i) puts card i's address into temp(0), with each "\r" turned into a space; a "\n" stays
// as it is.
TEST_F(MembersWindowTest, TheOneLineAddressJoinsItsLinesWithBlanks)
{
    testlib::setCards({{"A", "1 Road\rTown\rCounty"}, {"B", "No breaks"}, {"C", "Line\nfeed\rkept"}});
    // get() builds the window without activating it, which is enough for stripcr.
    team::personelwindow& m = team::personelwindow::get();
    const QString expected[] = {"1 Road Town County", "No breaks", "Line\nfeed kept"};
    for (int i = 0; i < 3; ++i) {
        m.stripcr(i);
        EXPECT_EQ(temp(0), expected[i]);
    }
}

// Each activation asks the random seam for an index from 0 to 6 and shows that verse.
TEST_F(MembersWindowTest, EachActivationShowsAVersePickedAtRandom)
{
    // redim(6) makes room for indices 0 to 6, which the loop fills.
    SVmodule::scripture.redim(6);
    for (int i = 0; i <= 6; ++i)
        SVmodule::scripture(i) = QStringLiteral("Verse %1").arg(i);
    seams.random->values = {3, 6};
    team::personelwindow& m = team::personelwindow::get();
    shown(m);
    EXPECT_EQ(m.StaticText1->text(), QStringLiteral("Verse 3"));
    shown(m);
    EXPECT_EQ(m.StaticText1->text(), QStringLiteral("Verse 6"));
    EXPECT_EQ(seams.random->ranges, (std::vector<std::pair<int, int>>{{0, 6}, {0, 6}}));
}

TEST_F(MembersWindowTest, CloseGoesBackToTheWelcomeWindow)
{
    team::personelwindow& m = team::personelwindow::get();
    m.show();
    click(m.Cancel);
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

// Letters of every language narrow the roles as "a" to "z" do: typed together, letter case ignored,
// accents kept; also a letter made with a dead key (´ then e), with the keyboard at a card field that
// cannot be edited then (where the window puts it) or at the list clicked into.
TEST_F(MembersWindowTest, LettersOfEveryLanguageNarrowTheRoles)
{
    testlib::setCards({
        {"Ann", "", "", "\u00c9l\u00e8ve", ""}, // Élève
        {"Bob", "", "", "Elektrische Gitarre", ""},
        {"Cy", "", "", "\u00d1andut\u00ed", ""},                          // Ñandutí
        {"Di", "", "", "\u03c8\u03ac\u03bb\u03c4\u03b7\u03c2", ""},       // ψάλτης
        {"Ed", "", "", "\u0421\u043a\u0440\u0438\u043f\u043a\u0430", ""}, // Скрипка
        {"Flo", "", "", "\u00d6rgel", ""},                                // Örgel
    });
    team::personelwindow& m = members();
    const QString ann = QStringLiteral("0 Ann...\u00c9l\u00e8ve");
    struct Key
    {
        QString typed;
        int afterMs; // since the key before
        QStringList rows;
    };
    const Key keys[] = {
        {"\u00e9", 5000, {ann}},
        {"l", 300, {ann}},
        {"e", 1500, {"1 Bob...Elektr"}}, // "e" is not "é"
        {"\u00c9", 100, {ann}},          // a capital searches by itself
        {"\u00f1", 100, {"2 Cy...\u00d1andut"}},
        {"\u03c8", 1500, {"3 Di...\u03c8\u03ac\u03bb\u03c4\u03b7\u03c2"}},
        {"\u03b1", 100, {}}, // "ψα" is not "ψά"
        {"\u03c8", 1500, {"3 Di...\u03c8\u03ac\u03bb\u03c4\u03b7\u03c2"}},
        {"\u03ac", 100, {"3 Di...\u03c8\u03ac\u03bb\u03c4\u03b7\u03c2"}},
        {"\u0441", 1500, {"4 Ed...\u0421\u043a\u0440\u0438\u043f\u043a"}},
        {"\u043a", 100, {"4 Ed...\u0421\u043a\u0440\u0438\u043f\u043a"}},
        {"\u00f6", 1500, {"5 Flo...\u00d6rgel"}},
    };
    // Keys reach the search only because the focused name field is read-only, so the window takes
    // the key.
    ASSERT_EQ(QApplication::focusWidget(), m.name);
    ASSERT_TRUE(m.name->isReadOnly());
    for (const Key& k : keys) {
        SCOPED_TRACE(k.typed.toStdString());
        seams.clock->msecs += k.afterMs;
        testlib::typeKeys(m, k.typed);
        EXPECT_EQ(m.member->rows(), k.rows);
    }

    // A letter made with a dead key is joined with the next plain letter in the same way. This
    // holds with the keyboard at the read-only name field and at the list, and the shown card
    // stays Ann's.
    for (QWidget* keyboard : std::initializer_list<QWidget*>{m.name, m.member}) {
        SCOPED_TRACE(keyboard->objectName().toStdString());
        keyboard->setFocus();
        // The 5000 ms pause keeps each pass from joining letters left by the one before.
        seams.clock->msecs += 5000;
        testlib::typeComposed(m, QStringLiteral("\u00e9"), QStringLiteral("e"));
        testlib::typeKeys(m, QStringLiteral("l"));
        EXPECT_EQ(m.member->rows(), QStringList({ann}));
        EXPECT_EQ(m.name->text(), QStringLiteral("Ann"));
    }
}
