#include "WindowTest.h"

#include "shell/ControlNames.h"
#include "shell/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

QStringList numbered(const QString& prefix, int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows.append(QString::number(i) + QLatin1Char(' ') + prefix + QString::number(i));
    return rows;
}

// The same list twice, side by side in one window: as a list box of one column and as a row list,
// each set up as the song window sets up its title list.
struct TwoLists
{
    QWidget window;
    shell::ListBox* box = new shell::ListBox(QStringLiteral("box"), 1, &window);
    shell::RowList* list = new shell::RowList(QStringLiteral("list"), &window);

    TwoLists()
    {
        window.resize(500, 450);
        QFont font(QStringLiteral("Courier"));
        font.setPixelSize(12);
        setUp(box, font, 10);
        setUp(list, font, 260);
        box->setHeadings({QStringLiteral("Library")});
        list->setHeadings({QStringLiteral("Library")});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <class List> static void setUp(List* l, const QFont& font, int left)
    {
        l->setFont(font);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->setDragEnabled(false);
        l->passTypingToWindow();
        l->setGeometry(left, 10, 226, 425);
    }

    void both(const std::function<void(shell::ListBox*)>& toBox,
              const std::function<void(shell::RowList*)>& toList)
    {
        toBox(box);
        toList(list);
        QCoreApplication::processEvents();
    }

    // What each shows on screen, pixel for pixel, each while it holds the keyboard: as the window
    // was painted, changes and all, not drawn afresh.
    std::pair<QImage, QImage> shown() const { return {shown(box), shown(list)}; }
    static QImage shown(QWidget* l)
    {
        l->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(l->hasFocus());
        const QRect at = l->geometry();
        return l->screen()
            ->grabWindow(l->window()->winId(), at.x(), at.y(), at.width(), at.height())
            .toImage();
    }
};

} // namespace

// A row list shows what a list box of one column with the same rows shows, pixel for pixel: the
// heading, the rows, the row chosen and the scroll bar, as it is filled, scrolled, chosen in and
// emptied. It reads its rows back as given, and a screen reader hears its heading as its name.
TEST(RowListTest, ShowsAndReadsAsAListBoxOfTheSameRows)
{
    TwoLists lists;
    const QStringList rows = numbered(QStringLiteral("Song "), 500);
    const std::vector<
        std::tuple<const char*, std::function<void(shell::ListBox*)>, std::function<void(shell::RowList*)>>>
        steps = {
            {"empty", [](shell::ListBox*) {}, [](shell::RowList*) {}},
            {"filled", [&](shell::ListBox* b) { b->setRows(rows); },
             [&](shell::RowList* l) { l->setRows(rows); }},
            {"a row chosen", [](shell::ListBox* b) { b->setListIndex(3); },
             [](shell::RowList* l) { l->setListIndex(3); }},
            {"scrolled to a row chosen far down",
             [](shell::ListBox* b) {
                 b->setListIndex(420);
                 b->scrollToItem(b->topLevelItem(420));
             },
             [](shell::RowList* l) {
                 l->setListIndex(420);
                 l->scrollToRow(420);
             }},
            {"a new heading", [](shell::ListBox* b) { b->setHeading(0, QStringLiteral("Songs in: G")); },
             [](shell::RowList* l) { l->setHeading(0, QStringLiteral("Songs in: G")); }},
            {"refilled", [&](shell::ListBox* b) { b->setRows(rows.mid(7, 30)); },
             [&](shell::RowList* l) { l->setRows(rows.mid(7, 30)); }},
            {"no row chosen", [](shell::ListBox* b) { b->setListIndex(-1); },
             [](shell::RowList* l) { l->setListIndex(-1); }},
            {"emptied", [](shell::ListBox* b) { b->deleteAllRows(); },
             [](shell::RowList* l) { l->deleteAllRows(); }},
        };
    for (const auto& [name, toBox, toList] : steps) {
        SCOPED_TRACE(name);
        lists.both(toBox, toList);
        const auto [box, list] = lists.shown();
        EXPECT_EQ(box.size(), list.size());
        EXPECT_TRUE(box == list) << "the row list does not show what the list box shows";
        EXPECT_EQ(lists.list->rows(), lists.box->rows());
        EXPECT_EQ(lists.list->rowCount(), lists.box->rowCount());
        EXPECT_EQ(lists.list->listIndex(), lists.box->listIndex());
        EXPECT_EQ(lists.list->heading(), lists.box->heading(0));
        EXPECT_EQ(lists.list->verticalScrollBar()->value(), lists.box->verticalScrollBar()->value());
        if (lists.box->rowCount() > 0) {
            const auto flags = [](const QAbstractItemView* v) {
                return v->model()->flags(v->model()->index(0, 0));
            };
            EXPECT_EQ(flags(lists.list), flags(lists.box));
        }
        for (int row : {-1, 0, 5, lists.box->rowCount() - 1, lists.box->rowCount()}) {
            EXPECT_EQ(lists.list->cell(row), lists.box->cell(row)) << row;
            EXPECT_EQ(lists.list->cell(row, 1), QString()) << row; // one column
        }
    }
    // Set up alike: how rows are chosen, edited, dragged and dropped on, and the heading clicked.
    const shell::ListBox* box = lists.box;
    const shell::RowList* list = lists.list;
    EXPECT_EQ(list->selectionMode(), box->selectionMode());
    EXPECT_EQ(list->selectionBehavior(), box->selectionBehavior());
    EXPECT_EQ(list->editTriggers(), box->editTriggers());
    EXPECT_EQ(list->dragDropMode(), box->dragDropMode());
    EXPECT_EQ(list->acceptDrops(), box->acceptDrops());
    EXPECT_EQ(list->header()->sectionsClickable(), box->header()->sectionsClickable());
    EXPECT_EQ(list->isSortingEnabled(), box->isSortingEnabled());
    EXPECT_EQ(list->focusPolicy(), box->focusPolicy());

    shell::controlnames::nameControls(&lists.window);
    const auto spoken = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(spoken(lists.list), QStringLiteral("Songs in: G"));
    EXPECT_EQ(spoken(lists.list), spoken(lists.box));
}

// Tens of thousands of rows fill the list at once and read back as given; a fill clears the row
// chosen and leaves none.
TEST(RowListTest, LargeListsFillAndRefill)
{
    shell::RowList list(QStringLiteral("list"));
    const QStringList many = numbered(QStringLiteral("a"), 30000);
    list.setRows(many);
    list.setListIndex(29999);
    EXPECT_EQ(list.listIndex(), 29999);
    EXPECT_EQ(list.rows(), many);
    EXPECT_EQ(list.cell(29999), many.last());
    EXPECT_EQ(shownText(&list, 12345), many.at(12345));

    const QStringList few = numbered(QStringLiteral("b"), 3);
    list.setRows(few);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.rows(), few);
    EXPECT_EQ(list.cell(3), QString());
}

// A change of the row chosen is told, by the program or by a click, but not while the list's
// signals are blocked (as while the program refills it); a character typed goes on to the window,
// and the arrow keys stay the list's.
TEST(RowListTest, ChoosingIsToldUnlessHeldBackAndTypingGoesOn)
{
    QWidget window;
    window.resize(300, 450);
    auto* list = new shell::RowList(QStringLiteral("list"), &window);
    list->setGeometry(10, 10, 226, 425);
    list->passTypingToWindow();
    list->setRows(numbered(QStringLiteral("c"), 40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy told(list, &shell::RowList::rowSelectionChanged);

    list->setListIndex(2);
    EXPECT_EQ(list->listIndex(), 2);
    EXPECT_GE(told.count(), 1);

    told.clear();
    {
        const QSignalBlocker quiet(list);
        list->setListIndex(5);
        list->setRows(numbered(QStringLiteral("d"), 40));
    }
    EXPECT_EQ(told.count(), 0);

    clickRow(list, 4);
    EXPECT_EQ(list->listIndex(), 4);
    EXPECT_GE(told.count(), 1);

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(list, &letter);
    EXPECT_FALSE(letter.isAccepted()); // on to the window
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->listIndex(), 5);
}

// Counts the paints of a widget.
class Paints : public QObject
{
public:
    explicit Paints(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// As a window goes to the back and comes to the front again, its lists draw their rows and heading
// rows again only where the palette gives the row chosen other colours then, and they show them;
// with the same colours nothing is drawn again, and what the window shows is what drawing it afresh
// gives.
TEST(RowListTest, RowsAreDrawnAgainAsTheWindowComesToTheFrontOnlyWhereTheColoursChange)
{
    for (const bool otherColours : {false, true}) {
        SCOPED_TRACE(otherColours ? "other colours in the back" : "the same colours in the back");
        TwoLists lists;
        QPalette palette = lists.window.palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                             palette.brush(QPalette::Active, QPalette::ColorRole(role)));
        if (otherColours)
            palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 128, 0));
        lists.window.setPalette(palette);
        const QStringList rows = numbered(QStringLiteral("Song "), 60);
        lists.both(
            [&](shell::ListBox* b) {
                b->setRows(rows);
                b->setListIndex(2);
            },
            [&](shell::RowList* l) {
                l->setRows(rows);
                l->setListIndex(2);
            });
        // The keyboard elsewhere in the window, as in the song window: a list that holds it draws
        // its row chosen otherwise in the back.
        auto* field = new QLineEdit(&lists.window);
        field->setGeometry(10, 440, 100, 20);
        field->show();
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Their heading rows are views of their own.
        const QList<QAbstractItemView*> views = {lists.box, lists.list, lists.box->header(),
                                                 lists.list->header()};
        std::vector<std::unique_ptr<Paints>> paints;
        for (QAbstractItemView* v : views)
            paints.push_back(std::make_unique<Paints>(v->viewport()));

        QWidget other;
        other.setGeometry(600, 10, 100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QCoreApplication::processEvents();
        for (QAbstractItemView* v :
             {static_cast<QAbstractItemView*>(lists.box), static_cast<QAbstractItemView*>(lists.list)}) {
            const QRect row = v->visualRect(v->model()->index(2, 0));
            const QPoint inRow =
                v->viewport()->mapTo(&lists.window, row.center() + QPoint(row.width() / 3, 0));
            const QColor shown = v->screen()
                                     ->grabWindow(lists.window.winId(), inRow.x(), inRow.y(), 1, 1)
                                     .toImage()
                                     .pixelColor(0, 0);
            EXPECT_EQ(shown, palette.color(QPalette::Inactive, QPalette::Highlight))
                << v->objectName().toStdString();
        }
        lists.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lists.window));
        QCoreApplication::processEvents();

        // Counted before any is drawn afresh below, which draws its heading row too.
        const auto name = [&](size_t i) {
            return i < 2 ? views[int(i)]->objectName().toStdString()
                         : views[int(i)]->parent()->objectName().toStdString() + " heading";
        };
        for (size_t i = 0; i < paints.size(); ++i) {
            SCOPED_TRACE(name(i));
            if (otherColours)
                EXPECT_GE(paints[i]->count, 2);
            else
                EXPECT_EQ(paints[i]->count, 0);
        }
        for (size_t i = 0; i < paints.size(); ++i) {
            SCOPED_TRACE(name(i));
            QAbstractItemView* v = views[int(i)];
            const QRect at(v->mapTo(&lists.window, QPoint()), v->size());
            const QImage shown =
                v->screen()
                    ->grabWindow(lists.window.winId(), at.x(), at.y(), at.width(), at.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == v->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A row list is filled on the main thread alone: filled on another, a debug build stops there.
TEST(RowListDeathTest, FilledOnTheMainThreadAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    shell::RowList list(QStringLiteral("list"));
    EXPECT_DEATH(std::thread([&] { list.setRows({QStringLiteral("1 One")}); }).join(), "off the main thread");
    list.setRows({QStringLiteral("1 One")});
    EXPECT_EQ(list.rowCount(), 1);
}
