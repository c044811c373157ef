/*
 * Routes every window lookup through the one installed TopHooks, which is a do-nothing instance
 * until one is set. The navigation helpers show, hide or switch windows on whatever it returns,
 * and do nothing when that is nullptr.
 */
#include "shell/TopHooks.h"

#include "shell/SvWindow.h"

#include <QApplication>

namespace shell {

namespace {
TopHooks g_silent;
TopHooks* g_hooks = &g_silent;
} // namespace

SvWindow* TopHooks::window(WindowId, bool)
{
    return nullptr;
}

TopHooks& topHooks()
{
    return *g_hooks;
}

void setTopHooks(TopHooks* hooks)
{
    // A null pointer puts back the silent default, so topHooks() never dereferences null.
    g_hooks = hooks ? hooks : &g_silent;
}

namespace navigation {

SvWindow* window(WindowId id)
{
    return topHooks().window(id, true);
}

SvWindow* ifExists(WindowId id)
{
    return topHooks().window(id, false);
}

void show(WindowId id)
{
    if (SvWindow* w = window(id))
        w->show();
}

void hide(WindowId id)
{
    if (SvWindow* w = window(id))
        w->hide();
}

void leaveFor(SvWindow& from, WindowId to)
{
    from.hide();
    show(to);
}

void goHome(SvWindow& from)
{
    leaveFor(from, WindowId::Welcome);
}

bool nothingOnShow(const QWidget* except)
{
    const auto windows = QApplication::topLevelWidgets();
    // Only a visible SvWindow counts; any other top-level widget leaves the answer unchanged.
    for (const QWidget* w : windows)
        if (w != except && w->isVisible() && qobject_cast<const SvWindow*>(w))
            return false;
    return true;
}

void commitOpenEditors()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* window = qobject_cast<SvWindow*>(w))
            window->commitOpenEditors();
}

void showWelcomeIfNothingOnShow()
{
    if (nothingOnShow())
        show(WindowId::Welcome);
}

} // namespace navigation

} // namespace shell
