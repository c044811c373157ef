#pragma once

namespace platform {

// Windows, controls and list rows belong to the main thread; some of the program's work runs on
// a thread of its own (the song file is read on one while the program starts). Code that makes or
// changes them asserts that it runs on the main thread, so that a debug build (the tests') stops
// at once where it does not.
namespace mainthread {

// `what` names the work, for the message.
void assertOn(const char* what);

} // namespace mainthread

} // namespace platform
