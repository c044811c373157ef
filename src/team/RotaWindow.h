#pragma once

#include "shell/SvWindow.h"

class ListBox;
class QPushButton;

// The rota window with its grid of names, instruments and the user's five columns.
class RotaWindow : public SvWindow
{
    Q_OBJECT
public:
    RotaWindow();
    static RotaWindow& get() { return WindowAccessor<RotaWindow>::get(); }
    static bool exists() { return WindowAccessor<RotaWindow>::exists(); }

    void resetButt1_Action();

    ListBox* Box;
    QPushButton* ExitButt;
    QPushButton* resetButt1;

private:
    bool m_shiftAtPress = false;
};
