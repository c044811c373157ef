#include "MeetingTestSupport.h"

#include "store/SVmodule.h"
#include "team/TeamServices.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

using namespace SVmodule;

namespace {

using MeetingMenuTest = MeetingTest;

} // namespace

TEST_F(MeetingMenuTest, TheMenuBarWithItsItemsShortcutsAndCommands)
{
    struct Item
    {
        const char* menu;
        const char* name;
        const char* text; // empty: a separator
        const char* shortcut;
    };
    const Item items[] = {
        {"FileMenu", "filesavelist", "Save This List", "Ctrl+S"},
        {"FileMenu", "FileLoadList", "Load List", "Ctrl+O"},
        {"FileMenu", "UntitledMenu2", "", ""},
        {"FileMenu", "FilePageSetup", "Page Setup", "Ctrl+Shift+P"},
        {"FileMenu", "UntitledMenu1", "", ""},
        {"EditMenu", "EditUndo", "Undo", "Ctrl+Z"},
        {"EditMenu", "UntitledMenu0", "", ""},
        {"EditMenu", "EditCut", "Cut", "Ctrl+X"},
        {"EditMenu", "EditCopy", "Copy", "Ctrl+C"},
        {"EditMenu", "EditPaste", "Paste", "Ctrl+V"},
        {"EditMenu", "EditClear", "Clear", ""},
        {"printmenu", "printlist", "Print List", "Ctrl+Shift+L"},
        {"printmenu", "printchords", "Print Chord Sheets", "Ctrl+Shift+C"},
        {"printmenu", "printohps", "Print OHPs", "Ctrl+Shift+O"},
    };
    meetingwindow& w = planner(); // an empty plan: every command is offered all the same
    auto* bar = qobject_cast<QMenuBar*>(w.menuWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("meetingmenu"));
    QStringList menus;
    std::vector<std::pair<QString, QString>> actual; // menu, item
    for (QAction* menuAction : bar->actions()) {
        menus.append(menuAction->text());
        for (QAction* item : menuAction->menu()->actions())
            actual.emplace_back(menuAction->objectName(), item->objectName());
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "Print"}));
    ASSERT_EQ(actual.size(), std::size(items));

    w.updateMenuItems();
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& it = items[i];
        SCOPED_TRACE(it.name);
        EXPECT_EQ(actual[i], std::make_pair(QString::fromLatin1(it.menu), QString::fromLatin1(it.name)));
        const QAction* a = w.menuItem(QLatin1String(it.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isSeparator(), QByteArray(it.text).isEmpty());
        if (a->isSeparator())
            continue;
        EXPECT_EQ(a->text(), QLatin1String(it.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(it.shortcut)));
        if (QByteArray(it.name).startsWith("Edit"))
            continue; // the fields' own commands, enabled as the field in front allows
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(w.hasMenuHandler(QLatin1String(it.name)));
    }
}

TEST_F(MeetingMenuTest, TheShortcutsReachTheirCommandsWhereverTheKeyboardIs)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* request;  // the file dialog asked for, if any
        const char* printout; // the first text of the print job, if any
        bool pageSetup = false;
    };
    const Qt::KeyboardModifiers shift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "save::selvaneBin::.lst", nullptr},
        {Qt::Key_O, Qt::ControlModifier, "open:SelvaneBin:", nullptr},
        {Qt::Key_P, shift, nullptr, nullptr, true},
        {Qt::Key_L, shift, nullptr, "Song List...Example Church"},
        {Qt::Key_C, shift, nullptr, "Chord Sheet...Example Church"},
        {Qt::Key_O, shift, nullptr, "Here I Am To Worship"}, // the OHP sheet's first line
    };
    lyrics(fWords, 4) = QStringLiteral("Here I Am To Worship");
    team::setProfile({{}, {}, QStringLiteral("Example Church")});
    meetingwindow& w = planner();
    dragRow(w, 4, 0);
    for (const bool inField : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QKeySequence(int(c.modifiers) | c.key).toString().toStdString() +
                         (inField ? " in the info line" : ""));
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
            ASSERT_EQ(seams.printService->jobs.size(), c.printout ? 1u : 0u);
            if (c.printout) {
                EXPECT_EQ(seams.printService->jobs[0]->texts().at(0).text, QLatin1String(c.printout));
            }
        }
    }

    // In a field, Ctrl+C copies and prints nothing.
    seams.printService->jobs.clear();
    w.coments(0)->setText(QStringLiteral("Opening"));
    w.coments(0)->setFocus();
    w.coments(0)->selectAll();
    QTest::keyClick(w.coments(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Opening"));
    EXPECT_TRUE(seams.printService->jobs.empty());
}
