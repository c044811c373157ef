#pragma once

#include "shell/SvWindow.h"

class QPushButton;

// The diary window. It takes over the main bar's "Save File".
class cwindow : public SvWindow
{
    Q_OBJECT
public:
    cwindow();
    static cwindow& get() { return WindowAccessor<cwindow>::get(); }
    static bool exists() { return WindowAccessor<cwindow>::exists(); }

    void enableMenuItems() override;
    void _FileSave_Action();

    QPushButton* exitbutt;
};
