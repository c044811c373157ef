#pragma once

#include "shell/SvWindow.h"

class RotaWindow : public SvWindow
{
    Q_OBJECT
public:
    RotaWindow();
    static RotaWindow& get() { return WindowAccessor<RotaWindow>::get(); }
    static bool exists() { return WindowAccessor<RotaWindow>::exists(); }
};
