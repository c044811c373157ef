#pragma once

#include "shell/SvWindow.h"

class Pjwindow : public SvWindow
{
    Q_OBJECT
public:
    Pjwindow();
    static Pjwindow& get() { return WindowAccessor<Pjwindow>::get(); }
    static bool exists() { return WindowAccessor<Pjwindow>::exists(); }
};
