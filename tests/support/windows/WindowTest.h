#pragma once

#include "TestSupport.h"

#include "shell/SvWindow.h"
#include "shell/TopHooks.h"

#include <QPointer>
#include <QRect>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QTreeWidget;
namespace shell {
class RowList;
}

// The top of the program as a layer's tests see it: the layer's own windows where the test names
// them, and for every other window a plain stand-in window under the real one's name, so a test
// can see which window a button showed. The preferences calls are counted.
class StubTopHooks : public shell::TopHooks
{
public:
    ~StubTopHooks() override;
    shell::SvWindow* window(shell::WindowId id, bool create) override;
    void loadprefs() override { ++prefsLoads; }
    void saveprefs() override { ++prefsSaves; }
    bool prefsLoading() override { return loading; }

    // A real window of the layer under test, reached through its accessor.
    std::map<shell::WindowId, std::function<shell::SvWindow*(bool create)>> real;
    int prefsLoads = 0;
    int prefsSaves = 0;
    bool loading = false;

private:
    std::map<shell::WindowId, QPointer<shell::SvWindow>> m_stubs;
};

// The objectName of a main window, as the program names its class.
QString windowName(shell::WindowId id);

// A real window, as StubTopHooks::real takes it.
template <class W> std::function<shell::SvWindow*(bool)> realWindow()
{
    return [](bool create) -> shell::SvWindow* {
        return create ? &W::get() : shell::WindowAccessor<W>::ifExists();
    };
}

// What every test with windows installs, and takes back however the test ends (a failed ASSERT
// returns past the test's own clean-up): no window made and `top` installed at its start; at its
// end, first what could call back into the test is let go (the seams' callbacks, a modal show the
// test put in place), so that nothing the windows do as they go reaches the test's locals or a part
// of its fixture already gone; then every window goes, and the top hooks.
class TestWindows
{
public:
    TestWindows(shell::TopHooks& top, ScopedCoreSeams& seams);
    ~TestWindows() { end(); }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    // Takes it all back now, for a fixture with more to take back once the windows are gone.
    void end();

private:
    ScopedCoreSeams& m_seams;
    std::function<void(shell::SvWindow&)> m_modalShow; // as the test found it
    bool m_ended = false;
};

// Every window test starts and ends with no window made, and with the stand-in top installed.
class WindowTest : public AppTest
{
protected:
    // Whether the window exists and is on show.
    static bool onShow(shell::WindowId id);

    StubTopHooks top;

private:
    TestWindows m_windows{top, seams};
};

// Ends the running test at the caller's line with a failure, from a helper that returns a value
// (where ASSERT cannot end it): the failure is told, and the exception thrown ends the test.
[[noreturn]] void stopTest(const std::string& why, const std::source_location& where);

// The window on show and in front, brought there by the activation the platform delivers, which
// runs the window's activation handler once. Each call is one activation, as a person's visit from
// another window: a window that has the front already (or, on the headless platform, is hidden but
// still its focus window) first gives it to another window. A failure that ends the test when the
// activation does not come.
void bringToFront(QWidget& w, const std::source_location& where = std::source_location::current());

template <class W> W& shown(W& w, const std::source_location& where = std::source_location::current())
{
    bringToFront(w, where);
    return w;
}

// Another window of the desktop takes the front from the window, which the platform then deactivates,
// as a click on that window does. A failure that ends the test when the window is not in front or
// keeps it.
void leaveFront(QWidget& w, const std::source_location& where = std::source_location::current());

// Waits until the window's layout has given its central widget all the room below its menu bar, as
// it does after the window is shown or resized; false when that does not come.
[[nodiscard]] bool laidOut(const QMainWindow& w);

// What a message box of the program's own does while it is on show, for TestMessages::onShow: it
// takes the front from the window (which the platform deactivates) and goes when answered, and
// nothing gives the front back. The window comes back to it with shown() once the command that
// told the message has returned, as a window manager brings it back.
std::function<void()> messageBoxInFrontOf(QWidget& window);

// The window leaves the front for one of the program's own dialogs (a message box, a print dialog)
// and comes back to it once the dialog is closed, after the command that showed it has returned:
// the order a window manager gives. A failure that ends the test when either activation does not come.
void awayForADialog(QWidget& window, const std::source_location& where = std::source_location::current());

// A left click as a person makes it, on a widget.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// A screen reader's "Toggle" on a button, which comes without a click; a failure when the button
// offers none.
void screenReaderToggle(QAbstractButton* button);

// A way a button's state changes other than by a click.
struct ToggleWay
{
    const char* what;
    std::function<void(QAbstractButton*)> toggle;
};
// Each way: the program setting it, a toggle of its own, Space on it, a screen reader's "Toggle".
const std::vector<ToggleWay>& waysToToggle();

// A click with Shift held, however the control reads Shift: the test key state says it is down
// at the press, and the click carries the Shift modifier.
void shiftClick(QWidget* w);

// The text a control shows: a label's, a button's, a field's, a group box's title, a menu's chosen
// row, a list box's heading; empty for any other control.
QString shownText(const QWidget* control);

// The text a list shows in a row and column: what its model holds there.
QString shownText(const QAbstractItemView* list, int row, int column = 0);

// The rows a popup menu offers, in order.
QStringList menuRows(const QComboBox* menu);

// The middle of a list's row, in its viewport.
QPoint rowCentre(const QTreeWidget* list, int row);
QPoint rowCentre(const shell::RowList* list, int row);

// A click on a list's row as a person makes it: a plain one, a right-click or a click with keys held.
void clickRow(QTreeWidget* list, int row, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {});
void clickRow(shell::RowList* list, int row, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {});

// The line editor open on a cell of a list, if any.
QLineEdit* cellEditor(const QTreeWidget* list);
// F2 on a cell, as a person asks to edit it: the editor that opens, if any.
QLineEdit* editCell(QTreeWidget* list, int row, int column);
// Typed into a cell, the text replacing what it holds, then Return; or with the editor left open
// (no Return, no click elsewhere), which it must still be.
void typeIntoCell(QTreeWidget* list, int row, int column, const QString& text, bool pressReturn);

// The control a row of a layout table is about: the one of that name in the window, or the
// window's own handle on a control, which must carry that name.
struct ControlName
{
    ControlName(const char* name) : name(QString::fromUtf8(name)) {}
    ControlName(QString name) : name(std::move(name)) {}
    ControlName(const QWidget* handle, QString name) : name(std::move(name)), handle(handle) {}

    QString name;
    const QWidget* handle = nullptr;
};

// Where a control stands in the window's content area, whatever container holds it.
QRect placed(const QWidget& window, const QWidget* control);

// A control as the window's layout makes it. A column left empty is not checked.
struct ExpectedControl
{
    ControlName control;
    QRect at;                                // its place in the window's content area
    std::optional<QString> text = {};        // what it shows, as shownText reads it
    std::optional<QString> font = {};        // the program's name for its font ("System": the application's)
    int size = 0;                            // the font's pixel size; 0: not checked
    std::optional<bool> bold = {};           // whether its font is bold
    std::optional<Qt::Alignment> align = {}; // its horizontal alignment, for a label
};

// Checks every control of the table in the window, each failure under the control's name; `also`
// runs on each control found, for the checks that are one window's own.
void expectControls(const QWidget& window, const std::vector<ExpectedControl>& table,
                    const std::function<void(const QWidget&)>& also = {});
