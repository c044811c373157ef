#pragma once

#include "shell/SvWindow.h"

class cwindow : public SvWindow
{
    Q_OBJECT
public:
    cwindow();
    static cwindow& get() { return WindowAccessor<cwindow>::get(); }
    static bool exists() { return WindowAccessor<cwindow>::exists(); }
};
