#pragma once

#include "shell/Controls.h"
#include "shell/SvWindow.h"

// The filter editor: the song types and list names live in its two lists for the whole run.
class Filters : public SvWindow
{
    Q_OBJECT
public:
    Filters();
    static Filters& get() { return WindowAccessor<Filters>::get(); }
    static bool exists() { return WindowAccessor<Filters>::exists(); }

    ListBox* songtypes;
    ListBox* Listnames;
};
