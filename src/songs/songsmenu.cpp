/*
 * Describes the song window's menu bar as one fixed table: seven menus, each with an object name,
 * a caption and its entries in order. Command entries are made by item with a name, a caption and
 * sometimes a key sequence, groups are split by named separators, and the Fonts and Text Size
 * entries come from checkItem instead.
 */
#include "songs/songsmenu.h"

namespace songs {

namespace {
using shell::menuspec::item;
using shell::menuspec::separator;
// Builds an entry with no key sequence, its third field left empty and both trailing flags set to
// true; the entries of the Fonts and Text Size menus are all made here.
shell::MenuItemSpec checkItem(const char* name, const char* text)
{
    return {QLatin1String(name), QLatin1String(text), {}, true, true};
}
} // namespace

const shell::MenuBarSpec& songsmenu()
{
    // A function-local static, so the table is built once, on the first call, and every later call
    // returns that same object without rebuilding it.
    static const shell::MenuBarSpec menus = {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {
             item("filesave", "Save File", "Ctrl+S"),
             item("filebakup", "Save Backup", "Ctrl+Shift+S"),
             separator("UntitledMenu4"),
             item("fileloadbackup", "Load Backup", "Ctrl+Shift+O"),
             separator("UntitledMenu3"),
             item("FilePageSetup", "Page Setup", "Ctrl+Shift+P"),
             separator("UntitledMenu2"),
             item("FileExportSong", "Export Song as Text", "Ctrl+E"),
             item("FileExportAll", "Export all Songs as Text", "Ctrl+Shift+E"),
         }},
        {QStringLiteral("Editmenu"),
         QStringLiteral("Edit"),
         {
             item("editcopy", "Copy", "Ctrl+C"),
             item("editcut", "Cut", "Ctrl+X"),
             item("EditPaste", "Paste", "Ctrl+V"),
             separator("UntitledMenu1"),
             item("EditSelectAll", "Select All", "Ctrl+A"),
             item("editfilters", "Edit Filters", "Ctrl+Alt+F"),
         }},
        {QStringLiteral("Songmenu"),
         QStringLiteral("Song"),
         {
             item("songnewsong", "New Song", "Ctrl+N"),
             item("songtranspose", "Transpose", "Ctrl+T"),
             item("songfix", "Fix *", "Ctrl+F"),
             item("songrepair", "Repair Song File", "Ctrl+R"),
             separator("UntitledMenu0"),
             item("songwipe", "Delete Sung Count", "Ctrl+Shift+D"),
             item("songdelete", "Delete Song", "Ctrl+D"),
         }},
        {QStringLiteral("Printmenu"),
         QStringLiteral("Print"),
         {
             item("print1", "Print One"),
             item("printall", "Print All"),
             item("printohp", "Print as OHP"),
             item("printccli", "Print CCLI"),
             item("printpreview", "Preview", "Ctrl+P"),
         }},
        {QStringLiteral("Fonts"),
         QStringLiteral("Fonts"),
         {
             checkItem("FontsCourier", "Courier"),
             checkItem("FontsAndale", "Andale Mono"),
         }},
        {QStringLiteral("Size"),
         QStringLiteral("Text Size"),
         {
             checkItem("size10", "10"),
             checkItem("size12", "12"),
             checkItem("size14", "14"),
             checkItem("size16", "16"),
             checkItem("size18", "18"),
             checkItem("size24", "24"),
         }},
        {QStringLiteral("helpmenu"),
         QStringLiteral("Help"),
         {
             item("help", "Selvane Help", "Ctrl+H"),
         }},
    };
    // The reference handed back stays valid for as long as the program runs, since it names the
    // static table rather than a copy.
    return menus;
}

} // namespace songs
