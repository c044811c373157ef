/*
 * Describes the members window's menu bar as data. Each menu is an object name, a title and a list
 * of entries. Each item gives an object name, a caption and, optionally, a shortcut. Named
 * separators split the groups.
 */
#include "team/membersmenu.h"

namespace team {

using shell::menuspec::item;
using shell::menuspec::separator;

const shell::MenuBarSpec& membersmenu()
{
    // Built once, on the first call, and returned by reference afterwards, so every caller shares
    // one spec. The item names are the ones the window looks actions up by, such as
    // "EditSelectAll" and "FilePageSetup" when it enables its menu items.
    static const shell::MenuBarSpec menus = {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {
             item("filesavemain", "Save Main File", "Ctrl+S"),
             item("filesavebackup", "Save Backup File", "Ctrl+Shift+S"),
             separator("UntitledMenu3"),
             item("fileloadbackup", "Load Backup File", "Ctrl+Shift+O"),
             separator("UntitledMenu2"),
             item("FilePageSetup", "Page Setup", "Ctrl+Shift+P"),
             separator("UntitledMenu1"),
         }},
        {QStringLiteral("EditMenu"),
         QStringLiteral("&Edit"),
         {
             item("EditUndo", "Undo", "Ctrl+Z"),
             separator("UntitledMenu0"),
             item("EditCut", "Cut", "Ctrl+X"),
             item("EditCopy", "Copy", "Ctrl+C"),
             item("EditPaste", "Paste", "Ctrl+V"),
             item("EditClear", "Clear"),
             item("EditSelectAll", "Select All", "Ctrl+A"),
         }},
        {QStringLiteral("Members"),
         QStringLiteral("Members"),
         {
             item("membersaddnew", "Add New Member", "Ctrl+N"),
             item("membersdelete", "Delete Visible Member", "Ctrl+D"),
         }},
        {QStringLiteral("printmenu"),
         QStringLiteral("Print"),
         {
             item("print1", "Print Visible Member"),
             item("PrintAll", "Print All Members"),
         }},
        {QStringLiteral("Helpmenu"),
         QStringLiteral("Help"),
         {
             item("svHelp", "Selvane Help", "Ctrl+H"),
         }},
    };
    return menus;
}

} // namespace team
