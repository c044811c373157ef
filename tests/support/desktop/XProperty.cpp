/*
 * Reads a window's property with one XGetWindowProperty call and copies its items into a
 * QByteArray the caller owns, so Xlib's buffer can be freed before returning.
 */
#include "XProperty.h"

#include <X11/Xlib.h>

namespace desktop {

QByteArray windowProperty(Display* display, unsigned long window, unsigned long name, unsigned long type,
                          int format)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    // At most 4096 items are asked for, from the start of the property; a property of another type
    // or item size gives empty bytes.
    if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &actualFormat, &items,
                           &left, &data) == Success &&
        data && actualFormat == format)
        bytes = QByteArray(reinterpret_cast<const char*>(data),
                           qsizetype(items * (format == 32 ? sizeof(long) : size_t(format / 8))));
    // Xlib may hand data back even when its format does not match, so it is freed whether or not
    // it was copied.
    if (data)
        XFree(data);
    return bytes;
}

} // namespace desktop
