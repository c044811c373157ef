#pragma once

// Which window of the X server another belongs to, and which has the keyboard, read from outside
// the programs by their X ids (those onscreen::MappedWindows gives).
namespace onscreen {

// The window an X window belongs to and opens over (its WM_TRANSIENT_FOR), as the window manager
// reads it; 0 when it names none, or the window is gone.
unsigned long transientFor(unsigned long window);

// The X window that has the keyboard; 0 when none.
unsigned long focusedWindow();

} // namespace onscreen
