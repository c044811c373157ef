#pragma once

// The rota window's tests: the members window's set-up (cards the test lays out, an empty
// profile, the welcome window's labels), the real rota window, the user's rota headings as at
// a fresh start, and the question about a changed rota answered by the test.

#include "MembersTest.h"
#include "TestSaveQuestion.h"

#include "team/Headingswindow.h"
#include "team/RotaWindow.h"

#include <QMouseEvent>

class RotaTest : public MembersTest
{
protected:
    RotaTest()
    {
        team::setRotaHeadings(team::defaultRotaHeadings());
        top.real[shell::WindowId::Rota] = realWindow<team::RotaWindow>();
    }
    ~RotaTest() override { team::setRotaHeadings(team::defaultRotaHeadings()); }

    static team::RotaWindow& rota()
    {
        team::RotaWindow& r = team::RotaWindow::get();
        r.show();
        return r;
    }

    // Every cell of the grid, row by row.
    static std::vector<QStringList> gridRows(const team::RotaWindow& r)
    {
        std::vector<QStringList> rows;
        for (int row = 0; row < r.Box->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < r.Box->columnCount(); ++col)
                cells.append(r.Box->cell(row, col));
            rows.push_back(cells);
        }
        return rows;
    }
    static QStringList gridHeadings(const team::RotaWindow& r)
    {
        QStringList h;
        for (int col = 0; col < r.Box->columnCount(); ++col)
            h.append(r.Box->heading(col));
        return h;
    }
    // Everything a rota file holds, as the window shows it.
    struct Shown
    {
        QStringList headings;
        QString info;
        QString date;
        std::vector<QStringList> rows;
        bool operator==(const Shown&) const = default;
    };
    static Shown shownRota(const team::RotaWindow& r)
    {
        return {gridHeadings(r), r.infofield->text(), r.datefield->text(), gridRows(r)};
    }

    ScopedTestSaveQuestion saving;

    // What the fixture "team/june.Rta" holds, row by row.
    static std::vector<QStringList> juneRows()
    {
        return {{"Ann", "Alto", "x", "", "x", "", "away 15th"},
                {"Bob", "Bass", "", "x", "", "x", ""},
                {QStringLiteral("Zoë"), "Keys", "", "", "", "", "new"}};
    }
};
