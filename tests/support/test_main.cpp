#include "Offscreen.h"

#include "platformgui/Seams.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    useOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    // ctest asks for the list of tests at every run: that needs no application.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    platform::useMessageBoxes(); // as the program does; the tests put their own in place
    QApplication app(argc, argv);
    platform::installKeyTracker();
    return RUN_ALL_TESTS();
}
