/*
 * Keeps the rota's user headings in one store for the whole run and pushes each new set to the
 * rota window's grid, if that window exists.
 */
#include "team/TeamServices.h"

#include "team/RotaWindow.h"

namespace team {

RotaHeadings defaultRotaHeadings()
{
    return {QStringLiteral("date 1"), QStringLiteral("date 2"), QStringLiteral("date 3"),
            QStringLiteral("date 4"), QStringLiteral("note")};
}

namespace {
RotaHeadings& storedHeadings()
{
    // Made from the defaults on first use, so a read before any set sees "date 1" to "date 4" and
    // "note".
    static RotaHeadings h = defaultRotaHeadings();
    return h;
}
} // namespace

const RotaHeadings& rotaHeadings()
{
    return storedHeadings();
}

void setRotaHeadings(const RotaHeadings& headings)
{
    storedHeadings() = headings;
    if (RotaWindow* w = shell::WindowAccessor<RotaWindow>::ifExists())
        w->showUserHeadings(headings);
}

} // namespace team
