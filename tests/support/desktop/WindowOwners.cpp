#include "WindowOwners.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace onscreen {

namespace {
// A connection of its own to the X server.
Display* x()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone meanwhile names no owner
}
} // namespace

unsigned long transientFor(unsigned long window)
{
    Display* d = x();
    if (!d)
        return 0;
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    Window owner = 0;
    if (!XGetTransientForHint(d, Window(window), &owner))
        owner = 0;
    XSync(d, False);
    XSetErrorHandler(previous);
    return owner;
}

unsigned long focusedWindow()
{
    Display* d = x();
    if (!d)
        return 0;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

} // namespace onscreen
