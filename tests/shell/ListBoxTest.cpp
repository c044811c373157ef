#include "WindowTest.h"

#include "shell/Controls.h"

#include <QSignalSpy>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

// Rows filled at once or one by one read back, and show, as they were given; a row changed by the
// program or by the person editing it shows its new text and tells the view so.
TEST(ListBoxTest, RowsShowAsGivenAndAsChanged)
{
    shell::ListBox box(QStringLiteral("box"), 2);
    box.setRows({QStringLiteral("1 One"), QStringLiteral("2 Two"), QStringLiteral("3 Three")});
    box.insertRow(1, QStringLiteral("1a"));
    box.addRow(QStringLiteral("4 Four"));
    const QStringList given = {"1 One", "1a", "2 Two", "3 Three", "4 Four"};
    EXPECT_EQ(box.rows(), given);
    for (int row = 0; row < box.rowCount(); ++row) {
        EXPECT_EQ(shownText(&box, row), given[row]);
        EXPECT_FALSE(box.topLevelItem(row)->flags() & Qt::ItemIsDropEnabled); // rows are not drop targets
    }

    QSignalSpy changed(box.model(), &QAbstractItemModel::dataChanged);
    const std::vector<std::tuple<const char*, std::function<void()>, int, int, QString>> changes = {
        {"by the program", [&] { box.setCell(2, 0, QStringLiteral("2 Deux")); }, 2, 0, "2 Deux"},
        {"by the person", [&] { box.model()->setData(box.model()->index(0, 0), QStringLiteral("1 Un")); }, 0,
         0, "1 Un"},
        {"a second column", [&] { box.setCell(3, 1, QStringLiteral("G")); }, 3, 1, "G"},
        {"changed twice", [&] { box.setCell(2, 0, QStringLiteral("2 Zwei")); }, 2, 0, "2 Zwei"},
    };
    for (const auto& [name, change, row, column, text] : changes) {
        SCOPED_TRACE(name);
        changed.clear();
        change();
        EXPECT_EQ(box.cell(row, column), text);
        EXPECT_EQ(shownText(&box, row, column), text);
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(box.cell(3), QStringLiteral("3 Three"));
    box.removeRow(1);
    EXPECT_EQ(box.rows(), (QStringList{"1 Un", "2 Zwei", "3 Three", "4 Four"}));
}

// Large lists filled, refilled and emptied, two at once, keep exactly the rows they were given:
// the room of rows deleted from one list serves the rows of another.
TEST(ListBoxTest, LargeListsRefilledKeepTheirRows)
{
    const auto numbered = [](const QString& prefix, int count) {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows.append(prefix + QString::number(i));
        return rows;
    };
    shell::ListBox first(QStringLiteral("first"), 1);
    shell::ListBox second(QStringLiteral("second"), 1);
    first.setRows(numbered(QStringLiteral("a"), 20000));
    second.setRows(numbered(QStringLiteral("b"), 3));
    first.setRows(numbered(QStringLiteral("c"), 5000));
    second.setRows(numbered(QStringLiteral("d"), 30000));
    for (int i = 0; i < 100; ++i)
        first.removeRow(0);
    first.insertRow(0, QStringLiteral("top"));
    second.deleteAllRows();
    second.addRow(QStringLiteral("only"));

    QStringList expected = numbered(QStringLiteral("c"), 5000).mid(100);
    expected.prepend(QStringLiteral("top"));
    EXPECT_EQ(first.rows(), expected);
    EXPECT_EQ(shownText(&first, 4899), QStringLiteral("c4998"));
    EXPECT_EQ(second.rows(), QStringList{QStringLiteral("only")});
}

// Rows are made and lists filled on the main thread alone: made on another (the thread the song
// file is read on, say), a debug build stops there and says so.
TEST(ListBoxDeathTest, RowsAreMadeOnTheMainThreadAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    shell::ListBox box(QStringLiteral("box"));
    const std::vector<std::pair<const char*, std::function<void()>>> work = {
        {"a row added", [&] { box.addRow(QStringLiteral("1 One")); }},
        {"the list filled", [&] { box.setRows({QStringLiteral("1 One")}); }},
    };
    for (const auto& [name, job] : work) {
        SCOPED_TRACE(name);
        EXPECT_DEATH(std::thread(job).join(), "off the main thread");
    }
    box.addRow(QStringLiteral("1 One")); // on the main thread, as ever
    EXPECT_EQ(box.rowCount(), 1);
}
