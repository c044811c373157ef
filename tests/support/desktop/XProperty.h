#pragma once

#include <QByteArray>

struct _XDisplay;

namespace desktop {

// The bytes of a window's property of that type and item size (8, 16 or 32 bits; Xlib hands
// 32-bit items over as longs); empty when the window has no such property.
QByteArray windowProperty(_XDisplay* display, unsigned long window, unsigned long name, unsigned long type,
                          int format);

} // namespace desktop
