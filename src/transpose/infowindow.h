#pragma once

#include "shell/SvWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace transpose {

// Tips on getting good results from the transposition, shown from the transpose window's note
// icon. What is typed into the text stays until the window is closed by its close box.
class infowindow : public shell::SvWindow
{
    Q_OBJECT
public:
    infowindow();
    static infowindow& get() { return shell::WindowAccessor<infowindow>::get(); }
    static bool exists() { return shell::WindowAccessor<infowindow>::exists(); }

    bool onKeyDown(QKeyEvent* event) override;

    void closebutt_Action();

    // The tips as the window is built with them, lines ended by CR.
    static QString tips();

    QPushButton* closebutt;
    QPlainTextEdit* EditField1;
};

} // namespace transpose
