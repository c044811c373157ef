/*
 * Drives the meeting planner's menu bar through the shared MeetingTest fixture. One test checks
 * the menus, their items and shortcuts against a table. The other presses each shortcut, first
 * with the window and then with its info line holding the keyboard, and reads what the fake file
 * dialogs and print service recorded. The fakes keep what they record across presses, so each case
 * empties them before its keypress.
 */
#include "MeetingTestSupport.h"
#include "MenuBarCheck.h"

#include "store/SVmodule.h"
#include "store/UserProfile.h"

#include <QAction>
#include <QClipboard>

using namespace SVmodule;

namespace {

using MeetingMenuTest = MeetingTest;

} // namespace

TEST_F(MeetingMenuTest, TheMenuBarWithItsItemsShortcutsAndCommands)
{
    // Each row gives a menu title, an item's object name, its text and its shortcut. The
    // UntitledMenu rows carry no text and no shortcut.
    const std::vector<MenuRow> rows = {
        {"&File", "filesavelist", "Save This List", "Ctrl+S"},
        {"&File", "FileLoadList", "Load List", "Ctrl+O"},
        {"&File", "UntitledMenu2", "", ""},
        {"&File", "FilePageSetup", "Page Setup", "Ctrl+Shift+P"},
        {"&File", "UntitledMenu1", "", ""},
        {"&Edit", "EditUndo", "Undo", "Ctrl+Z"},
        {"&Edit", "UntitledMenu0", "", ""},
        {"&Edit", "EditCut", "Cut", "Ctrl+X"},
        {"&Edit", "EditCopy", "Copy", "Ctrl+C"},
        {"&Edit", "EditPaste", "Paste", "Ctrl+V"},
        {"&Edit", "EditClear", "Clear", ""},
        {"Print", "printlist", "Print List", "Ctrl+Shift+L"},
        {"Print", "printchords", "Print Chord Sheets", "Ctrl+Shift+C"},
        {"Print", "printohps", "Print OHPs", "Ctrl+Shift+O"},
    };
    meetings::meetingwindow& w = planner(); // an empty plan: every command is offered all the same
    ASSERT_NE(w.menuWidget(), nullptr);
    EXPECT_EQ(w.menuWidget()->objectName(), QStringLiteral("meetingmenu"));
    expectMenuRows(w, rows);
    // The fields' own commands are enabled as the field in front allows.
    expectCommandsOffered(w, rows,
                          [](const QString& name) { return name.startsWith(QLatin1String("Edit")); });
}

TEST_F(MeetingMenuTest, TheShortcutsReachTheirCommandsWhereverTheKeyboardIs)
{
    // One keypress and what it should set off: at most one file-dialog request, one print job with
    // a known first text, or one page-setup start.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* request;  // the file dialog asked for, if any
        const char* printout; // the first text of the print job, if any
        bool pageSetup = false;
    };
    // Control and Shift together: the modifiers of Page Setup and of the three printing shortcuts.
    const Qt::KeyboardModifiers shift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "save::selvaneBin::.lst", nullptr},
        {Qt::Key_O, Qt::ControlModifier, "open:SelvaneBin:", nullptr},
        {Qt::Key_P, shift, nullptr, nullptr, true},
        {Qt::Key_L, shift, nullptr, "Song List...Example Church"},
        {Qt::Key_C, shift, nullptr, "Chord Sheet...Example Church"},
        {Qt::Key_O, shift, nullptr, "Here I Am To Worship"}, // the OHP sheet's first line
    };
    // Song 4's words open with the line the Ctrl+Shift+O case expects, and dragging it into slot 0
    // gives the printouts a filled slot.
    lyrics(fWords, 4) = QStringLiteral("Here I Am To Worship");
    store::userprofile::setProfile({{}, {}, QStringLiteral("Example Church")});
    meetings::meetingwindow& w = planner();
    dragRow(w, 4, 0);
    seams.confirmation->saveAnswer = platform::SaveAnswer::DontSave; // the changed list let go before a load
    // Every shortcut is tried twice, so a focused line edit must not take any of them for itself.
    for (const bool inField : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QKeySequence(int(c.modifiers) | c.key).toString().toStdString() +
                         (inField ? " in the info line" : ""));
            // The fakes keep everything from earlier presses, so they are emptied before each one.
            seams.fileDialogs->requests.clear();
            seams.printService->jobs.clear();
            seams.printService->pageSetupStarts.clear();
            if (inField)
                w.info->setFocus();
            QTest::keyClick(inField ? static_cast<QWidget*>(w.info) : static_cast<QWidget*>(&w), c.key,
                            c.modifiers);
            EXPECT_EQ(seams.fileDialogs->requests,
                      c.request ? QStringList(QLatin1String(c.request)) : QStringList());
            EXPECT_EQ(seams.printService->pageSetupStarts.size(), c.pageSetup ? 1 : 0);
            // ASSERT rather than EXPECT, so jobs[0] is read only when exactly one job exists.
            ASSERT_EQ(seams.printService->jobs.size(), c.printout ? 1u : 0u);
            if (c.printout) {
                EXPECT_EQ(seams.printService->jobs[0]->texts().at(0).text, QLatin1String(c.printout));
            }
        }
    }

    // In a field, Ctrl+C copies and prints nothing.
    seams.printService->jobs.clear();
    // Ctrl+C in a comment field goes to the field's own copy, unlike Ctrl+Shift+C: the clipboard
    // gets the selected text and no print job starts.
    w.coments(0)->setText(QStringLiteral("Opening"));
    w.coments(0)->setFocus();
    w.coments(0)->selectAll();
    QTest::keyClick(w.coments(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Opening"));
    EXPECT_TRUE(seams.printService->jobs.empty());
}
