#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMenuBar;
class QAction;
class QWidget;

namespace shell {

// A menu bar described as data: menus of items, each found later by its name (the QAction's
// objectName). A text of "-" is a separator.
struct MenuItemSpec
{
    QString name;
    QString text;
    QString shortcut;        // "Ctrl+S", "Ctrl+Shift+O"; empty for none
    bool autoEnable = false; // enabled whenever the menu is brought up to date
    bool checkable = false;
};

struct MenuSpec
{
    QString name;
    QString text;
    std::vector<MenuItemSpec> items;
};

using MenuBarSpec = std::vector<MenuSpec>;

// The items of a bar described as data: a command item enabled automatically, and a separator.
namespace menuspec {
MenuItemSpec item(const char* name, const char* text, const char* shortcut = "");
MenuItemSpec separator(const char* name);
} // namespace menuspec

// Builds the bar on the given window's menu bar. Each item's triggered() calls onItem(name).
void buildMenuBar(QMenuBar* bar, const MenuBarSpec& menus, const std::function<void(const QString&)>& onItem);

// The item of that name in a bar, letter case ignored; nullptr when there is none.
QAction* findMenuItem(QMenuBar* bar, const QString& name);

// Puts every item back to its auto-enable state: auto-enabled items on, others off.
void resetMenuEnables(QMenuBar* bar);

// The application's own bar `Menu`: File, Edit and Help.
const MenuBarSpec& mainMenuSpec();

// The Edit items the text fields perform (Undo, Cut, Copy, Paste, Clear, Select All): enabled
// when the focused widget can do them, and done on it.
bool isStandardEditItem(const QString& name);
void enableStandardEditItems(QMenuBar* bar);
void performStandardEditItem(const QString& name);
// Select All on the text field of the window that has the focus, whatever field it is; false when
// no text field of the window has it.
bool selectAllInFocusedField(const QWidget* window);

} // namespace shell
