#pragma once

#include "shell/SvWindow.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The transpose window: works on the song `current`, with the title and key the song window
// hands over.
class twindow : public SvWindow
{
    Q_OBJECT
public:
    twindow();
    static twindow& get() { return WindowAccessor<twindow>::get(); }
    static bool exists() { return WindowAccessor<twindow>::exists(); }

    void onActivate() override;
    void closebutt_Action();
    void keepbutt_Action();

    QLabel* tfield;
    QLabel* kfield;
    QComboBox* tmenu;
    QLabel* nkfield;
    QPlainTextEdit* viewfield;
    QPlainTextEdit* newfield;
    QPushButton* closebutt;
    QPushButton* keepbutt;
    QPushButton* printbutt;
};
