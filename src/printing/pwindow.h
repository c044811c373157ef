#pragma once

#include "shell/SvWindow.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The print preview. Its paper choice is read by name by every print routine.
class pwindow : public SvWindow
{
    Q_OBJECT
public:
    pwindow();
    static pwindow& get() { return WindowAccessor<pwindow>::get(); }
    static bool exists() { return WindowAccessor<pwindow>::exists(); }

    QRadioButton* ukbutt;  // on: A4
    QRadioButton* usabutt; // on: US Letter
    QPlainTextEdit* EditField1;
    QPushButton* closeButt;
};
