#pragma once

#include "TestSupport.h"

#include "shell/SvWindow.h"
#include "shell/TopHooks.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <map>

class QAbstractItemView;
class QTreeWidget;

// The top of the program as a layer's tests see it: the layer's own windows where the test names
// them, and for every other window a plain stand-in window under the real one's name, so a test
// can see which window a button showed. The preferences calls are counted.
class StubTopHooks : public TopHooks
{
public:
    ~StubTopHooks() override;
    SvWindow* window(WindowId id, bool create) override;
    void loadprefs() override { ++prefsLoads; }
    void saveprefs() override { ++prefsSaves; }
    bool prefsLoading() override { return loading; }

    // A real window of the layer under test, reached through its accessor.
    std::map<WindowId, std::function<SvWindow*(bool create)>> real;
    int prefsLoads = 0;
    int prefsSaves = 0;
    bool loading = false;

private:
    std::map<WindowId, QPointer<SvWindow>> m_stubs;
};

// The objectName of a main window, as the program names its class.
QString windowName(WindowId id);

// A real window, as StubTopHooks::real takes it.
template <class W> std::function<SvWindow*(bool)> realWindow()
{
    return [](bool create) -> SvWindow* { return create ? &W::get() : WindowAccessor<W>::ifExists(); };
}

// Every window test starts and ends with no window made, and with the stand-in top installed.
class WindowTest : public AppTest
{
protected:
    WindowTest();
    ~WindowTest() override;

    // Whether the window exists and is on show.
    static bool onShow(WindowId id);

    StubTopHooks top;
};

// The window on show and in front, its activation handler run (offscreen activation is not
// always delivered).
template <class W> W& shown(W& w)
{
    w.show();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    w.onActivate();
    return w;
}

// A left click as a person makes it, on a widget.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// A click with Shift held, however the control reads Shift: the test key state says it is down
// at the press, and the click carries the Shift modifier.
void shiftClick(QWidget* w);

// The text a control shows: a label's, a button's, a field's, a group box's title, a menu's chosen
// row, a list box's heading; empty for any other control.
QString shownText(const QWidget* control);

// The text a list shows in a row and column: what its model holds there.
QString shownText(const QAbstractItemView* list, int row, int column = 0);

// The middle of a list's row, in its viewport.
QPoint rowCentre(const QTreeWidget* list, int row);

// A click on a list's row as a person makes it: a plain one, a right-click or a click with keys held.
void clickRow(QTreeWidget* list, int row, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {});
