#include "Offscreen.h"

#include <gtest/gtest.h>

// The main of every test program. It starts what the program's layers hold, as the program
// does: the store's state and file types when SELVANE_TEST_STORE is set, an application with
// windows, message boxes and the key tracker when SELVANE_TEST_GUI is; the build sets them.
#ifdef SELVANE_TEST_GUI
#include "platformgui/Seams.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#ifdef SELVANE_TEST_STORE
#include "store/SVmodule.h"

namespace {
// Every test starts from fresh program-wide state, whatever the tests before it left.
class FreshProgramState : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { SVmodule::initialise(); }
};
} // namespace
#endif

int main(int argc, char** argv)
{
    useOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    // ctest asks for the list of tests at every run: that needs no application.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
#ifdef SELVANE_TEST_STORE
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
#endif
#ifdef SELVANE_TEST_GUI
    platform::useMessageBoxes(); // as the program does; the tests put their own in place
#endif
    TestApplication app(argc, argv);
#ifdef SELVANE_TEST_GUI
    platform::installKeyTracker();
#endif
    return RUN_ALL_TESTS();
}
