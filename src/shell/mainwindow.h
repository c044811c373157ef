/*
 * Declares the welcome window, with get and exists forwarding to WindowAccessor for this type.
 */
#pragma once

#include "shell/SvWindow.h"

class mainwindow : public SvWindow
{
    Q_OBJECT
public:
    mainwindow();
    static mainwindow& get() { return WindowAccessor<mainwindow>::get(); }
    static bool exists() { return WindowAccessor<mainwindow>::exists(); }
};
