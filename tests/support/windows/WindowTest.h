#pragma once

#include "TestSupport.h"

#include "shell/SvWindow.h"
#include "shell/TopHooks.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <map>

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

// Every window test starts and ends with no window made, and with the stand-in top installed.
class WindowTest : public AppTest
{
protected:
    WindowTest();
    ~WindowTest() override;

    // Whether the window exists and is on show.
    static bool onShow(shell::WindowId id);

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
