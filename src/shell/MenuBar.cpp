#include "shell/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {

namespace {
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
            auto* action = new QAction(item.text == QLatin1String("-") ? QString() : item.text, menu);
            action->setObjectName(item.name);
            action->setSeparator(item.text == QLatin1String("-"));
            action->setProperty(kAutoEnable, item.autoEnable);
            if (!item.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(item.shortcut));
                action->setShortcutContext(Qt::WindowShortcut);
            }
            action->setCheckable(item.checkable);
            action->setEnabled(item.autoEnable);
            const QString name = item.name;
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
        if (auto_.isValid() && !a->isSeparator())
            a->setEnabled(auto_.toBool());
    }
}

const MenuBarSpec& mainMenuSpec()
{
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

const MenuSpec& mainEditMenu()
{
    return mainMenuSpec()[1];
}

bool isStandardEditItem(const QString& name)
{
    static const QStringList names = {QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                      QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                      QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    return names.contains(name, Qt::CaseInsensitive);
}

namespace {
struct EditState
{
    bool undo = false, cut = false, copy = false, paste = false, clear = false, all = false;
};

EditState editStateOf(QWidget* w)
{
    EditState s;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const bool sel = e->hasSelectedText();
        s.undo = e->isUndoAvailable() && !e->isReadOnly();
        s.cut = sel && !e->isReadOnly();
        s.copy = sel;
        s.paste = !e->isReadOnly();
        s.clear = sel && !e->isReadOnly();
        s.all = !e->text().isEmpty();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        const bool sel = t->textCursor().hasSelection();
        s.undo = t->document()->isUndoAvailable() && !t->isReadOnly();
        s.cut = sel && !t->isReadOnly();
        s.copy = sel;
        s.paste = !t->isReadOnly();
        s.clear = s.cut;
        s.all = !t->document()->isEmpty();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        const bool sel = p->textCursor().hasSelection();
        s.undo = p->document()->isUndoAvailable() && !p->isReadOnly();
        s.cut = sel && !p->isReadOnly();
        s.copy = sel;
        s.paste = !p->isReadOnly();
        s.clear = s.cut;
        s.all = !p->document()->isEmpty();
    }
    return s;
}

void setIf(QMenuBar* bar, const char* name, bool on)
{
    if (QAction* a = findMenuItem(bar, QLatin1String(name)))
        a->setEnabled(on);
}
} // namespace

void enableStandardEditItems(QMenuBar* bar)
{
    const EditState s = editStateOf(QApplication::focusWidget());
    setIf(bar, "EditUndo", s.undo);
    setIf(bar, "EditCut", s.cut);
    setIf(bar, "EditCopy", s.copy);
    setIf(bar, "EditPaste", s.paste);
    setIf(bar, "EditClear", s.clear);
    setIf(bar, "EditSelectAll", s.all);
}

void performStandardEditItem(const QString& name)
{
    QWidget* w = QApplication::focusWidget();
    const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (is("EditUndo"))
            e->undo();
        else if (is("EditCut"))
            e->cut();
        else if (is("EditCopy"))
            e->copy();
        else if (is("EditPaste"))
            e->paste();
        else if (is("EditClear"))
            e->del();
        else if (is("EditSelectAll"))
            e->selectAll();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        if (is("EditUndo"))
            t->undo();
        else if (is("EditCut"))
            t->cut();
        else if (is("EditCopy"))
            t->copy();
        else if (is("EditPaste"))
            t->paste();
        else if (is("EditClear"))
            t->textCursor().removeSelectedText();
        else if (is("EditSelectAll"))
            t->selectAll();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (is("EditUndo"))
            p->undo();
        else if (is("EditCut"))
            p->cut();
        else if (is("EditCopy"))
            p->copy();
        else if (is("EditPaste"))
            p->paste();
        else if (is("EditClear"))
            p->textCursor().removeSelectedText();
        else if (is("EditSelectAll"))
            p->selectAll();
    }
}

} // namespace shell
