#pragma once

#include "Desktop.h"
#include "ProgramTest.h"

// A test of the whole program on a real X server with a window manager: the program's own wiring,
// test seams for what would block (file dialogs, printing), and the desktop's activation, focus and
// close boxes.
class DesktopTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (!desktop::onDesktop())
            GTEST_SKIP() << "runs on an X server with a window manager (tests/scripts/on-desktop.sh)";
    }
};
