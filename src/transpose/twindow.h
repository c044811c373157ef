#pragma once

#include "shell/SvWindow.h"

class twindow : public SvWindow
{
    Q_OBJECT
public:
    twindow();
    static twindow& get() { return WindowAccessor<twindow>::get(); }
    static bool exists() { return WindowAccessor<twindow>::exists(); }
};
