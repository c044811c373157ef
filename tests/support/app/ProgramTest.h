#pragma once

#include "WindowTest.h"

#include "app/App.h"

// Every test of the whole program starts with no window made, the program's own wiring between
// windows installed (as App installs it; the data files reach no window until a test makes an
// App), the preferences as at a fresh start, the real save routines in place and the program's end
// recorded instead of done. However it ends, the end and the save routines it recorded with go
// first, then its windows (TestWindows), then what the preferences left.
class ProgramTest : public AppTest
{
protected:
    ProgramTest();
    ~ProgramTest() override;

    static void destroyAllWindows();
    void copyFixtureFolder(const QString& folder); // every file of tests/data/shell/<folder>

    int programEnds = 0;
    app::AppTopHooks topWiring;

private:
    TestWindows m_windows{topWiring, seams};
};
