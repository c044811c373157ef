#pragma once

#include "shell/SvWindow.h"

class QPushButton;

// The meeting planner.
class meetingwindow : public SvWindow
{
    Q_OBJECT
public:
    meetingwindow();
    static meetingwindow& get() { return WindowAccessor<meetingwindow>::get(); }
    static bool exists() { return WindowAccessor<meetingwindow>::exists(); }

    QPushButton* ExitButt;
};
