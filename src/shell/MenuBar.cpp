/*
 * Builds menu bars from data and drives their items by name. buildMenuBar turns each item spec
 * into a QAction whose objectName is the item's name and which carries an auto-enable property;
 * findMenuItem finds items again by that name, and resetMenuEnables sets each item back from the
 * property. The six standard Edit items act on whichever text field has the focus. editOpsOf reads
 * that field's state and wraps its operations in EditOps. Each entry of kEditItems pairs an item
 * name with an enable rule and the EditOps member to call.
 */
#include "shell/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <optional>

namespace shell {

namespace {
// Property set on every action buildMenuBar makes. resetMenuEnables skips actions that lack it.
const char* kAutoEnable = "svAutoEnable";
} // namespace

namespace menuspec {
MenuItemSpec item(const char* name, const char* text, const char* shortcut)
{
    return {QLatin1String(name), QLatin1String(text), QLatin1String(shortcut), true, false};
}

MenuItemSpec separator(const char* name)
{
    return {QLatin1String(name), QStringLiteral("-"), {}, false, false};
}
} // namespace menuspec

void buildMenuBar(QMenuBar* bar, const MenuBarSpec& menus, const std::function<void(const QString&)>& onItem)
{
    for (const MenuSpec& m : menus) {
        QMenu* menu = bar->addMenu(m.text);
        menu->setObjectName(m.name);
        menu->menuAction()->setObjectName(m.name);
        for (const MenuItemSpec& item : m.items) {
            // The "-" text marks a separator, which is shown with no text.
            auto* action = new QAction(item.text == QLatin1String("-") ? QString() : item.text, menu);
            action->setObjectName(item.name);
            action->setSeparator(item.text == QLatin1String("-"));
            action->setProperty(kAutoEnable, item.autoEnable);
            if (!item.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(item.shortcut));
                // The shortcut fires only while the window holding the bar is active.
                action->setShortcutContext(Qt::WindowShortcut);
            }
            action->setCheckable(item.checkable);
            // Each item starts in the state resetMenuEnables would give it.
            action->setEnabled(item.autoEnable);
            const QString name = item.name;
            // The lambda copies both onItem and the name, so it still works after the spec and the
            // caller's function object are gone.
            QObject::connect(action, &QAction::triggered, bar, [onItem, name] { onItem(name); });
            menu->addAction(action);
        }
    }
}

QAction* findMenuItem(QMenuBar* bar, const QString& name)
{
    if (!bar)
        return nullptr;
    const auto actions = bar->findChildren<QAction*>();
    // With duplicate names, the first action findChildren lists is returned; a lookup of
    // "editundo" finds "EditUndo".
    for (QAction* a : actions)
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void resetMenuEnables(QMenuBar* bar)
{
    if (!bar)
        return;
    const auto actions = bar->findChildren<QAction*>();
    for (QAction* a : actions) {
        const QVariant auto_ = a->property(kAutoEnable);
        // Separators are never enabled, including UntitledMenu2, whose autoEnable is true.
        if (auto_.isValid() && !a->isSeparator())
            a->setEnabled(auto_.toBool());
    }
}

const MenuBarSpec& mainMenuSpec()
{
    // Built once, on the first call. The fourth value is autoEnable, so only "Load songs back up",
    // the "Selvane Help" item and that one separator start enabled.
    static const MenuBarSpec menus = {
        {QStringLiteral("File"),
         QStringLiteral("File"),
         {
             {QStringLiteral("FileSave"), QStringLiteral("Save File"), QStringLiteral("Ctrl+S"), false},
             {QStringLiteral("FileLoadBackup"), QStringLiteral("Load songs back up"),
              QStringLiteral("Ctrl+Shift+O"), true},
             {QStringLiteral("UntitledMenu3"), QStringLiteral("-"), {}, false},
             {QStringLiteral("FilePrintsetup"), QStringLiteral("Page set up"), QStringLiteral("Ctrl+Shift+P"),
              false},
             {QStringLiteral("UntitledMenu2"), QStringLiteral("-"), {}, true},
         }},
        {QStringLiteral("UntitledMenu0"),
         QStringLiteral("Edit"),
         {
             {QStringLiteral("EditUndo"), QStringLiteral("Undo"), QStringLiteral("Ctrl+Z"), false},
             {QStringLiteral("UntitledMenu1"), QStringLiteral("-"), {}, false},
             {QStringLiteral("EditCut"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X"), false},
             {QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C"), false},
             {QStringLiteral("EditPaste"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V"), false},
             {QStringLiteral("EditClear"), QStringLiteral("Clear"), {}, false},
             {QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), QStringLiteral("Ctrl+A"), false},
         }},
        {QStringLiteral("Help"),
         QStringLiteral("Help"),
         {
             {QStringLiteral("helpsvhelp"), QStringLiteral("Selvane Help"), QStringLiteral("Ctrl+H"), true},
         }},
    };
    return menus;
}

namespace {
// What the Edit menu can do on a text field, whichever kind of field it is.
struct EditOps
{
    // A snapshot taken when editOpsOf runs; it is not updated if the field changes afterwards.
    bool selection = false, readOnly = false, undoAvailable = false, hasText = false;
    std::function<void()> undo, cut, copy, paste, clear, selectAll;
};

// Serves both QTextEdit and QPlainTextEdit, which offer the same cursor, document and edit calls
// used here.
template <class DocumentEdit> EditOps documentOps(DocumentEdit* t)
{
    return {t->textCursor().hasSelection(),
            t->isReadOnly(),
            t->document()->isUndoAvailable(),
            !t->document()->isEmpty(),
            [t] { t->undo(); },
            [t] { t->cut(); },
            [t] { t->copy(); },
            [t] { t->paste(); },
            [t] { t->textCursor().removeSelectedText(); },
            [t] { t->selectAll(); }};
}

// A null widget, or one that is none of the three field kinds, gives nullopt, because qobject_cast
// returns nullptr for both.
std::optional<EditOps> editOpsOf(QWidget* w)
{
    // One operation a line, as for the documents above.
    // clang-format off
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return EditOps{e->hasSelectedText(),
                       e->isReadOnly(),
                       e->isUndoAvailable(),
                       !e->text().isEmpty(),
                       [e] { e->undo(); },
                       [e] { e->cut(); },
                       [e] { e->copy(); },
                       [e] { e->paste(); },
                       [e] { e->del(); },
                       [e] { e->selectAll(); }};
    // clang-format on
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return documentOps(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return documentOps(p);
    return std::nullopt;
}

// Each standard Edit item: whether it can act on the field, and its action.
struct EditItem
{
    const char* name;
    bool (*enabled)(const EditOps&);
    // Pointer to the EditOps member to call, so one table serves every field kind.
    std::function<void()> EditOps::*action;
};

// A read-only field with a selection, for example, enables only Copy, plus Select All when it
// holds text.
const EditItem kEditItems[] = {
    {"EditUndo", [](const EditOps& o) { return o.undoAvailable && !o.readOnly; }, &EditOps::undo},
    {"EditCut", [](const EditOps& o) { return o.selection && !o.readOnly; }, &EditOps::cut},
    {"EditCopy", [](const EditOps& o) { return o.selection; }, &EditOps::copy},
    {"EditPaste", [](const EditOps& o) { return !o.readOnly; }, &EditOps::paste},
    {"EditClear", [](const EditOps& o) { return o.selection && !o.readOnly; }, &EditOps::clear},
    {"EditSelectAll", [](const EditOps& o) { return o.hasText; }, &EditOps::selectAll},
};
} // namespace

bool isStandardEditItem(const QString& name)
{
    return std::any_of(std::begin(kEditItems), std::end(kEditItems), [&](const EditItem& item) {
        return name.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0;
    });
}

void enableStandardEditItems(QMenuBar* bar)
{
    // With no text field focused, all six items present in the bar are disabled.
    const std::optional<EditOps> ops = editOpsOf(QApplication::focusWidget());
    for (const EditItem& item : kEditItems)
        if (QAction* a = findMenuItem(bar, QLatin1String(item.name)))
            a->setEnabled(ops && item.enabled(*ops));
}

void performStandardEditItem(const QString& name)
{
    const std::optional<EditOps> ops = editOpsOf(QApplication::focusWidget());
    if (!ops)
        return;
    // The enable rule is not checked again here, and a name that matches no entry does nothing.
    for (const EditItem& item : kEditItems)
        if (name.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            ((*ops).*item.action)();
}

bool selectAllInFocusedField(const QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    // The focused widget has to lie inside the given window, so a field in another window is left
    // alone.
    if (!focus || !window->isAncestorOf(focus))
        return false;
    const std::optional<EditOps> ops = editOpsOf(focus);
    if (!ops)
        return false;
    ops->selectAll();
    return true;
}

} // namespace shell
