/*
 * Checks the program's windows as they are built and as they behave, on top of ShellTest's fresh
 * start. The checks cover the profile fields and their limits, the copy of the profile's name and
 * church to the welcome window, the buttons and close boxes that lead back to the welcome window,
 * the transpose window working on the current song, the projector desk, the rota grid, and the
 * store's hooks into the windows. Some windows hide on their close box and others are deleted;
 * closeBox flushes deferred deletes so the difference can be seen.
 */
#include "ShellTest.h"

#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/App.h"
#include "shell/Controls.h"
#include "shell/TextLimits.h"
#include "shell/mainwindow.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/twindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
class WindowsTest : public ShellTest
{
protected:
    // Closes as the close box does, then carries out any deferred deletion, so a window that
    // deletes itself is already gone when the test looks.
    static void closeBox(QWidget* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

TEST_F(WindowsTest, TheProfileFieldsLimitTypingButNotTheProgram)
{
    personelwindow& m = personelwindow::get();
    // Each profile field is paired with its typing limit: 50, 50 and 38 characters.
    const std::pair<QLineEdit*, int> fields[] = {{m.myname, 50}, {m.myrole, 50}, {m.mychurch, 38}};
    for (const auto& [field, limit] : fields) {
        // Types five characters past the limit; only the first limit of them land.
        QTest::keyClicks(field, QString(limit + 5, QLatin1Char('x')));
        EXPECT_EQ(field->text().size(), limit) << field->objectName().toStdString();
        // Text the program sets at limit+10 is kept, but typing is held at the limit: Backspace
        // brings it to limit+9, and the Z that follows is refused because the text is still over
        // the limit.
        field->setText(QString(limit + 10, QLatin1Char('y'))); // from the preferences file, say
        EXPECT_EQ(field->text().size(), limit + 10);
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace); // a long text can still be shortened
        EXPECT_EQ(field->text().size(), limit + 9);
        QTest::keyClick(field, Qt::Key_Z);
        EXPECT_EQ(field->text().size(), limit + 9);
    }
}

TEST_F(WindowsTest, TheNameAndChurchAreCopiedToTheWelcomeWindow)
{
    personelwindow& m = personelwindow::get();
    m.myname->setText(QStringLiteral("John Smith"));
    m.mychurch->setText(QStringLiteral("Example Chapel"));
    m.myrole->setText(QStringLiteral("Bass"));
    EXPECT_EQ(mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(mainwindow::get().mychurch->text(), QStringLiteral("Example Chapel"));
    ASSERT_NE(m.label(10), nullptr);
    EXPECT_EQ(m.label(10)->objectName(), QStringLiteral("label_10"));
    EXPECT_EQ(m.label(10)->text(), QStringLiteral("Example Chapel"));
}

TEST_F(WindowsTest, EachActivationShowsAVersePickedAtRandom)
{
    SVmodule::fillscripture();
    // Each onActivate asks the random seam for one value in the range 0 to 6; the queued values 3
    // and then 6 pick those verses by index.
    seams.random->values = {3, 6};
    personelwindow& m = personelwindow::get();
    m.onActivate();
    EXPECT_EQ(m.StaticText1->text(), SVmodule::verses()[3]);
    m.onActivate();
    EXPECT_EQ(m.StaticText1->text(), SVmodule::verses()[6]);
    EXPECT_EQ(seams.random->ranges, (std::vector<std::pair<int, int>>{{0, 6}, {0, 6}}));
}

TEST_F(WindowsTest, TheAddressFieldLimitsTypingAndPastingTo255)
{
    LimitedPlainTextEdit* address = personelwindow::get().address;
    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    // 250 'a's leave room for five characters of the nine typed, so the text ends at 255 with
    // "bcdef" after the last 'a'.
    QTest::keyClicks(address, QStringLiteral("bcdefghij"));
    EXPECT_EQ(address->toPlainText().size(), 255);
    EXPECT_TRUE(address->toPlainText().endsWith(QStringLiteral("abcdef")));

    address->setPlainText(QString(250, QLatin1Char('a')));
    address->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    // The same room of five takes only "01234" of the ten pasted digits.
    address->paste();
    EXPECT_EQ(address->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("01234"));

    // Text set by the program is not cut, so the field holds 300 characters.
    address->setPlainText(QString(300, QLatin1Char('a'))); // a dropped file may make it longer
    EXPECT_EQ(address->toPlainText().size(), 300);
}

TEST_F(WindowsTest, TheMembersWindowAsBuilt)
{
    personelwindow& m = personelwindow::get();
    EXPECT_EQ(m.bakbutt->text(), QStringLiteral("Auto bakup ON"));
    EXPECT_TRUE(m.bakbutt->isCheckable());
    EXPECT_FALSE(m.bakbutt->isChecked());
    EXPECT_EQ(m.menuWidget()->objectName(), QStringLiteral("MembersMenu"));
    EXPECT_EQ(m.y(), 46);
    EXPECT_TRUE(m.acceptDrops());
}

TEST_F(WindowsTest, ExitAndCloseButtonsGoBackToTheWelcomeWindow)
{
    struct Case
    {
        const char* button;
        std::function<SvWindow*()> window;
    };
    const Case cases[] = {
        {"closebutt", [] { return static_cast<SvWindow*>(&personelwindow::get()); }},
        {"ExitButt", [] { return static_cast<SvWindow*>(&RotaWindow::get()); }},
        {"ExitButt", [] { return static_cast<SvWindow*>(&meetingwindow::get()); }},
        {"exitbutt", [] { return static_cast<SvWindow*>(&cwindow::get()); }},
    };
    for (const Case& c : cases) {
        // Each case starts with no windows, so the welcome window seen afterwards was not left on
        // screen by an earlier case.
        destroyAllWindows();
        SvWindow* w = c.window();
        w->show();
        // The button is found by its object name, whose spelling differs from window to window.
        click(w->control<QPushButton>(QLatin1String(c.button)));
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(mainwindow::get().isVisible()) << w->objectName().toStdString();
    }
}

TEST_F(WindowsTest, WindowsThatHoldSettingsOrDataHideOnTheirCloseBox)
{
    struct Case
    {
        std::function<SvWindow*()> window;
        bool kept;
    };
    const Case cases[] = {
        {[] { return static_cast<SvWindow*>(&personelwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&RotaWindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&pwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&Words::get()); }, true},
        {[] { return static_cast<SvWindow*>(&cwindow::get()); }, true},
        {[] { return static_cast<SvWindow*>(&meetingwindow::get()); }, false},
        {[] { return static_cast<SvWindow*>(&Pjwindow::get()); }, false},
    };
    for (const Case& c : cases) {
        destroyAllWindows();
        // The QPointer turns null when the window is deleted, so kept is false exactly when the
        // close box destroyed the window instead of hiding it.
        QPointer<SvWindow> w = c.window();
        // The name is read before the close, because the window may no longer exist afterwards.
        const QString name = w->objectName();
        w->show();
        closeBox(w);
        EXPECT_EQ(!w.isNull(), c.kept) << name.toStdString();
        if (w) {
            EXPECT_FALSE(w->isVisible()) << name.toStdString();
        }
    }
}

TEST_F(WindowsTest, ClosingTheLastWindowOnShowBringsBackTheWelcomeWindow)
{
    App app;
    mainwindow::get().hide();
    personelwindow::get().show();
    closeBox(&personelwindow::get());
    // The welcome window may come back after the close returns, so the test waits up to a second
    // for it.
    EXPECT_TRUE(QTest::qWaitFor([] { return mainwindow::get().isVisible(); }, 1000));

    // With another window still on show nothing comes back.
    mainwindow::get().hide();
    cwindow::get().show();
    RotaWindow::get().show();
    closeBox(&RotaWindow::get());
    // The events are run twice so that a reaction queued by the close has its chance to run before
    // the test asserts nothing came back.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainwindow::get().isVisible());
}

TEST_F(WindowsTest, ThePrintPreviewAsBuilt)
{
    pwindow& p = pwindow::get();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview - Selvane"));
    EXPECT_EQ(p.ukbutt->text(), QStringLiteral("UK A4"));
    EXPECT_EQ(p.usabutt->text(), QStringLiteral("USA letter"));
    EXPECT_TRUE(p.ukbutt->isChecked());
    p.usabutt->setChecked(true);
    EXPECT_FALSE(p.ukbutt->isChecked()); // one radio group
    EXPECT_EQ(p.y(), 100);
    p.show();
    p.EditField1->setPlainText(QStringLiteral("words"));
    click(p.closeButt);
    EXPECT_TRUE(p.EditField1->toPlainText().isEmpty());
    EXPECT_FALSE(p.isVisible());
}

TEST_F(WindowsTest, TheTransposeWindowWorksOnTheCurrentSong)
{
    // Song 1 is made the only song and the current one, so the transpose window reads from it.
    SVmodule::lyrics.redim(17, 1);
    SVmodule::songs = 1;
    SVmodule::current = 1;
    SVmodule::lyrics(SVmodule::fChords, 1) = QStringLiteral("G") + SVmodule::cr + QStringLiteral("Line");
    twindow& t = twindow::get();
    QStringList rows;
    for (int i = 0; i < t.tmenu->count(); ++i)
        rows.append(t.tmenu->itemText(i));
    EXPECT_EQ(rows, QStringList({"none", "up 1", "up 2", "up 3", "up 4", "up 5", "up 6", "up 7", "up 8",
                                 "up 9", "up 10", "up 11"}));
    EXPECT_EQ(t.y(), Songwindow::get().y());

    t.nkfield->setText(QStringLiteral("Ab"));
    t.onActivate();
    // The view shows the chords of the current song with the cr separator turned into a newline:
    // "G", cr, "Line" reads "G\nLine".
    EXPECT_EQ(t.viewfield->toPlainText(), QStringLiteral("G\nLine"));
    EXPECT_TRUE(t.nkfield->text().isEmpty());

    // Keep and Print stay disabled while the new field is empty and become enabled as soon as it
    // holds text.
    EXPECT_FALSE(t.keepbutt->isEnabled());
    EXPECT_FALSE(t.printbutt->isEnabled());
    t.newfield->setPlainText(QStringLiteral("A\nLine\n"));
    EXPECT_TRUE(t.keepbutt->isEnabled());
    EXPECT_TRUE(t.printbutt->isEnabled());
    t.nkfield->setText(QStringLiteral("A"));
    t.show();
    // The flag is cleared first, so finding it set after the click shows that Keep set it.
    SVmodule::SongHasChanged = false;
    click(t.keepbutt);
    // Keep stores the new text without its trailing newline and with cr between the lines:
    // "A\nLine\n" becomes "A", cr, "Line". The new key goes into the key field.
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 1),
              QStringLiteral("A") + SVmodule::cr + QStringLiteral("Line"));
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fKey, 1), QStringLiteral("A"));
    EXPECT_TRUE(SVmodule::SongHasChanged); // so Quit saves the kept transposition
    EXPECT_FALSE(t.isVisible());

    t.newfield->clear();
    EXPECT_FALSE(t.keepbutt->isEnabled());
    t.show();
    click(t.closebutt);
    EXPECT_TRUE(t.viewfield->toPlainText().isEmpty());
    EXPECT_FALSE(t.isVisible());
}

TEST_F(WindowsTest, TheDeskLeavesByEscapeOrCloseAll)
{
    Pjwindow& desk = Pjwindow::get();
    desk.show();
    Words::get().show();
    QTest::keyClick(&desk, Qt::Key_Escape);
    EXPECT_FALSE(desk.isVisible());
    EXPECT_FALSE(Words::get().isVisible());
    EXPECT_TRUE(mainwindow::get().isVisible());

    mainwindow::get().hide();
    desk.show();
    click(desk.closeallbutt);
    // Closing the desk deletes it later; flushing here lets exists() see the deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Pjwindow::exists()); // closed: made afresh next time
    EXPECT_TRUE(mainwindow::get().isVisible());
}

TEST_F(WindowsTest, TheRotaGridAsBuilt)
{
    ListBox* box = RotaWindow::get().Box;
    // Seven columns: name, instrument, four dates and a note.
    EXPECT_EQ(box->columnCount(), 7);
    QStringList h;
    for (int i = 0; i < 7; ++i)
        h.append(box->heading(i));
    EXPECT_EQ(h, QStringList({"Name", "inst", "date 1", "date 2", "date 3", "date 4", "note"}));
    EXPECT_EQ(RotaWindow::get().menuItem(QStringLiteral("FilePrintsetup")) != nullptr, true);
}

TEST_F(WindowsTest, TheDataFileRoutinesReachTheWindowsThroughTheShell)
{
    {
        App app;
        SVmodule::lyrics.redim(17, 1);
        SVmodule::songs = 1;
        // The title is set before popup, so the song list is built from this one song.
        SVmodule::lyrics(SVmodule::fTitle, 1) = QStringLiteral("Evening Song");
        storeHooks().popup();
        EXPECT_EQ(Songwindow::get().Titles->rowCount(), 2);
        Songwindow::get().show();
        storeHooks().hideSongWindow();
        EXPECT_FALSE(Songwindow::get().isVisible());
        storeHooks().createAndHideRotaWindow();
        ASSERT_TRUE(RotaWindow::exists());
        EXPECT_FALSE(RotaWindow::get().isVisible());
        // Auto backup counts as on until bakbutt, which starts unchecked, is clicked.
        EXPECT_FALSE(storeHooks().membersAutoBackupOff());
        click(personelwindow::get().bakbutt);
        EXPECT_TRUE(storeHooks().membersAutoBackupOff());
    }
    // The App ended with the scope above, and the windows are destroyed too, so exists() starts
    // false for the last check.
    destroyAllWindows();
    storeHooks().createAndHideRotaWindow(); // without the shell nothing is made
    EXPECT_FALSE(RotaWindow::exists());
}
