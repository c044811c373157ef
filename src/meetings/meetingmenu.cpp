/*
 * Declares the meeting window's menu bar as a static spec: File (save, load, page setup), Edit and
 * Print, each item an object name, a caption and an optional shortcut.
 */
#include "meetings/meetingmenu.h"

namespace meetings {

using shell::menuspec::item;
using shell::menuspec::separator;

const shell::MenuBarSpec& meetingmenu()
{
    // Built once on the first call and then shared by reference. The item names are the keys that
    // the meeting window binds its handlers to, so renaming one here leaves its item with no
    // action.
    static const shell::MenuBarSpec menus = {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {
             item("filesavelist", "Save This List", "Ctrl+S"),
             item("FileLoadList", "Load List", "Ctrl+O"),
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
         }},
        {QStringLiteral("printmenu"),
         QStringLiteral("Print"),
         {
             item("printlist", "Print List", "Ctrl+Shift+L"),
             item("printchords", "Print Chord Sheets", "Ctrl+Shift+C"),
             item("printohps", "Print OHPs", "Ctrl+Shift+O"),
         }},
    };
    return menus;
}

} // namespace meetings
