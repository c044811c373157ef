#include "WindowTest.h"

#include "platformgui/Fonts.h"
#include "shell/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <exception>
#include <memory>
#include <utility>

// A stub already destroyed elsewhere leaves its QPointer null, and deleting a null pointer does
// nothing, so only stubs still alive are deleted here.
StubTopHooks::~StubTopHooks()
{
    for (auto& [id, stub] : m_stubs)
        delete stub.data();
}

// An id not listed in the switch falls through to an empty name.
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
    // A real window wins over a stub, and `create` is passed on, so a real accessor may return
    // null when asked not to create.
    if (const auto it = real.find(id); it != real.end())
        return it->second(create);
    // operator[] adds an empty entry on the first lookup, so an id first asked for without
    // `create` is still made by a later call with it.
    QPointer<shell::SvWindow>& stub = m_stubs[id];
    if (!stub && create)
        stub = new shell::SvWindow(windowName(id));
    return stub.data();
}

// The modal show found now is kept so that end() can put it back; windows left from an earlier
// test are destroyed before this test's top is installed.
TestWindows::TestWindows(shell::TopHooks& top, ScopedCoreSeams& seams)
    : m_seams(seams), m_modalShow(shell::modalShow())
{
    shell::windowregistry::destroyAll();
    shell::setTopHooks(&top);
}

void TestWindows::end()
{
    // std::exchange returns the old flag, so the destructor's call after an explicit end() does
    // nothing.
    if (std::exchange(m_ended, true))
        return;
    // Callbacks into the test go before the windows, so a window being destroyed cannot reach the
    // test's locals.
    m_seams.dropCallbacks();
    shell::modalShow() = m_modalShow;
    shell::windowregistry::destroyAll();
    shell::setTopHooks(nullptr);
}

bool WindowTest::onShow(shell::WindowId id)
{
    // ifExists only looks, so asking never creates the window.
    const shell::SvWindow* w = shell::navigation::ifExists(id);
    return w && w->isVisible();
}

bool laidOut(const QMainWindow& w)
{
    // For example, a 400×300 window with a 20-pixel menu bar is laid out once its central widget
    // is 400×280; the window must have a central widget.
    return QTest::qWaitFor([&w] {
        const int menu = w.menuWidget() ? w.menuWidget()->height() : 0;
        return w.centralWidget()->size() == w.size() - QSize(0, menu);
    });
}

namespace {
struct TestStopped : std::exception
{
    // GoogleTest reports an exception escaping a test with its what() text, which points back at
    // the failure stopTest added.
    const char* what() const noexcept override { return "the test was ended by the failure above"; }
};

// Counts the activations the platform delivers to a window.
class Activations : public QObject
{
public:
    // The filter counts only while this object lives, so the caller makes it before the show whose
    // activation it waits for.
    explicit Activations(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    ~Activations() override { m_window.removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowActivate)
            ++count;
        // Returning false lets every event still reach the window.
        return false;
    }

private:
    QWidget& m_window;
};

// Whether the window holds the front: it is the active window, or the platform's focus window
// (which the headless platform leaves on a window it hid, so that showing it again activates nothing).
bool holdsTheFront(const QWidget& w)
{
    return w.isActiveWindow() || (w.windowHandle() && QGuiApplication::focusWindow() == w.windowHandle());
}

// A window of no use but to take the front: another program's, or a message box when modal.
std::unique_ptr<QWidget> anotherWindow(const char* name, bool modal = false)
{
    // The window is not shown here; frontTo shows it, and modality makes it behave like a message
    // box.
    auto other = std::make_unique<QWidget>();
    other->setObjectName(QLatin1String(name));
    if (modal)
        other->setWindowModality(Qt::ApplicationModal);
    other->setGeometry(0, 0, 10, 10);
    return other;
}

// The other window takes the front from `from`, through the activation the platform delivers (or a
// window the program shows meanwhile takes it); false when `from` keeps it.
[[nodiscard]] bool frontTo(QWidget& other, const QWidget& from)
{
    other.show();
    other.activateWindow();
    // True as soon as `from` loses the front, even when a different window took it.
    return QTest::qWaitFor([&] { return !holdsTheFront(from); });
}

std::string nameOf(const QWidget& w)
{
    return w.objectName().toStdString();
}
} // namespace

void stopTest(const std::string& why, const std::source_location& where)
{
    // The failure is reported at the caller's file and line, not this helper's.
    ADD_FAILURE_AT(where.file_name(), int(where.line())) << why;
    throw TestStopped();
}

void bringToFront(QWidget& w, const std::source_location& where)
{
    std::unique_ptr<QWidget> elsewhere;
    // A window already holding the front would get no new activation, so the front first goes to a
    // helper window, which lives until this function returns.
    if (holdsTheFront(w)) {
        elsewhere = anotherWindow("elsewhere");
        if (!frontTo(*elsewhere, w))
            stopTest("another window could not take the front from " + nameOf(w), where);
    }
    // The counter is installed before show(), so an activation delivered during show() is counted.
    Activations activations(w);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitFor([&] { return activations.count > 0; }))
        stopTest(nameOf(w) + " was not activated", where);
}

void leaveFront(QWidget& w, const std::source_location& where)
{
    if (!holdsTheFront(w))
        stopTest(nameOf(w) + " is not in front", where);
    // The temporary window lives until the condition has been evaluated, after it has taken the
    // front.
    if (!frontTo(*anotherWindow("elsewhere"), w))
        stopTest("another window could not take the front from " + nameOf(w), where);
}

std::function<void()> messageBoxInFrontOf(QWidget& window)
{
    // The window is captured by reference and must outlive the returned function; EXPECT_TRUE
    // records a failure without throwing out of whatever calls it.
    return [&window] {
        EXPECT_TRUE(frontTo(*anotherWindow("message", true), window))
            << "a message box could not take the front from " << nameOf(window);
    };
}

void awayForADialog(QWidget& window, const std::source_location& where)
{
    if (!frontTo(*anotherWindow("dialog", true), window))
        stopTest("a dialog could not take the front from " + nameOf(window), where);
    bringToFront(window, where);
}

void screenReaderToggle(QAbstractButton* button)
{
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(button);
    // ASSERT_* in a void function returns early, so the toggle is not attempted when the button
    // offers none.
    ASSERT_NE(told, nullptr);
    ASSERT_NE(told->actionInterface(), nullptr);
    ASSERT_TRUE(told->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    told->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

const std::vector<ToggleWay>& waysToToggle()
{
    // Built once; each call returns the same vector, in the order the header lists.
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
    // Only the test key state has a writable shift flag; its earlier value is restored after the
    // click.
    auto* keys = dynamic_cast<TestKeyState*>(&platform::keyState());
    ASSERT_NE(keys, nullptr) << "no test key state installed";
    const bool held = keys->shift;
    keys->shift = true;
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier);
    keys->shift = held;
}

QString shownText(const QWidget* control)
{
    // The first matching cast decides: a list box or row list shows the heading of its first
    // column.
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
    if (const auto* l = qobject_cast<const shell::RowList*>(control))
        return l->heading(0);
    return {};
}

QString shownText(const QAbstractItemView* list, int row, int column)
{
    // A row or column outside the model gives an invalid index, whose data converts to an empty
    // string.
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
    // Only top-level rows are counted.
    return list->visualItemRect(list->topLevelItem(row)).center();
}

void clickRow(QTreeWidget* list, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Guards against a row past the end before its centre is used.
    ASSERT_NE(list->topLevelItem(row), nullptr) << row;
    QTest::mouseClick(list->viewport(), button, modifiers, rowCentre(list, row));
}

QPoint rowCentre(const shell::RowList* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

void clickRow(shell::RowList* list, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The row must lie in 0 to rowCount()-1.
    ASSERT_TRUE(row >= 0 && row < list->rowCount()) << row;
    QTest::mouseClick(list->viewport(), button, modifiers, rowCentre(list, row));
}

QLineEdit* cellEditor(const QTreeWidget* list)
{
    // Editors left hidden from earlier edits are skipped; the first visible one is taken.
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

QLineEdit* editCell(QTreeWidget* list, int row, int column)
{
    // The current cell must be set first, since F2 edits the current cell; null comes back when no
    // editor opens.
    list->setCurrentItem(list->topLevelItem(row), column);
    QTest::keyClick(list, Qt::Key_F2);
    return cellEditor(list);
}

void typeIntoCell(QTreeWidget* list, int row, int column, const QString& text, bool pressReturn)
{
    QLineEdit* editor = editCell(list, row, column);
    ASSERT_NE(editor, nullptr) << row << " " << column;
    // Selecting all first makes the typed text replace the cell's contents.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (pressReturn) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over after the key
    } else {
        // Without Return the editor opened here must still be the visible one.
        ASSERT_EQ(cellEditor(list), editor);
    }
}

QRect placed(const QWidget& window, const QWidget* control)
{
    // Only a main window's central widget counts as its content; a control outside it, such as one
    // in the menu bar, is given by its geometry in its parent.
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    const QWidget* content = main && main->centralWidget() ? main->centralWidget() : &window;
    if (!content->isAncestorOf(control))
        return control->geometry();
    // For example, a control at (5,5) inside a group box at (10,40) of the content stands at
    // (15,45).
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

void expectControls(const QWidget& window, const std::vector<ExpectedControl>& table,
                    const std::function<void(const QWidget&)>& also)
{
    for (const ExpectedControl& c : table) {
        SCOPED_TRACE(c.control.name.toStdString());
        // A handle given by the window is checked against the row's name; otherwise the control is
        // searched for by name among all descendants.
        const QWidget* w = c.control.handle;
        if (w) {
            EXPECT_EQ(w->objectName(), c.control.name);
        } else {
            w = window.findChild<QWidget*>(c.control.name);
        }
        if (!w) {
            // A missing control fails only its own row; the remaining rows are still checked.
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
            // A size of 0 skips this check, as the table's comment says.
            EXPECT_EQ(w->font().pixelSize(), c.size);
        }
        if (c.bold) {
            EXPECT_EQ(w->font().bold(), *c.bold);
        }
        if (c.align) {
            const auto* label = qobject_cast<const QLabel*>(w);
            if (label) {
                // The mask drops the vertical part, so a label centred vertically still matches a
                // horizontal-only expectation.
                EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, *c.align);
            } else {
                ADD_FAILURE() << "only a label's alignment is checked";
            }
        }
        // Runs only for controls that were found.
        if (also)
            also(*w);
    }
}
