/*
 * Tests the filter editor window, which edits the song type and list name rows, by driving it with
 * synthesized mouse and key events. SetUp fills the editor's two lists and the song window's four
 * matching menus with the same rows, so every test can compare against kTypes and kLists. The
 * tests check several rules. Edits stay inside the editor until Keep. Cancel, the close box and
 * Escape put back the rows the window opened with. Keep copies the rows into the song window's
 * menus and sets SVmodule::prefshavechanged. The helpers send press and release pairs so focus
 * moves as with real input, and rename lets one event-loop turn pass before the result is read.
 */
#include "WindowTest.h"

#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>
#include <ostream>

namespace {

// Row 0 of each list, "Any" and "Every song", is the row minus never removes, so the removal cases
// count their indexes from these rows.
const QStringList kTypes{"Any", "Praise", "Worship", "Hymns", "Ministry", "Solos"};
const QStringList kLists{"Every song", "A list", "B list", "C list"};

// Delivered as coming from the window system, so that a press moves the keyboard focus as a
// real click does.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // The button is always LeftButton, while buttons carries the state after the event: LeftButton
    // on a press and NoButton on a release.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // notify delivers straight to the widget without queuing, so the press has already moved the
    // focus when the call returns.
    qApp->notify(w, &e);
}

// A press and then a release at the same point; the release reports NoButton because no button is
// held after it.
void click(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Follows Qt's order for a double-click: a full click, then a double-click event in place of the
// second press, then its release.
void doubleClick(QWidget* w, QPoint pos)
{
    click(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// sendEvent delivers at once, so the key has been handled when this returns; text stays empty for
// keys such as Return and Escape that insert nothing.
void pressKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Each QChar is sent as Key_unknown with the character as its text, which a line edit inserts
// whatever the key code; a character outside the Basic Multilingual Plane would go as two
// surrogate halves.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        pressKey(w, Qt::Key_unknown, QString(c));
}

class FiltersTest : public WindowTest
{
protected:
    // Each list gets the same rows in the editor and in both of the song window's menus for it, so
    // expectMenus can compare all of them with kTypes and kLists.
    void SetUp() override
    {
        // The lists and menus as the preferences loader leaves them at start-up.
        for (const QString& s : kTypes) {
            editor().songtypes->addRow(s);
            song().typeCM->addRow(s);
            song().typefieldCM->addRow(s);
        }
        for (const QString& s : kLists) {
            editor().Listnames->addRow(s);
            song().listCM->addRow(s);
            song().listfieldCM->addRow(s);
        }
        // Hidden again, so each test's open() starts from a window that is not on show.
        editor().hide();
    }

    void TearDown() override {}

    // Both windows come from get(); CloseBoxActsAsCancelAndKeepsTheWindow relies on get() still
    // returning the same editor after it is closed.
    static songs::Filters& editor() { return songs::Filters::get(); }
    static songs::Songwindow& song() { return songs::Songwindow::get(); }

    // Shows the editor as the song window's command does, without the modal loop.
    static songs::Filters& open() { return shown(editor()); }

    // Renames a row as a person would: double-click it, type over the text, press Return.
    static void rename(shell::ListBox* list, int row, const QString& text)
    {
        // The double-click opens an in-place QLineEdit that takes the focus, and that is how the
        // field is found. An ASSERT here returns from rename only, so the calling test carries on
        // and fails on its own checks.
        doubleClick(list->viewport(), rowCentre(list, row));
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr) << "no in-place editor opened";
        // Selecting everything first makes the typed text replace the old name rather than join
        // it.
        field->selectAll();
        typeText(field, text);
        pressKey(field, Qt::Key_Return);
        QApplication::processEvents(); // the list takes the text on its next turn
    }

    // The type menu and the type field menu must both hold types, and both list menus must hold
    // lists.
    static void expectMenus(const QStringList& types, const QStringList& lists)
    {
        EXPECT_EQ(song().typeCM->rows(), types);
        EXPECT_EQ(song().typefieldCM->rows(), types);
        EXPECT_EQ(song().listCM->rows(), lists);
        EXPECT_EQ(song().listfieldCM->rows(), lists);
    }
};

TEST_F(FiltersTest, OpensWithItsControlsAsLaidOut)
{
    // The plus buttons are disabled even before the window is shown.
    EXPECT_FALSE(editor().addtypebutt->isEnabled());
    EXPECT_FALSE(editor().addlistbutt->isEnabled());
    songs::Filters& f = open();
    EXPECT_EQ(f.windowTitle(), "Filter Editor");
    // The sizes pin the layout: a central widget of 441 by 252 in a window that can still shrink
    // to 64 by 64.
    EXPECT_EQ(f.centralWidget()->size(), QSize(441, 252));
    EXPECT_EQ(f.minimumSize(), QSize(64, 64)); // resizable
    EXPECT_EQ(f.songtypes->heading(0), "Song Types");
    EXPECT_EQ(f.Listnames->heading(0), "List Names");
    EXPECT_TRUE(f.removetypebutt->isEnabled());
    EXPECT_TRUE(f.removelistbutt->isEnabled());
    EXPECT_EQ(f.closebutt->text(), "Cancel");
    EXPECT_EQ(f.KeepButt->text(), "Keep changes");
    EXPECT_FALSE(f.closebutt->isDefault());
    EXPECT_FALSE(f.KeepButt->isDefault());
    // control() finds the button by object name, so this also checks that the name is
    // "addlistbutt".
    EXPECT_EQ(f.control<QPushButton>("addlistbutt")->geometry(), QRect(267, 184, 30, 20));
}

TEST_F(FiltersTest, PlusIsEnabledOnlyWhileItsListHasTheFocus)
{
    songs::Filters& f = open();
    // clickRow moves the focus into the list, and only that list's plus button is enabled.
    clickRow(f.songtypes, 1);
    EXPECT_TRUE(f.addtypebutt->isEnabled());
    EXPECT_FALSE(f.addlistbutt->isEnabled());

    clickRow(f.Listnames, 1);
    EXPECT_FALSE(f.addtypebutt->isEnabled());
    EXPECT_TRUE(f.addlistbutt->isEnabled());

    // Pressing "+" leaves the focus in the list, so it can be pressed again.
    click(f.addlistbutt, {15, 10});
    click(f.addlistbutt, {15, 10});
    EXPECT_TRUE(f.addlistbutt->isEnabled());
    EXPECT_EQ(f.Listnames->rows(), (kLists + QStringList{"???", "???"}));
    EXPECT_EQ(f.songtypes->rows(), kTypes);
}

TEST_F(FiltersTest, AddedRowCanBeRenamedInPlace)
{
    songs::Filters& f = open();
    clickRow(f.songtypes, 0);
    click(f.addtypebutt, {15, 10});
    // Six start-up rows plus the new one make seven, so the new row is index 6.
    ASSERT_EQ(f.songtypes->rowCount(), 7);
    rename(f.songtypes, 6, "Gospel");
    EXPECT_EQ(f.songtypes->rows(), kTypes + QStringList{"Gospel"});
}

// The preferences keep each row behind one length byte: a long paste keeps what fits.
TEST_F(FiltersTest, ARowRenamedInPlaceTakesWhatThePreferencesKeep)
{
    songs::Filters& f = open();
    doubleClick(f.songtypes->viewport(), rowCentre(f.songtypes, 1));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "no in-place editor opened";
    field->selectAll();
    // 300 copies of é arrive in a single paste, not one key at a time; after Return the row must
    // hold 127 of the same character.
    QApplication::clipboard()->setText(QString(300, QChar(u'\u00e9')));
    field->paste();
    pressKey(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.songtypes->cell(1), QString(127, QChar(u'\u00e9')));
}

TEST_F(FiltersTest, FirstRowCanBeRenamedButTheMenusWaitForKeep)
{
    songs::Filters& f = open();
    // Row 0 can be renamed even though minus never removes it; the song window's menus keep the
    // start-up rows until Keep.
    rename(f.Listnames, 0, "All songs");
    EXPECT_EQ(f.Listnames->cell(0), "All songs");
    expectMenus(kTypes, kLists);
}

TEST_F(FiltersTest, MinusRemovesTheSelectedRowButNeverTheFirst)
{
    struct Case
    {
        int selected;
        QStringList types;
        QStringList lists;
    };
    // -1 selects nothing and 0 selects the protected first row, so both leave the lists as they
    // were. 2 and 3 remove that row; for example, 2 takes "Worship" and "B list".
    const Case cases[] = {
        {-1, kTypes, kLists},
        {0, kTypes, kLists},
        {2, {"Any", "Praise", "Hymns", "Ministry", "Solos"}, {"Every song", "A list", "C list"}},
        {3, {"Any", "Praise", "Worship", "Ministry", "Solos"}, {"Every song", "A list", "B list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        songs::Filters& f = open();
        f.songtypes->setListIndex(c.selected);
        f.Listnames->setListIndex(c.selected);
        click(f.removetypebutt, {15, 10});
        click(f.removelistbutt, {15, 10});
        EXPECT_EQ(f.songtypes->rows(), c.types);
        EXPECT_EQ(f.Listnames->rows(), c.lists);
        // Cancel after each case puts the rows back, so the next case starts again from kTypes and
        // kLists.
        click(f.closebutt, {30, 10});
    }
}

TEST_F(FiltersTest, CancelPutsBackTheListsAsShown)
{
    songs::Filters& f = open();
    clickRow(f.songtypes, 0);
    click(f.addtypebutt, {15, 10});
    rename(f.songtypes, 0, "Every type");
    f.Listnames->setListIndex(1);
    click(f.removelistbutt, {15, 10});
    // Selected again for the second removal: the first took "A list" at index 1, and "B list" has
    // moved up into its place.
    f.Listnames->setListIndex(1);
    click(f.removelistbutt, {15, 10});

    click(f.closebutt, {30, 10});
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.songtypes->rows(), kTypes);
    EXPECT_EQ(f.Listnames->rows(), kLists);
    expectMenus(kTypes, kLists);
    // Cancel leaves the preferences unmarked.
    EXPECT_FALSE(SVmodule::prefshavechanged);

    // Opened again and cancelled without changes: still the same rows, and still editable.
    open();
    click(f.closebutt, {30, 10});
    EXPECT_EQ(f.songtypes->rows(), kTypes);
    open();
    rename(f.songtypes, 1, "Praise songs");
    EXPECT_EQ(f.songtypes->cell(1), "Praise songs");
}

TEST_F(FiltersTest, CancelDropsARenameStillBeingTyped)
{
    songs::Filters& f = open();
    doubleClick(f.songtypes->viewport(), rowCentre(f.songtypes, 2));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    typeText(field, "x");
    // click() on the button moves no focus, so the in-place editor is still open when Cancel runs,
    // and the typed "x" must be dropped.
    f.closebutt->click();
    // Any commit the closing editor queues runs here, before the rows are read.
    QApplication::processEvents();
    EXPECT_EQ(f.songtypes->rows(), kTypes);
}

TEST_F(FiltersTest, KeepRefillsTheSongWindowMenusAndMarksThePreferences)
{
    songs::Filters& f = open();
    clickRow(f.songtypes, 0);
    click(f.addtypebutt, {15, 10});
    rename(f.songtypes, 6, "Gospel");
    f.Listnames->setListIndex(2);
    // Index 2 removes "B list".
    click(f.removelistbutt, {15, 10});
    // A rename still open when Keep is pressed counts.
    doubleClick(f.Listnames->viewport(), rowCentre(f.Listnames, 0));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    typeText(field, "Everything");
    // click() leaves the focus in the open editor, so Keep itself must take the text still being
    // typed.
    f.KeepButt->click();

    const QStringList types = kTypes + QStringList{"Gospel"};
    const QStringList lists{"Everything", "A list", "C list"};
    EXPECT_TRUE(f.isHidden());
    // Keep marks the preferences as changed, unlike Cancel and the close box.
    EXPECT_TRUE(SVmodule::prefshavechanged);
    EXPECT_EQ(f.songtypes->rows(), types);
    EXPECT_EQ(f.Listnames->rows(), lists);
    expectMenus(types, lists);

    // The next showing copies the kept rows: Cancel goes back to them, not to the first ones.
    open();
    f.Listnames->setListIndex(1);
    // Removes "A list" from the kept rows; Cancel must then restore "Everything", "A list", "C
    // list" and not kLists.
    click(f.removelistbutt, {15, 10});
    click(f.closebutt, {30, 10});
    EXPECT_EQ(f.Listnames->rows(), lists);
    expectMenus(types, lists);
}

TEST_F(FiltersTest, CloseBoxActsAsCancelAndKeepsTheWindow)
{
    songs::Filters& f = open();
    // addRow puts the row straight into the list, without the plus button.
    f.songtypes->addRow("???");
    f.Listnames->setListIndex(3);
    click(f.removelistbutt, {15, 10});

    f.close(); // the close box
    // Closing hides the window without destroying it: it still exists, and get() returns the same
    // object.
    EXPECT_TRUE(songs::Filters::exists());
    EXPECT_EQ(&songs::Filters::get(), &f);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.songtypes->rows(), kTypes);
    EXPECT_EQ(f.Listnames->rows(), kLists);
    expectMenus(kTypes, kLists);
    EXPECT_FALSE(SVmodule::prefshavechanged);
}

TEST_F(FiltersTest, ShownWithoutActivationCancelStillPutsBackTheRowsAsShown)
{
    // Not every window manager activates a shown window. The offscreen platform does not when a
    // window is shown again, which lets this run: the rows kept last time must be what Cancel
    // restores, not those of the showing before.
    songs::Filters& f = open();
    f.Listnames->setListIndex(1);
    click(f.removelistbutt, {15, 10});
    f.KeepButt->click();
    // "A list", row 1, was removed and kept.
    const QStringList kept{"Every song", "B list", "C list"};

    // show() rather than open(), so on the offscreen platform the window comes back without being
    // activated.
    f.show();
    QApplication::processEvents();
    f.Listnames->setListIndex(1);
    click(f.removelistbutt, {15, 10});
    click(f.closebutt, {30, 10});
    EXPECT_EQ(f.Listnames->rows(), kept);
    EXPECT_EQ(f.songtypes->rows(), kTypes);
}

TEST_F(FiltersTest, EscapePressesCancel)
{
    songs::Filters& f = open();
    f.Listnames->setListIndex(1);
    click(f.removelistbutt, {15, 10});
    // Escape still cancels even though it is sent to the Keep button rather than to the window.
    pressKey(f.KeepButt, Qt::Key_Escape);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.Listnames->rows(), kLists);
    EXPECT_FALSE(SVmodule::prefshavechanged);
}

} // namespace
