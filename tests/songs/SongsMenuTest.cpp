/*
 * Tests the song window's menu bar against the table kItems. The checks cover the order of the
 * menu titles and each item's name, text and shortcut. They also check that every item is enabled
 * both while browsing and while editing. Commands are reached by item name or by shortcut through
 * handlers added with addMenuHandler. Only the Fonts and Text Size items are checkable, and only
 * Courier and 14 start checked. Every test works on the window that Songwindow::get() returns.
 */
#include "MenuBarCheck.h"
#include "WindowTest.h"

#include "songs/Songwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// The fixture body is empty, so all its setup comes from WindowTest.
class SongsMenuTest : public WindowTest
{
protected:
};

// The bar as the song window shows it, menu by menu.
const std::vector<MenuRow> kItems = {
    {"&File", "filesave", "Save File", "Ctrl+S"},
    {"&File", "filebakup", "Save Backup", "Ctrl+Shift+S"},
    {"&File", "UntitledMenu4", "", ""},
    {"&File", "fileloadbackup", "Load Backup", "Ctrl+Shift+O"},
    {"&File", "UntitledMenu3", "", ""},
    {"&File", "FilePageSetup", "Page Setup", "Ctrl+Shift+P"},
    {"&File", "UntitledMenu2", "", ""},
    {"&File", "FileExportSong", "Export Song as Text", "Ctrl+E"},
    {"&File", "FileExportAll", "Export all Songs as Text", "Ctrl+Shift+E"},
    {"Edit", "editcopy", "Copy", "Ctrl+C"},
    {"Edit", "editcut", "Cut", "Ctrl+X"},
    {"Edit", "EditPaste", "Paste", "Ctrl+V"},
    {"Edit", "UntitledMenu1", "", ""},
    {"Edit", "EditSelectAll", "Select All", "Ctrl+A"},
    {"Edit", "editfilters", "Edit Filters", "Ctrl+Alt+F"},
    {"Song", "songnewsong", "New Song", "Ctrl+N"},
    {"Song", "songtranspose", "Transpose", "Ctrl+T"},
    {"Song", "songfix", "Fix *", "Ctrl+F"},
    {"Song", "songrepair", "Repair Song File", "Ctrl+R"},
    {"Song", "UntitledMenu0", "", ""},
    {"Song", "songwipe", "Delete Sung Count", "Ctrl+Shift+D"},
    {"Song", "songdelete", "Delete Song", "Ctrl+D"},
    {"Print", "print1", "Print One", ""},
    {"Print", "printall", "Print All", ""},
    {"Print", "printohp", "Print as OHP", ""},
    {"Print", "printccli", "Print CCLI", ""},
    {"Print", "printpreview", "Preview", "Ctrl+P"},
    {"Fonts", "FontsCourier", "Courier", ""},
    {"Fonts", "FontsAndale", "Andale Mono", ""},
    {"Text Size", "size10", "10", ""},
    {"Text Size", "size12", "12", ""},
    {"Text Size", "size14", "14", ""},
    {"Text Size", "size16", "16", ""},
    {"Text Size", "size18", "18", ""},
    {"Text Size", "size24", "24", ""},
    {"Help", "help", "Selvane Help", "Ctrl+H"},
};

} // namespace

TEST_F(SongsMenuTest, EveryItemStandsInItsMenuWithItsShortcut)
{
    songs::Songwindow& w = songs::Songwindow::get();
    QMenuBar* bar = w.menuBar();
    QStringList titles;
    // Each top-level action stands for one menu, in bar order. Its text keeps the "&" mnemonic
    // marker, so "&File" is compared as it is.
    for (QAction* menuAction : bar->actions())
        titles << menuAction->text();
    EXPECT_EQ(titles, QStringList({"&File", "Edit", "Song", "Print", "Fonts", "Text Size", "Help"}));

    // expectMenuRows checks each kItems row against the window, including the UntitledMenu rows
    // that have no text and no shortcut.
    expectMenuRows(w, kItems);
}

TEST_F(SongsMenuTest, EveryItemIsEnabledInBothModes)
{
    songs::Songwindow& w = songs::Songwindow::get();
    for (const bool editing : {false, true}) {
        // The first pass browses, and the second switches to editing with editbutt.
        // updateMenuItems then recomputes the enabled states for that mode before they are read.
        if (editing)
            w.editbutt->click();
        w.updateMenuItems();
        for (const MenuRow& item : kItems) {
            QAction* a = w.menuItem(QLatin1String(item.name));
            // Separators run no command, so only the other items must be enabled.
            if (!a->isSeparator()) {
                EXPECT_TRUE(a->isEnabled()) << item.name << (editing ? " editing" : " browsing");
            }
        }
    }

    // Commands are found by item name, letter case ignored, and run in both modes.
    int saved = 0;
    // The handler is added as "FileSave" and chosen as "filesave", so it only runs if names are
    // compared with letter case ignored. The first choice happens while still editing from the
    // loop above.
    w.addMenuHandler(QStringLiteral("FileSave"), [&] { ++saved; });
    w.chooseMenuItem(QStringLiteral("filesave"));
    // confirmbutt ends the edit, so the second choice runs while browsing, and the count of 2
    // shows it ran in both modes.
    w.confirmbutt->click();
    w.chooseMenuItem(QStringLiteral("filesave"));
    EXPECT_EQ(saved, 2);
}

TEST_F(SongsMenuTest, ShortcutRunsTheCommand)
{
    songs::Songwindow& w = songs::Songwindow::get();
    int saved = 0;
    w.addMenuHandler(QStringLiteral("filesave"), [&] { ++saved; });
    w.activateWindow();
    // A shortcut reaches only the active window, so the key click waits until the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Ctrl+S is the shortcut that kItems gives to filesave.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
}

TEST_F(SongsMenuTest, CourierAndFourteenAreCheckedWhenTheWindowOpens)
{
    songs::Songwindow& w = songs::Songwindow::get();
    for (const MenuRow& item : kItems) {
        const QString menu = QLatin1String(item.menu);
        QAction* a = w.menuItem(QLatin1String(item.name));
        const bool group = menu == QLatin1String("Fonts") || menu == QLatin1String("Text Size");
        EXPECT_EQ(a->isCheckable(), group) << item.name;
        const bool checked = QLatin1String(item.name) == QLatin1String("FontsCourier") ||
                             QLatin1String(item.name) == QLatin1String("size14");
        EXPECT_EQ(a->isChecked(), checked) << item.name;
    }
    // Neither the lyrics field's size nor editing moves the marks.
    w.setLyricsSize(18);
    w.editbutt->click();
    EXPECT_TRUE(w.menuItem(QStringLiteral("size14"))->isChecked());
    EXPECT_FALSE(w.menuItem(QStringLiteral("size18"))->isChecked());
}
