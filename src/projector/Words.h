#pragma once

#include "shell/SvWindow.h"

class Words : public SvWindow
{
    Q_OBJECT
public:
    Words();
    static Words& get() { return WindowAccessor<Words>::get(); }
    static bool exists() { return WindowAccessor<Words>::exists(); }
};
