/*
 * Tests the rota window's headings dialog: how it is laid out, how it refills from the grid each
 * time it is shown, and what Keep and the three ways of leaving do to the grid and the
 * preferences. Each test opens the dialog through the rota window's button with dialog(), then
 * reads or replaces its five fields in order with fieldTexts and typeInto. The results are checked
 * against the grid's headings, the shared prefshavechanged flag and team::rotaHeadings(). Loops
 * clear that flag themselves before each round.
 */
#include "RotaTest.h"

#include <QLineEdit>
#include <QPushButton>

using namespace SVmodule;

namespace {

// Fixture on top of RotaTest, whose rota() and shown() helpers every test here relies on.
class HeadingsTest : public RotaTest
{
protected:
    // Seeds the card store with one card before each test, so every test starts from the same
    // members.
    HeadingsTest() { testlib::setCards({{"Ann", "", "", "Alto", ""}}); }

    // The dialog as "Headings" shows it beside the rota window, in front.
    static team::Headingswindow& dialog()
    {
        // Opening through the button makes each call go through the same activation a user
        // triggers. shown() then hands back the dialog once it is on screen.
        click(rota().headingsbutt);
        return shown(team::Headingswindow::get());
    }
    static QStringList fieldTexts(const team::Headingswindow& h)
    {
        // Fields are numbered 1 to 5, so the list comes out in field order, with index k-1 holding
        // field k.
        QStringList texts;
        for (int k = 1; k <= 5; ++k)
            texts.append(h.headingField(k)->text());
        return texts;
    }
    static void typeInto(team::Headingswindow& h, const QStringList& texts)
    {
        for (int k = 1; k <= 5; ++k) {
            QLineEdit* f = h.headingField(k);
            // Select all, then Delete, empties the field with key events before the new text is
            // typed key by key. An empty entry leaves the field empty, and texts must hold at
            // least five entries.
            f->selectAll();
            QTest::keyClick(f, Qt::Key_Delete);
            QTest::keyClicks(f, texts[k - 1]);
        }
    }
};

} // namespace

TEST_F(HeadingsTest, TheDialogAsLaidOut)
{
    team::Headingswindow& h = dialog();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Headings"));
    EXPECT_EQ(h.centralWidget()->size(), QSize(156, 183));
    EXPECT_EQ(h.minimumSize(), QSize(64, 64));
    // Each field is looked up by object name, so a renamed field fails the ASSERT_NE below rather
    // than crashing on a null pointer.
    const std::pair<const char*, QRect> fields[] = {
        {"heading1field", {14, 19, 125, 22}},  {"heading2field", {14, 46, 125, 22}},
        {"heading3field", {14, 72, 125, 22}},  {"heading4field", {14, 98, 125, 22}},
        {"heading5field", {14, 125, 125, 22}},
    };
    for (const auto& [name, at] : fields) {
        const auto* f = h.control<QLineEdit>(QLatin1String(name));
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->geometry(), at) << name;
        EXPECT_EQ(f->font().pixelSize(), 12) << name;
    }
    // Unlike the fields, the buttons are read straight from the dialog's members.
    const std::tuple<QPushButton*, const char*, QRect> buttons[] = {
        {h.nobutt, "Cancel", {14, 153, 60, 20}},
        {h.yesbutt, "Keep", {79, 153, 60, 20}},
    };
    for (const auto& [b, caption, at] : buttons) {
        EXPECT_EQ(b->text(), QLatin1String(caption));
        EXPECT_EQ(b->geometry(), at) << caption;
        EXPECT_EQ(b->font().family(), QStringLiteral("Liberation Serif"));
        EXPECT_FALSE(b->isDefault());
    }
    // What is typed is limited only by what the preferences and the rota files keep of it.
    h.heading1field->clear();
    QTest::keyClicks(h.heading1field, QString(300, QLatin1Char('w')));
    // 300 keystrokes leave 255 characters: the field stops taking keys at its limit and the last
    // 45 are dropped.
    EXPECT_EQ(h.heading1field->text().size(), 255);
}

TEST_F(HeadingsTest, EveryActivationFillsTheFieldsFromTheGrid)
{
    team::Headingswindow& h = dialog();
    // First showing: the grid's starting headings, four dates and a note.
    EXPECT_EQ(fieldTexts(h), QStringList({"date 1", "date 2", "date 3", "date 4", "note"}));

    // What was typed and not kept gives way to the grid's headings when the dialog comes back.
    typeInto(h, {"a", "b", "c", "d", "e"});
    // Column 6 shows up in the fifth field, so fields 1 to 5 mirror grid columns 2 to 6, after
    // Name and inst. The typed a to e, never kept, are thrown away.
    rota().Box->setHeading(6, QStringLiteral("Notes"));
    shown(h);
    EXPECT_EQ(fieldTexts(h), QStringList({"date 1", "date 2", "date 3", "date 4", "Notes"}));

    // After a rota file: its four date headings and the note heading as it was.
    copyFixture(QStringLiteral("team/june.Rta"), QStringLiteral("june.Rta"));
    // The fake file dialog answers with this path, so Load reads the copied fixture without a real
    // dialog.
    seams.fileDialogs->names = {appPath(QStringLiteral("june.Rta"))};
    click(rota().LoadButt);
    // Showing the same dialog again after the load is what refills it from the grid.
    shown(h);
    EXPECT_EQ(fieldTexts(h), QStringList({"Jun 1", "Jun 8", "Jun 15", "Jun 22", "Notes"}));
}

TEST_F(HeadingsTest, KeepPutsTheFieldsIntoTheGridAndMarksThePreferences)
{
    // Every case runs the whole open, type and Keep cycle. The third shows the texts are stored
    // exactly as typed, with no trimming and no removal of repeats.
    const QStringList cases[] = {
        {"Sun 6", "Sun 13", "Sun 20", "Sun 27", "Remarks"},
        {"Sun 6", "Sun 13", "Sun 20", "Sun 27", "Remarks"}, // nothing changed: marked all the same
        {"", " Sun 13 ", "Sun 13", "", "Remarks"},          // as typed: blanks, repeats and empties
    };
    for (const QStringList& typed : cases) {
        SCOPED_TRACE(typed.join(QLatin1Char('|')).toStdString());
        // Cleared for each case, so the second case, which changes nothing, proves Keep sets the
        // flag whether or not the text differs.
        prefshavechanged = false;
        team::Headingswindow& h = dialog();
        typeInto(h, typed);
        click(h.yesbutt);
        // gridHeadings lists every column, so the fixed Name and inst come before the five kept
        // headings.
        EXPECT_EQ(gridHeadings(rota()), QStringList({"Name", "inst"}) + typed);
        EXPECT_FALSE(h.isVisible());
        EXPECT_TRUE(prefshavechanged);
        // The headings as the preferences hold them, compared one field at a time with what was
        // typed.
        EXPECT_EQ(team::rotaHeadings(),
                  (team::RotaHeadings{typed[0], typed[1], typed[2], typed[3], typed[4]}));
    }
}

TEST_F(HeadingsTest, CancelEscapeAndTheCloseBoxChangeNothing)
{
    // Each way out is a lambda, so one loop body checks all three. Escape is sent to a field, so
    // it must reach the dialog from a focused child.
    const std::pair<const char*, std::function<void(team::Headingswindow&)>> ways[] = {
        {"Cancel", [](team::Headingswindow& h) { click(h.nobutt); }},
        {"Escape", [](team::Headingswindow& h) { QTest::keyClick(h.heading3field, Qt::Key_Escape); }},
        {"close box", [](team::Headingswindow& h) { h.close(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        prefshavechanged = false;
        team::Headingswindow& h = dialog();
        typeInto(h, {"a", "b", "c", "d", "e"});
        leave(h);
        // Runs any pending deleteLater, so by the next check the dialog has either been deleted or
        // is merely hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Passes whether the dialog was destroyed or only hidden.
        EXPECT_FALSE(team::Headingswindow::exists() && team::Headingswindow::get().isVisible());
        EXPECT_EQ(gridHeadings(rota()),
                  QStringList({"Name", "inst", "date 1", "date 2", "date 3", "date 4", "note"}));
        EXPECT_FALSE(prefshavechanged);
        // Leaving the dialog must not take the rota window with it.
        EXPECT_TRUE(rota().isVisible());
    }
}

TEST_F(HeadingsTest, KeptHeadingsOutliveTheRotaWindowsCloseBoxAndANewWindow)
{
    team::Headingswindow& h = dialog();
    const QStringList kept = {"Mon", "Tue", "Wed", "Thu", "Notes"};
    typeInto(h, kept);
    click(h.yesbutt);

    team::RotaWindow& r = rota();
    // Row 0, column 2 is the first date column of the first row. It marks whether the rota's
    // content survives the close.
    r.Box->setCell(0, 2, QStringLiteral("x"));
    r.close(); // the close box
    // After deferred deletes have run, exists() still holds, so the close box hid the window
    // rather than deleting it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(team::RotaWindow::exists());
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(gridHeadings(rota()), QStringList({"Name", "inst"}) + kept);
    EXPECT_EQ(r.Box->cell(0, 2), QStringLiteral("x")); // the rota is kept as well

    // Should the window ever be made anew, it takes the user's headings, not the first ones, and
    // so does whatever reads them from it.
    shell::WindowAccessor<team::RotaWindow>::destroy();
    // Once the instance is destroyed, rota() builds a new window. Both its grid and the dialog
    // opened from it must carry the kept headings.
    EXPECT_EQ(gridHeadings(rota()), QStringList({"Name", "inst"}) + kept);
    EXPECT_EQ(fieldTexts(dialog()), kept);
}
