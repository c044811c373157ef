#pragma once

#include "shell/SvWindow.h"

// The help viewer.
class DMDisplayWindow : public SvWindow
{
    Q_OBJECT
public:
    DMDisplayWindow();
    static DMDisplayWindow& get() { return WindowAccessor<DMDisplayWindow>::get(); }
    static bool exists() { return WindowAccessor<DMDisplayWindow>::exists(); }
};
