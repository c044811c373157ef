#pragma once

#include "shell/SvWindow.h"

class pwindow : public SvWindow
{
    Q_OBJECT
public:
    pwindow();
    static pwindow& get() { return WindowAccessor<pwindow>::get(); }
    static bool exists() { return WindowAccessor<pwindow>::exists(); }
};
