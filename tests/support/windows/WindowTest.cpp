#include "WindowTest.h"

#include "platformgui/Fonts.h"
#include "shell/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

StubTopHooks::~StubTopHooks()
{
    for (auto& [id, stub] : m_stubs)
        delete stub.data();
}

QString windowName(shell::WindowId id)
{
    switch (id) {
    case shell::WindowId::Welcome:
        return QStringLiteral("mainwindow");
    case shell::WindowId::Songs:
        return QStringLiteral("Songwindow");
    case shell::WindowId::Filters:
        return QStringLiteral("Filters");
    case shell::WindowId::Preview:
        return QStringLiteral("pwindow");
    case shell::WindowId::Meetings:
        return QStringLiteral("meetingwindow");
    case shell::WindowId::Desk:
        return QStringLiteral("Pjwindow");
    case shell::WindowId::Output:
        return QStringLiteral("Words");
    case shell::WindowId::Transpose:
        return QStringLiteral("twindow");
    case shell::WindowId::Members:
        return QStringLiteral("personelwindow");
    case shell::WindowId::Rota:
        return QStringLiteral("RotaWindow");
    case shell::WindowId::Calendar:
        return QStringLiteral("cwindow");
    }
    return {};
}

shell::SvWindow* StubTopHooks::window(shell::WindowId id, bool create)
{
    if (const auto it = real.find(id); it != real.end())
        return it->second(create);
    QPointer<shell::SvWindow>& stub = m_stubs[id];
    if (!stub && create)
        stub = new shell::SvWindow(windowName(id));
    return stub.data();
}

WindowTest::WindowTest()
{
    shell::windowregistry::destroyAll();
    shell::setTopHooks(&top);
}

WindowTest::~WindowTest()
{
    shell::windowregistry::destroyAll();
    shell::setTopHooks(nullptr);
}

bool WindowTest::onShow(shell::WindowId id)
{
    const shell::SvWindow* w = shell::navigation::ifExists(id);
    return w && w->isVisible();
}

bool laidOut(const QMainWindow& w)
{
    return QTest::qWaitFor([&w] {
        const int menu = w.menuWidget() ? w.menuWidget()->height() : 0;
        return w.centralWidget()->size() == w.size() - QSize(0, menu);
    });
}

void awayForADialog(QWidget& window)
{
    {
        QWidget box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &away);
    }
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &back);
}

void screenReaderToggle(QAbstractButton* button)
{
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(told, nullptr);
    ASSERT_NE(told->actionInterface(), nullptr);
    ASSERT_TRUE(told->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    told->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

const std::vector<ToggleWay>& waysToToggle()
{
    static const std::vector<ToggleWay> ways = {
        {"set from the program", [](QAbstractButton* b) { b->setChecked(!b->isChecked()); }},
        {"toggled", [](QAbstractButton* b) { b->toggle(); }},
        {"Space", [](QAbstractButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
        {"a screen reader's Toggle", screenReaderToggle},
    };
    return ways;
}

void shiftClick(QWidget* w)
{
    auto* keys = dynamic_cast<TestKeyState*>(&platform::keyState());
    ASSERT_NE(keys, nullptr) << "no test key state installed";
    const bool held = keys->shift;
    keys->shift = true;
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier);
    keys->shift = held;
}

QString shownText(const QWidget* control)
{
    if (const auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(control))
        return t->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (const auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (const auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (const auto* l = qobject_cast<const shell::ListBox*>(control))
        return l->heading(0);
    return {};
}

QString shownText(const QAbstractItemView* list, int row, int column)
{
    return list->model()->data(list->model()->index(row, column)).toString();
}

QStringList menuRows(const QComboBox* menu)
{
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i)
        rows.append(menu->itemText(i));
    return rows;
}

QPoint rowCentre(const QTreeWidget* list, int row)
{
    return list->visualItemRect(list->topLevelItem(row)).center();
}

void clickRow(QTreeWidget* list, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(list->topLevelItem(row), nullptr) << row;
    QTest::mouseClick(list->viewport(), button, modifiers, rowCentre(list, row));
}

QLineEdit* cellEditor(const QTreeWidget* list)
{
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

QLineEdit* editCell(QTreeWidget* list, int row, int column)
{
    list->setCurrentItem(list->topLevelItem(row), column);
    QTest::keyClick(list, Qt::Key_F2);
    return cellEditor(list);
}

void typeIntoCell(QTreeWidget* list, int row, int column, const QString& text, bool pressReturn)
{
    QLineEdit* editor = editCell(list, row, column);
    ASSERT_NE(editor, nullptr) << row << " " << column;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (pressReturn) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over after the key
    } else {
        ASSERT_EQ(cellEditor(list), editor);
    }
}

QRect placed(const QWidget& window, const QWidget* control)
{
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    const QWidget* content = main && main->centralWidget() ? main->centralWidget() : &window;
    if (!content->isAncestorOf(control))
        return control->geometry();
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

void expectControls(const QWidget& window, const std::vector<ExpectedControl>& table,
                    const std::function<void(const QWidget&)>& also)
{
    for (const ExpectedControl& c : table) {
        SCOPED_TRACE(c.control.name.toStdString());
        const QWidget* w = c.control.handle;
        if (w) {
            EXPECT_EQ(w->objectName(), c.control.name);
        } else {
            w = window.findChild<QWidget*>(c.control.name);
        }
        if (!w) {
            ADD_FAILURE() << "the window has no such control";
            continue;
        }
        EXPECT_EQ(placed(window, w), c.at);
        if (c.text) {
            EXPECT_EQ(shownText(w), *c.text);
        }
        if (c.font) {
            EXPECT_EQ(w->font().family(), platform::fonts::family(*c.font));
        }
        if (c.size) {
            EXPECT_EQ(w->font().pixelSize(), c.size);
        }
        if (c.bold) {
            EXPECT_EQ(w->font().bold(), *c.bold);
        }
        if (c.align) {
            const auto* label = qobject_cast<const QLabel*>(w);
            if (label) {
                EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, *c.align);
            } else {
                ADD_FAILURE() << "only a label's alignment is checked";
            }
        }
        if (also)
            also(*w);
    }
}
