/*
 * Compares a window's menu bar with a table of rows. First it checks the whole bar, in order, as
 * "menu caption/item name" strings. Then it checks each named item's separator state, text and
 * shortcut. A second check asks the window to update its items and requires every command row to
 * be enabled and handled.
 */
#include "MenuBarCheck.h"

#include "shell/SvWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

void expectMenuRows(const shell::SvWindow& w, const std::vector<MenuRow>& rows)
{
    auto* bar = qobject_cast<QMenuBar*>(w.menuWidget());
    // ASSERT returns from this void function, so nothing more is checked without a bar.
    ASSERT_NE(bar, nullptr);
    QStringList actual;
    for (QAction* menuAction : bar->actions())
        for (QAction* item : menuAction->menu()->actions())
            actual << menuAction->text() + QLatin1Char('/') + item->objectName();
    QStringList expected;
    for (const MenuRow& row : rows)
        expected << QLatin1String(row.menu) + QLatin1Char('/') + QLatin1String(row.name);
    EXPECT_EQ(actual, expected);

    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QAction* a = w.menuItem(QLatin1String(row.name));
        ASSERT_NE(a, nullptr);
        // An empty text in the table marks a separator, and a separator's text and shortcut are
        // not compared.
        EXPECT_EQ(a->isSeparator(), QByteArray(row.text).isEmpty());
        if (a->isSeparator())
            continue;
        EXPECT_EQ(a->text(), QLatin1String(row.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(row.shortcut)));
    }
}

void expectCommandsOffered(shell::SvWindow& w, const std::vector<MenuRow>& rows,
                           const std::function<bool(const QString& name)>& fieldCommand)
{
    // Updated first, so the enabled states read below are those updateMenuItems sets for the
    // window as it is now.
    w.updateMenuItems();
    for (const MenuRow& row : rows) {
        const QString name = QLatin1String(row.name);
        if (QByteArray(row.text).isEmpty() || (fieldCommand && fieldCommand(name)))
            continue;
        SCOPED_TRACE(row.name);
        const QAction* a = w.menuItem(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(w.hasMenuHandler(name));
    }
}
