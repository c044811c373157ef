/*
 * Tests the member card window: the address length limits, dropping files onto the address, title
 * case when leaving fields, the beeps that guard an empty name or role, shift-click clearing, and
 * where Select All goes. The fixture seeds two cards. members() opens the window browsing and
 * editing() clicks Edit. Results compare what the widgets show with card(i) in the store, because
 * while browsing several actions change only the screen. Drops are faked by sending enter and drop
 * events straight to the address viewport. Beeps and messages are read from the recording seams.
 */
#include "MembersTest.h"

#include "platform/Files.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

using namespace SVmodule;

namespace {

// Fixture over MembersTest; Ann is card 0 and Bob card 1.
class MemberCardTest : public MembersTest
{
protected:
    MemberCardTest()
    {
        testlib::setCards({
            {"Ann", "1 Road", "555 1", "Alto", "ann@example.org"},
            {"Bob", "2 Road", "555 2", "Bass", "bob@example.org"},
        });
    }

    static QPlainTextEdit* address()
    {
        // Looked up in the current window instance, so each call sees the window as it is now.
        return team::personelwindow::get().control<QPlainTextEdit>(QStringLiteral("address"));
    }

    // Drags the files over the address field and lets go, as a person would. Returns whether the
    // field took the drag.
    static bool dropOnAddress(const QStringList& paths)
    {
        // Both events point at this stack object. That is enough because sendEvent delivers each
        // one synchronously.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        // The events go to the viewport, the widget of a QPlainTextEdit that receives drag and
        // drop.
        QWidget* target = address()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Only the enter event's acceptance is reported. A refused drag is one whose enter was
        // ignored.
        return enter.isAccepted();
    }

    // The window on show with card 0 open for editing.
    static team::personelwindow& editing()
    {
        team::personelwindow& m = members();
        // Unlocks the card on show, which is card 0 after the fixture.
        click(m.editbutt);
        return m;
    }
};

} // namespace

TEST_F(MemberCardTest, TheAddressFieldLimitsTypingAndPastingTo255)
{
    shell::LimitedPlainTextEdit* address = editing().address;
    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    // 250 letters plus nine typed make 259. Only "bcdef" fit to reach 255, so the text ends with
    // the last a followed by them.
    QTest::keyClicks(address, QStringLiteral("bcdefghij"));
    EXPECT_EQ(address->toPlainText().size(), 255);
    EXPECT_TRUE(address->toPlainText().endsWith(QStringLiteral("abcdef")));

    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    // A paste is cut the same way: 250 plus "01234" makes 255, and the rest of the clipboard is
    // dropped.
    address->paste();
    EXPECT_EQ(address->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("01234"));

    address->setPlainText(QString(300, QLatin1Char('a'))); // set by the program: never cut
    EXPECT_EQ(address->toPlainText().size(), 300);
}

// 300 accented letters pasted into the address keep the 127 that fit in its file's 255 bytes, and
// the members file keeps exactly what the field shows.
TEST_F(MemberCardTest, APastedAddressKeepsWhatFitsAndTheMembersFileKeepsIt)
{
    team::personelwindow& m = editing();
    // Selecting first makes the paste replace the address instead of adding to it.
    m.address->selectAll();
    QApplication::clipboard()->setText(QString(300, QChar(u'\u00e9')));
    m.address->paste();
    // 127 letters of two bytes make 254 bytes; a 128th would make 256, over 255.
    EXPECT_EQ(m.address->toPlainText(), QString(127, QChar(u'\u00e9')));
    click(m.confirmbutt);
    m.chooseMenuItem(QStringLiteral("filesavemain"));
    const Cards saved = cardsInFile(QStringLiteral("members4.svd"));
    // The saved card is found by name, so no order of cards in the file is assumed.
    const auto it = std::find_if(saved.begin(), saved.end(),
                                 [&](const QStringList& c) { return c[0] == m.name->text(); });
    ASSERT_NE(it, saved.end());
    // fromWidget turns the field text into the stored form, so the file must hold exactly the
    // shown text in that form.
    EXPECT_EQ((*it)[1], platform::textcodec::fromWidget(m.address->toPlainText()));
}

TEST_F(MemberCardTest, ADroppedTextFileIsAppendedToTheAddress)
{
    // CRLF and LF line ends, and a Mac Roman byte (0x8E: e acute) from an old Mac file.
    writeFile(QStringLiteral("home.nfo"), QByteArray("12 High Street\r\nLeeds\nCaf\x8E Row"));
    // The old text already ends in a newline, so the dropped lines follow on a line of their own.
    address()->setPlainText(QStringLiteral("Flat 2\n"));
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("home.nfo"))}));
    // CRLF and LF both come out as "\n", the old byte as é, and one newline is added after the
    // dropped text.
    EXPECT_EQ(address()->toPlainText(), QStringLiteral("Flat 2\n12 High Street\nLeeds\nCaf\u00e9 Row\n"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MemberCardTest, ADroppedAddressIsStoredOnlyWhileTheCardIsEdited)
{
    writeFile(QStringLiteral("home.nfo"), QByteArray("Leeds"));
    // While browsing, the drop still changes the field: "Leeds" follows "1 Road" directly, since
    // that address has no newline of its own. The card stays as it was.
    team::personelwindow& m = members();
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("home.nfo"))}));
    EXPECT_EQ(m.address->toPlainText(), QStringLiteral("1 RoadLeeds\n"));
    EXPECT_EQ(card(0)[1], QStringLiteral("1 Road"));

    // Moving to another card and back reloads card 0 from the store, dropping the browsed change.
    m.member->setListIndex(1); // the card chosen again shows its own address
    m.member->setListIndex(0);
    click(m.editbutt);
    EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("home.nfo"))}));
    // While editing, the drop reaches the card, where the field's "\n" is stored as "\r".
    EXPECT_EQ(card(0)[1], QStringLiteral("1 RoadLeeds\r"));
}

TEST_F(MemberCardTest, ADroppedAddressIsCutToWhatTheFieldAndTheFileHold)
{
    struct Case
    {
        QString old;
        QByteArray file;
        QString result;
    };
    const auto text = [](int n, char16_t c) { return QString(n, QChar(c)); };
    const char16_t e = u'\u00e9'; // two bytes in UTF-8
    // 250 a plus 100 b would be 350, so only 5 b fit and no newline is added. 10 plus 100 plus a
    // newline is 111. 10 plus 244 plus the newline is exactly 255. "x" plus 127 é is 1 plus 254
    // bytes, so 255.
    const Case cases[] = {
        {text(250, 'a'), QByteArray(100, 'b'), text(250, 'a') + text(5, 'b')},
        {text(10, 'a'), QByteArray(100, 'b'), text(10, 'a') + text(100, 'b') + QStringLiteral("\n")},
        {text(10, 'a'), QByteArray(244, 'b'), text(10, 'a') + text(244, 'b') + QStringLiteral("\n")},
        // 200 letters of two bytes each: 127 fit in 254 bytes, and half a letter is never kept.
        {QString(), text(200, e).toUtf8(), text(127, e)},
        {QStringLiteral("x"), text(200, e).toUtf8(), QStringLiteral("x") + text(127, e)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.size());
        writeFile(QStringLiteral("readme"), c.file);
        // Called again each round because the previous round's confirm click locked the card.
        team::personelwindow& m = editing();
        m.address->setPlainText(c.old);
        EXPECT_TRUE(dropOnAddress({appPath(QStringLiteral("readme"))}));
        const QString text = m.address->toPlainText();
        EXPECT_EQ(text, c.result);
        // Both limits hold at once: 255 characters and 255 UTF-8 bytes.
        EXPECT_LE(text.size(), 255);
        EXPECT_LE(text.toUtf8().size(), 255);
        // While editing, the drop reaches card 0 straight away, in stored form.
        EXPECT_EQ(card(0)[1], platform::textcodec::fromWidget(text));
        click(m.confirmbutt);
    }
}

TEST_F(MemberCardTest, OnlyReadablePlainTextDocumentsAreTakenByTheAddress)
{
    // A folder whose name ends in .nfo, so the name alone cannot make a drop acceptable.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.nfo"));
    // One byte over the limit on dropped file size.
    writeFile(QStringLiteral("big.nfo"), QByteArray(int(platform::files::kMaxDropBytes) + 1, 'x'));
    writeFile(QStringLiteral("members.lst"), QByteArray("binary"));
    writeFile(QStringLiteral("notes.txt"), QByteArray("text"));
    writeFile(QStringLiteral("NOTES.NFO"), QByteArray("shouted"));
    writeFile(QStringLiteral("list.1st"), QByteArray("first"));

    struct Case
    {
        QStringList names;
        QString appended; // empty: refused
    };
    // In these cases only existing, readable .nfo (in either case) and .1st files are appended.
    // The refused file of a pair is passed over for the acceptable one.
    const Case cases[] = {
        {{QStringLiteral("folder.nfo")}, {}},
        {{QStringLiteral("big.nfo")}, {}},
        {{QStringLiteral("members.lst")}, {}},
        {{QStringLiteral("notes.txt")}, {}},
        {{QStringLiteral("missing.nfo")}, {}},
        {{QStringLiteral("NOTES.NFO")}, QStringLiteral("shouted\n")},
        {{QStringLiteral("list.1st")}, QStringLiteral("first\n")},
        {{QStringLiteral("members.lst"), QStringLiteral("list.1st")}, QStringLiteral("first\n")},
    };
    for (const Case& c : cases) {
        QStringList paths;
        for (const QString& name : c.names)
            paths.append(appPath(name));
        // Reset every case, so a refused drop can be seen to leave the text alone.
        address()->setPlainText(QStringLiteral("Old Road"));
        EXPECT_EQ(dropOnAddress(paths), !c.appended.isEmpty()) << c.names.join(' ').toStdString();
        EXPECT_EQ(address()->toPlainText(), QStringLiteral("Old Road") + c.appended)
            << c.names.join(' ').toStdString();
    }
    // Refusals are silent; no case shows a message.
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MemberCardTest, ReturnEntersOnlyTheAddressAndLineBreaksNeverReachTheOneLineFields)
{
    team::personelwindow& m = editing();
    // In each one-line field, Return must not insert a line break, and the x typed after it still
    // lands at the end.
    for (QLineEdit* f : {m.name, m.phone, m.email, m.role}) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->setFocus();
        f->end(false);
        QTest::keyClick(f, Qt::Key_Return);
        QTest::keyClicks(f, QStringLiteral("x"));
        EXPECT_TRUE(f->text().endsWith(QStringLiteral("x")));
        EXPECT_FALSE(f->text().contains(QLatin1Char('\r')) || f->text().contains(QLatin1Char('\n')));
    }
    m.address->moveCursor(QTextCursor::End);
    QTest::keyClick(m.address, Qt::Key_Return);
    QTest::keyClicks(m.address, QStringLiteral("Town"));
    // The address takes Return as a line break, which the card stores as "\r".
    EXPECT_EQ(card(0)[1], QStringLiteral("1 Road\rTown"));

    // A line break pasted into a one-line field is not stored.
    m.name->setFocus();
    m.name->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Pat\rSample"));
    m.name->paste();
    // With the card open, the pasted name goes to card 0, and it must arrive without the "\r".
    EXPECT_FALSE(card(0)[0].contains(QLatin1Char('\r')));
}

// Title case raises the first letter of each word and keeps the others as typed.
TEST_F(MemberCardTest, LeavingAFieldPutsTheNameRoleAndAddressInTitleCase)
{
    struct Case
    {
        // A pointer to member lets one table cover four line edits. m.*c.field picks the field
        // from whatever instance editing() returns.
        QLineEdit* team::personelwindow::*field;
        int cardField;
        QString typed;
        QString stored;
    };
    // Name and role are title-cased, phone and e-mail are not. "McDonald" and "GUITAR" show that
    // the letters after the first stay as typed.
    const Case cases[] = {
        {&team::personelwindow::name, 0, "pat sample", "Pat Sample"},
        {&team::personelwindow::name, 0, "anne McDonald", "Anne McDonald"},
        {&team::personelwindow::role, 3, "lead GUITAR", "Lead GUITAR"},
        {&team::personelwindow::phone, 2, "ext one", "ext one"},
        {&team::personelwindow::email, 4, "pat sample@x", "pat sample@x"},
    };
    for (const Case& c : cases) {
        team::personelwindow& m = editing();
        QLineEdit* f = m.*c.field;
        SCOPED_TRACE(f->objectName().toStdString());
        QTest::mouseClick(f, Qt::LeftButton);
        f->selectAll();
        QTest::keyClicks(f, c.typed);
        // Tab leaves the field, and that is what triggers the title case.
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_EQ(f->text(), c.stored);
        EXPECT_EQ(card(0)[c.cardField], c.stored);
        // Confirming locks the card, so the next editing() opens it again.
        click(m.confirmbutt);
    }

    team::personelwindow& m = editing();
    m.address->setFocus();
    m.address->setPlainText(QStringLiteral("12 high street\nold town SW1A 1AA"));
    QTest::keyClick(m.address, Qt::Key_Tab);
    // Each word after a space or a line break is raised, "SW1A 1AA" is left as it was, and the
    // line break is stored as "\r".
    EXPECT_EQ(card(0)[1], QStringLiteral("12 High Street\rOld Town SW1A 1AA"));
    click(m.confirmbutt);

    // Browsing, the title case is only shown.
    testlib::setCards({{"ann lee", "", "", "alto", ""}});
    team::personelwindow& b = members();
    b.name->setFocus();
    QTest::keyClick(b.name, Qt::Key_Tab);
    // While browsing, the field shows the title case but the store keeps the lowercase name.
    EXPECT_EQ(b.name->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(card(0)[0], QStringLiteral("ann lee"));
}

TEST_F(MemberCardTest, AnEmptyNameOrRoleBeepsButNeverBouncesTheFocusBetweenThem)
{
    team::personelwindow& m = members();
    m.chooseMenuItem(QStringLiteral("membersaddnew")); // a card with an empty name and role
    // Add New Member puts the focus in the name.
    ASSERT_EQ(QApplication::focusWidget(), m.name);

    // From one empty field into the other: a beep each time, and the focus goes where clicked.
    QTest::mouseClick(m.role, Qt::LeftButton);
    // Moving between the two empty fields beeps every time but never pulls the focus back, so the
    // two cannot fight over it.
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), m.role);
    QTest::mouseClick(m.name, Qt::LeftButton);
    EXPECT_EQ(seams.messages->beeps, 2);
    EXPECT_EQ(QApplication::focusWidget(), m.name);

    // Anywhere else, the empty field takes the focus back.
    QTest::mouseClick(m.phone, Qt::LeftButton);
    // The third beep, with the focus taken back by the empty name.
    EXPECT_EQ(seams.messages->beeps, 3);
    EXPECT_EQ(QApplication::focusWidget(), m.name);

    // The window going to the back leaves the field alone.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // The window losing activation sends this focus reason. The count stays at 3, so that reason
    // neither beeps nor moves the focus.
    QApplication::sendEvent(m.name, &away);
    EXPECT_EQ(seams.messages->beeps, 3);

    // Edit Safe moves the focus from the empty role to the name: one beep, and no bouncing.
    QTest::mouseClick(m.role, Qt::LeftButton);
    // Clicking the empty role beeps (4). Edit Safe then moves the focus to the empty name, which
    // beeps once more (5) and keeps it.
    EXPECT_EQ(seams.messages->beeps, 4);
    click(m.confirmbutt);
    EXPECT_EQ(seams.messages->beeps, 5);
    EXPECT_EQ(QApplication::focusWidget(), m.name);

    // A filled name is left silently.
    click(m.editbutt);
    // Once the name holds text, leaving it beeps no more, and the count stays at 5.
    m.name->setFocus();
    QTest::keyClicks(m.name, QStringLiteral("Cy"));
    QTest::mouseClick(m.phone, Qt::LeftButton);
    EXPECT_EQ(seams.messages->beeps, 5);
    EXPECT_EQ(QApplication::focusWidget(), m.phone);
}

TEST_F(MemberCardTest, ALockedEmptyNameBeepsButLetsTheProfileBeTyped)
{
    testlib::setCards({{}, {"Bob", "", "", "Bass", ""}}); // the one card of a first start is empty
    team::personelwindow& m = members();
    ASSERT_EQ(QApplication::focusWidget(), m.name);
    // Leaving the empty name beeps, but the profile field keeps the focus and takes typing.
    QTest::mouseClick(m.myname, Qt::LeftButton);
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), m.myname);
    QTest::keyClicks(m.myname, QStringLiteral("Jo"));
    EXPECT_EQ(m.myname->text(), QStringLiteral("Jo"));
}

TEST_F(MemberCardTest, AShiftClickEmptiesAFieldAndTheCardOnlyWhileEditing)
{
    team::personelwindow& m = members();
    // While browsing, shift-clicks empty the fields on screen, card 0 is unchanged, and choosing
    // the card again shows it back.
    for (QLineEdit* f : {m.phone, m.email})
        shiftClick(f);
    shiftClick(m.address->viewport());
    EXPECT_TRUE(m.phone->text().isEmpty() && m.email->text().isEmpty() && m.address->toPlainText().isEmpty());
    EXPECT_EQ(card(0), QStringList({"Ann", "1 Road", "555 1", "Alto", "ann@example.org"}));
    m.member->setListIndex(1);
    m.member->setListIndex(0);
    EXPECT_EQ(m.phone->text(), QStringLiteral("555 1"));

    // While editing, the same shift-clicks also empty the phone, address and e-mail in the card;
    // the name and role stay.
    click(m.editbutt);
    for (QLineEdit* f : {m.phone, m.email})
        shiftClick(f);
    shiftClick(m.address->viewport());
    EXPECT_EQ(card(0), QStringList({"Ann", "", "", "Alto", ""}));
}

TEST_F(MemberCardTest, WithNoFieldFocusedSelectAllSelectsTheFieldThatLastTookTheFocus)
{
    team::personelwindow& m = editing();
    struct Case
    {
        int code;
        QWidget* selected; // nullptr: nothing
    };
    // windowflag codes: 1 name, 2 address, 3 phone, 4 role, 5 e-mail. 0 and 6 select nothing.
    const Case cases[] = {
        {1, m.name}, {2, m.address}, {3, m.phone}, {4, m.role}, {5, m.email}, {0, nullptr}, {6, nullptr},
    };
    const auto selection = [&](QWidget* w) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->selectedText();
        // Any widget that is not a QLineEdit here is the address, a QPlainTextEdit.
        return static_cast<QPlainTextEdit*>(w)->textCursor().selectedText();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // All selections are cleared and the focus is put on the confirm button, so Select All
        // runs with no field focused.
        for (QLineEdit* f : {m.name, m.phone, m.email, m.role})
            f->deselect();
        m.address->moveCursor(QTextCursor::End);
        m.confirmbutt->setFocus();
        windowflag = c.code; // as the song window's fields may leave it
        m.chooseMenuItem(QStringLiteral("EditSelectAll"));
        for (QWidget* w :
             {static_cast<QWidget*>(m.name), static_cast<QWidget*>(m.address), static_cast<QWidget*>(m.phone),
              static_cast<QWidget*>(m.role), static_cast<QWidget*>(m.email)})
            EXPECT_EQ(selection(w).isEmpty(), w != c.selected) << w->objectName().toStdString();
        // Select All leaves the focus where it was.
        EXPECT_EQ(QApplication::focusWidget(), m.confirmbutt);
    }

    // Each field records its code as it takes the focus; Ctrl+A goes to the command.
    m.email->setFocus();
    EXPECT_EQ(windowflag, 5);
    m.email->deselect();
    // Ctrl+A in the e-mail field reaches the menu command, which selects the whole text.
    QTest::keyClick(m.email, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m.email->selectedText(), QStringLiteral("ann@example.org"));
    m.address->setFocus();
    EXPECT_EQ(windowflag, 2);
}
