#pragma once

#include "shell/SvWindow.h"

class QGroupBox;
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

    void onActivate() override;
    void display(); // loads the song `current` into the controls

    QWidget* Canvas1;      // the preview page
    QGroupBox* GroupBox1;  // its frame
    QRadioButton* ukbutt;  // on: A4
    QRadioButton* usabutt; // on: US Letter
    QPlainTextEdit* EditField1;
    QPushButton* closeButt;

private:
    bool chordsMode() const;
};

// The editor's text for a song, CR-separated: the words exactly as stored, or the chord version
// with a line end after its last line (printing draws a chord line only once it reaches its end).
// The song record is not changed.
QString previewText(int song, bool chords);
