// The projector's tests run on two screens, the operator's and the projector's, as a church's
// desktop with a projector has them.
#include "Offscreen.h"

namespace {
[[maybe_unused]] const bool g_twoScreens = [] {
    offscreenScreens() = SELVANE_TEST_DATA "/projector/two-screens.json";
    return true;
}();
} // namespace
