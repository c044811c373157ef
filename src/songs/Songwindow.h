#pragma once

#include "shell/Controls.h"
#include "shell/SvWindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// The song window: browse and edit the song library.
class Songwindow : public SvWindow
{
    Q_OBJECT
public:
    Songwindow();
    static Songwindow& get() { return WindowAccessor<Songwindow>::get(); }
    static bool exists() { return WindowAccessor<Songwindow>::exists(); }

    void popup(); // refills the title list, one row per song

    ListBox* Titles;
    QPlainTextEdit* LyricsField;
    QLineEdit* splitfield;
    ContextMenu* listCM;
    ContextMenu* typeCM;
    ContextMenu* listfieldCM;
    ContextMenu* typefieldCM;
};
