#include "MembersTest.h"
#include "MenuBarCheck.h"
#include "StoreTest.h"

#include "platform/Errors.h"
#include "shell/DMDisplayWindow.h"
#include "store/MembersFile.h"

#include <QAction>
#include <QFile>

using namespace SVmodule;

namespace {

const MembersTest::Cards kFive = {
    {"Ann", "1 Road", "555 1", "Alto", "ann@example.org"},
    {"Bob", "2 Road", "555 2", "Bass", "bob@example.org"},
    {"Cy", "3 Road", "555 3", "Cello", "cy@example.org"},
    {"Di", "4 Road", "555 4", "Drums", "di@example.org"},
    {"Ed", "5 Road", "555 5", "Euphonium", "ed@example.org"},
};

class MembersMenuTest : public MembersTest
{
protected:
    MembersMenuTest() { testlib::setCards(kFive); }

    static void choose(const char* item) { team::personelwindow::get().chooseMenuItem(QLatin1String(item)); }
    // A backup file holding the cards, written as the program writes it.
    static void writeBackup(const Cards& cards)
    {
        const Cards shown = allCards();
        testlib::setCards(cards);
        TextHasChanged = false;
        BakupMembers();
        testlib::setCards(shown);
    }
    // What the person is told of a file of the application folder larger than the disk allows.
    QString tooLarge(const char* file) const
    {
        return QStringLiteral(
                   "The file \"%1\" could not be written: it would be larger than the disk allows.")
            .arg(appPath(QLatin1String(file)));
    }
};

} // namespace

TEST_F(MembersMenuTest, TheMenuBarWithItsItemsShortcutsAndCommands)
{
    const std::vector<MenuRow> rows = {
        {"&File", "filesavemain", "Save Main File", "Ctrl+S"},
        {"&File", "filesavebackup", "Save Backup File", "Ctrl+Shift+S"},
        {"&File", "UntitledMenu3", "", ""},
        {"&File", "fileloadbackup", "Load Backup File", "Ctrl+Shift+O"},
        {"&File", "UntitledMenu2", "", ""},
        {"&File", "FilePageSetup", "Page Setup", "Ctrl+Shift+P"},
        {"&File", "UntitledMenu1", "", ""},
        {"&Edit", "EditUndo", "Undo", "Ctrl+Z"},
        {"&Edit", "UntitledMenu0", "", ""},
        {"&Edit", "EditCut", "Cut", "Ctrl+X"},
        {"&Edit", "EditCopy", "Copy", "Ctrl+C"},
        {"&Edit", "EditPaste", "Paste", "Ctrl+V"},
        {"&Edit", "EditClear", "Clear", ""},
        {"&Edit", "EditSelectAll", "Select All", "Ctrl+A"},
        {"Members", "membersaddnew", "Add New Member", "Ctrl+N"},
        {"Members", "membersdelete", "Delete Visible Member", "Ctrl+D"},
        {"Print", "print1", "Print Visible Member", ""},
        {"Print", "PrintAll", "Print All Members", ""},
        {"Help", "svHelp", "Selvane Help", "Ctrl+H"},
    };
    team::personelwindow& m = members();
    expectMenuRows(m, rows);
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "browsing");
        if (editing)
            click(m.editbutt);
        // The fields' own edit commands are enabled as the field in front allows.
        expectCommandsOffered(m, rows, [](const QString& name) {
            return name.startsWith(QLatin1String("Edit")) && name != QLatin1String("EditSelectAll");
        });
    }
    EXPECT_TRUE(m.hasMenuHandler(QStringLiteral("printall"))); // names match whatever their case
}

TEST_F(MembersMenuTest, TheShortcutsReachTheCommandsFromTheCardFields)
{
    team::personelwindow& m = members();
    seams.confirmation->answer = false;
    QTest::keyClick(m.name, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(seams.confirmation->questions, QStringList({"Delete visible member?"}));
    QTest::keyClick(m.name, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(int(records), 5);
    EXPECT_EQ(QApplication::focusWidget(), m.name);
    QTest::keyClick(m.name, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(cardsInFile(QStringLiteral("members4.svd")).size(), 6u);
}

TEST_F(MembersMenuTest, SaveMainFileAndSaveBackupFile)
{
    team::personelwindow& m = members();
    TextHasChanged = true;
    choose("filesavemain");
    EXPECT_EQ(cardsInFile(QStringLiteral("members4.svd")), kFive);
    EXPECT_FALSE(TextHasChanged);

    TextHasChanged = true;
    choose("filesavebackup");
    EXPECT_EQ(cardsInFile(QStringLiteral("membak4.svd")), kFive);
    EXPECT_TRUE(TextHasChanged); // the members file itself is still to be written

    // With automatic backup off the command writes nothing.
    QFile::remove(appPath(QStringLiteral("membak4.svd")));
    click(m.bakbutt);
    choose("filesavebackup");
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("membak4.svd"))));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersMenuTest, ASaveThatFailsSaysSo)
{
    team::personelwindow& m = members();
    const std::pair<std::function<void()>, const char*> saves[] = {
        {[] { choose("filesavemain"); }, "members4.svd"},
        {[] { choose("filesavebackup"); }, "membak4.svd"},
        {[&m] { click(m.editbutt); }, "membak4.svd"}, // the automatic backup before the edit
        {[&m] {
             m.show();
             m.close(); // the close box, with the cards changed
         },
         "members4.svd"},
    };
    for (const auto& [save, file] : saves) {
        SCOPED_TRACE(file);
        seams.messages->shown.clear();
        TextHasChanged = true;
        {
            ScopedFileSizeLimit limit(12);
            save();
        }
        EXPECT_EQ(seams.messages->shown, QStringList({tooLarge(file)}));
        EXPECT_TRUE(TextHasChanged);
    }
    EXPECT_TRUE(m.isVisible()); // a close box whose save failed leaves the window on screen
}

// A backup that cannot be written is told. "Edit" and Add New Member then open the card all the
// same (the members file still holds the cards as they were); a deletion, whose way back the
// backup is, does not happen.
TEST_F(MembersMenuTest, AFailedAutomaticBackupIsToldAndOnlyTheDeletionStops)
{
    struct Case
    {
        const char* what;
        std::function<void(team::personelwindow&)> command;
        int cardsAfter;
        bool opened;
    };
    const Case cases[] = {
        {"Edit", [](team::personelwindow& m) { click(m.editbutt); }, 5, true},
        {"Add New Member", [](team::personelwindow&) { choose("membersaddnew"); }, 6, true},
        {"Delete Visible Member", [](team::personelwindow&) { choose("membersdelete"); }, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testlib::setCards(kFive);
        team::personelwindow& m = members();
        seams.messages->shown.clear();
        seams.confirmation->answer = true;
        // On screen the message is a box in front of the window: the window leaves the front while
        // the box is up, and comes back to it once the box is closed, after the command has
        // returned. That leaves the card as the command left it.
        seams.messages->onShow = messageBoxInFrontOf(m);
        {
            ScopedFileSizeLimit limit(12);
            c.command(m);
        }
        seams.messages->onShow = nullptr;
        shown(m);
        EXPECT_EQ(seams.messages->shown, QStringList({tooLarge("membak4.svd")}));
        EXPECT_EQ(int(records) + 1, c.cardsAfter);
        EXPECT_EQ(allCards().front(), kFive.front());
        EXPECT_EQ(m.confirmbutt->isEnabled(), c.opened);
        EXPECT_EQ(m.editbutt->isEnabled(), !c.opened);
        for (QLineEdit* f : {m.name, m.phone, m.email, m.role})
            EXPECT_EQ(f->isReadOnly(), !c.opened);
        EXPECT_EQ(m.address->isReadOnly(), !c.opened);
        if (c.opened) {
            EXPECT_EQ(QApplication::focusWidget(), m.name);
            QTest::keyClicks(m.name, QStringLiteral("x"));
            EXPECT_TRUE(personel(0, current).endsWith(QLatin1Char('x')));
            // Coming back from anywhere else still locks the card.
            shown(m);
            EXPECT_TRUE(m.name->isReadOnly());
            EXPECT_TRUE(m.editbutt->isEnabled());
            click(m.editbutt);
            click(m.confirmbutt);
        }
    }
}

TEST_F(MembersMenuTest, LoadBackupFileRebuildsTheListFromTheLoadedCards)
{
    writeBackup({{"Zed", "9 Road", "555 9", "Zither", "zed@example.org"}, {"Yo", "8 Road", "", "Yodel", ""}});
    team::personelwindow& m = members();
    m.member->setListIndex(4); // Ed, past the backup's last card
    ASSERT_EQ(current, 4);

    seams.confirmation->answer = false;
    choose("fileloadbackup");
    EXPECT_EQ(seams.confirmation->questions, QStringList({"Load the Backup file?"}));
    EXPECT_EQ(allCards(), kFive);
    EXPECT_EQ(m.member->rowCount(), 5);

    seams.confirmation->answer = true;
    choose("fileloadbackup");
    EXPECT_EQ(int(records), 1);
    EXPECT_EQ(m.member->rows(), QStringList({"0 Zed...Zither", "1 Yo...Yodel"}));
    EXPECT_EQ(m.member->listIndex(), 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(shownCard(m), QStringList({"Zed", "9 Road", "555 9", "Zither", "zed@example.org"}));
    EXPECT_TRUE(TextHasChanged);

    // Every row names a loaded card.
    m.member->setListIndex(1);
    EXPECT_EQ(m.name->text(), QStringLiteral("Yo"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersMenuTest, LoadBackupFileWithoutABackupChangesNothing)
{
    team::personelwindow& m = members();
    m.member->setListIndex(3);
    seams.confirmation->answer = true;
    choose("fileloadbackup");
    EXPECT_EQ(seams.messages->shown, QStringList({"Can't find a backup file!"}));
    EXPECT_EQ(allCards(), kFive);
    EXPECT_EQ(m.member->listIndex(), 0);
    EXPECT_EQ(m.name->text(), QStringLiteral("Ann"));
}

TEST_F(MembersMenuTest, DeleteVisibleMember)
{
    struct Case
    {
        const char* what;
        Cards cards;
        int shown;
        bool answer;
        Cards after;
        QStringList messages;
    };
    const Cards three = {{"Ann", "1", "11", "Alto", "a@x"},
                         {"Bob", "2", "22", "Bass", "b@x"},
                         {"Cy", "3", "33", "Cello", "c@x"}};
    const Case cases[] = {
        {"the first of three", three, 0, true, {three[1], three[2]}, {}},
        {"the last of three", three, 2, true, {three[0], three[1]}, {}},
        {"a middle card", three, 1, true, {three[0], three[2]}, {}},
        {"answered no", three, 1, false, three, {}},
        {"the only card",
         {three[0]},
         0,
         true,
         {three[0]},
         {"Can't delete the last card. Hit Edit and overwrite it."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages->shown.clear();
        QFile::remove(appPath(QStringLiteral("membak4.svd")));
        testlib::setCards(c.cards);
        team::personelwindow& m = members();
        m.member->setListIndex(c.shown);
        TextHasChanged = false;
        seams.confirmation->answer = c.answer;

        choose("membersdelete");

        EXPECT_EQ(seams.confirmation->questions.last(), QStringLiteral("Delete visible member?"));
        EXPECT_EQ(allCards(), c.after);
        EXPECT_EQ(seams.messages->shown, c.messages);
        const bool deleted = c.after.size() < c.cards.size();
        EXPECT_EQ(TextHasChanged, deleted);
        // The backup holds the cards as they were before the deletion, and only when one is made.
        EXPECT_EQ(QFile::exists(appPath(QStringLiteral("membak4.svd"))), deleted);
        if (deleted) {
            EXPECT_EQ(cardsInFile(QStringLiteral("membak4.svd")), c.cards);
            EXPECT_EQ(m.member->rowCount(), int(c.after.size()));
            EXPECT_EQ(m.member->listIndex(), 0);
            EXPECT_EQ(current, 0);
            EXPECT_EQ(shownCard(m), c.after[0]);
        }
    }
}

TEST_F(MembersMenuTest, DeleteWithAutomaticBackupOffWritesNoBackup)
{
    team::personelwindow& m = members();
    click(m.bakbutt);
    seams.confirmation->answer = true;
    choose("membersdelete");
    EXPECT_EQ(int(records), 3);
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("membak4.svd"))));
}

TEST_F(MembersMenuTest, AddNewMemberOpensAnEmptyCardForTyping)
{
    team::personelwindow& m = members();
    const QStringList rows = m.member->rows();
    choose("membersaddnew");

    EXPECT_EQ(int(records), 5);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(card(5), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(shownCard(m), QStringList({"", "", "", "", ""}));
    for (QLineEdit* f : {m.name, m.phone, m.email, m.role})
        EXPECT_FALSE(f->isReadOnly());
    EXPECT_FALSE(m.address->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), m.name);
    EXPECT_TRUE(m.confirmbutt->isEnabled() && m.confirmbutt->isDefault());
    EXPECT_FALSE(m.editbutt->isEnabled());
    EXPECT_TRUE(m.member->isEnabled() && m.Cancel->isEnabled() && m.bakbutt->isEnabled());
    EXPECT_EQ(m.member->rows(), rows);
    EXPECT_EQ(cardsInFile(QStringLiteral("membak4.svd")), kFive); // written before the card was added

    // Keys belong to the card being typed: the list is not searched.
    QTest::keyClicks(m.name, QStringLiteral("aaron"));
    QTest::mouseClick(m.role, Qt::LeftButton);
    QTest::keyClicks(m.role, QStringLiteral("Banjo"));
    EXPECT_EQ(m.member->rows(), rows);
    click(m.confirmbutt);
    EXPECT_FALSE(m.confirmbutt->isDefault());
    EXPECT_EQ(card(0), QStringList({"Aaron", "", "", "Banjo", ""}));
    EXPECT_EQ(m.member->rows().first(), QStringLiteral("0 Aaron...Banjo"));
    EXPECT_EQ(m.member->rowCount(), 6);
}

TEST_F(MembersMenuTest, TheCardOnShowIsAlwaysOneOfTheCards)
{
    // The selection is shared with the song window, which may leave a song's index in it.
    team::personelwindow& m = team::personelwindow::get();
    current = 99;
    m.display();
    EXPECT_EQ(current, 4);
    EXPECT_EQ(m.name->text(), QStringLiteral("Ed"));

    current = 99;
    shown(m); // the list has no rows yet to take a card from
    EXPECT_EQ(current, 4);
    EXPECT_EQ(m.name->text(), QStringLiteral("Ed"));
    EXPECT_EQ(m.member->listIndex(), 4);

    current = 99;
    seams.confirmation->answer = true;
    choose("membersdelete"); // the card on show, the last, goes
    EXPECT_EQ(allCards(), Cards(kFive.begin(), kFive.end() - 1));
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersMenuTest, PageSetupKeepsTheTextOnlyWhenConfirmed)
{
    settings = QStringLiteral("before");
    seams.printService->confirmPageSetup = false;
    choose("FilePageSetup");
    EXPECT_EQ(settings, QStringLiteral("before"));
    seams.printService->confirmPageSetup = true;
    choose("FilePageSetup");
    EXPECT_EQ(seams.printService->pageSetupStarts, QStringList({"before", "before"}));
    EXPECT_EQ(settings, seams.printService->pageSetupResult);
}

TEST_F(MembersMenuTest, HelpShowsTheHelpViewerModally)
{
    const auto real = shell::modalShow();
    QStringList shownModally;
    shell::modalShow() = [&](shell::SvWindow& w) { shownModally.append(w.objectName()); };
    choose("svHelp");
    shell::modalShow() = real;
    EXPECT_EQ(shownModally, QStringList({shell::DMDisplayWindow::get().objectName()}));
}
