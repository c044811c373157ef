#pragma once

#include "shell/SvWindow.h"

class ListBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The projector's operator's desk.
class Pjwindow : public SvWindow
{
    Q_OBJECT
public:
    Pjwindow();
    static Pjwindow& get() { return WindowAccessor<Pjwindow>::get(); }
    static bool exists() { return WindowAccessor<Pjwindow>::exists(); }

    bool onKeyDown(QKeyEvent* event) override;
    void _FileLoadBackup_Action();
    void closeallbutt_Action();

    QComboBox* backdrops;
    QComboBox* fontpopup;
    QSlider* Slider1;
    QLabel* fontsizetext;
    QPushButton* closeallbutt;
    ListBox* ListBox1; // the meeting list, filled by the meeting planner

private:
    void showFontSize(); // the label reads "Font size:" and the slider's value
};
