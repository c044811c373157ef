#include "Sights.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The start-up bench looks for texts in a window's pixels: a list's heading and the rows that fit,
// a field's first line, or an empty box. Here the window is a list drawn by Qt as the program
// draws its own.
namespace {

QFont mono(int size)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(size);
    return font;
}

QString row(int i)
{
    return QStringLiteral("%1 Song %1 amazing grace how sweet the sound").arg(i);
}

// A list 226 x 300 showing `rows` of the rows, and its picture.
QImage listShowing(int rows)
{
    QTreeWidget list;
    list.resize(226, 300);
    list.setFont(mono(12));
    list.setHeaderLabels({QStringLiteral("Library")});
    list.setRootIsDecorated(false);
    for (int i = 0; i < rows; ++i)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{row(i)}));
    return list.grab().toImage();
}

const QRect kInside(2, 2, 222, 296);

// The heading and as many rows as asked for, each as much as surely shows.
QStringList expected(int rows, const QString& changedRow = {})
{
    QStringList lines{QStringLiteral("Library")};
    for (int i = 0; i < rows; ++i)
        lines.append(bench::surelyShown(i == 3 && !changedRow.isEmpty() ? changedRow : row(i), mono(12),
                                        kInside.width()));
    return lines;
}

TEST(SightsTest, AListShowsItsHeadingAndTheRowsThatFitAndNothingLess)
{
    struct Case
    {
        const char* what;
        int shown;         // rows in the list
        QStringList lines; // asked for
        bool seen;
    } cases[] = {
        {"more rows than fit, all asked for", 40, expected(40), true},
        {"as many rows as asked for", 6, expected(6), true},
        {"half the rows", 10, expected(40), false},
        {"no rows", 0, expected(40), false},
        {"one letter of a row otherwise", 40,
         expected(40, QStringLiteral("3 Song 3 amasing grace how sweet the sound")), false},
        {"the next row in its place", 40, expected(40, row(4)), false},
    };
    for (const Case& c : cases) {
        const bench::Sight sight("the list", kInside, mono(12), c.lines);
        EXPECT_EQ(sight.missing(listShowing(c.shown)).empty(), c.seen) << c.what;
    }
}

TEST(SightsTest, AnEmptyBoxIsWhiteThroughout)
{
    const bench::Sight rows("the list's rows", kInside.adjusted(0, 17, 0, 0)); // below the heading
    EXPECT_EQ(rows.missing(listShowing(0)), "");
    EXPECT_EQ(rows.missing(listShowing(1)), "the list's rows was not empty");
    QImage unpainted(226, 300, QImage::Format_RGB32);
    unpainted.fill(QColor(239, 239, 239));
    EXPECT_EQ(rows.missing(unpainted), "the list's rows was not empty");
}

TEST(SightsTest, AFieldShowsTheStartOfItsFirstLineWhereverItWrapsIt)
{
    const QString line = QStringLiteral("forever see see blind holy wretch Herr gloire found Ehre once lost");
    QPlainTextEdit field;
    field.resize(389, 200);
    field.setFont(mono(14));
    field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field.setPlainText(line + QStringLiteral("\nsecond line"));
    const QRect inside(2, 2, 389 - 4 - 16, 196);
    const QString shown = bench::surelyShown(line, mono(14), inside.width());
    EXPECT_TRUE(line.startsWith(shown + QLatin1Char(' '))) << shown.toStdString();
    EXPECT_EQ(bench::Sight("the field", inside, mono(14), {shown}).missing(field.grab().toImage()), "");
    field.clear();
    EXPECT_EQ(bench::Sight("the field", inside, mono(14), {shown}).missing(field.grab().toImage()),
              "the field did not show \"" + shown.toStdString() + "\"");
}

} // namespace
