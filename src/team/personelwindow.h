#pragma once

#include "shell/SvWindow.h"

class personelwindow : public SvWindow
{
    Q_OBJECT
public:
    personelwindow();
    static personelwindow& get() { return WindowAccessor<personelwindow>::get(); }
    static bool exists() { return WindowAccessor<personelwindow>::exists(); }
};
