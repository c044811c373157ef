// The projector's tests run on two screens, the operator's and the projector's, as a church's
// desktop with a projector has them. The headless platform takes its screens from a file, named
// before the application starts.
#include <QByteArray>
#include <cstdlib>

namespace {
[[maybe_unused]] const bool g_twoScreens = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SELVANE_TEST_DATA "/projector/two-screens.json");
    return true;
}();
} // namespace
