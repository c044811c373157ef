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

    // The lyrics field's font as the program names it ("Courier") and its size; kept in the
    // preferences.
    void setLyricsFont(const QString& name);
    void setLyricsSize(int size);
    QString lyricsFont() const { return m_lyricsFont; }
    int lyricsSize() const { return m_lyricsSize; }

    ListBox* Titles;
    QPlainTextEdit* LyricsField;
    QLineEdit* splitfield;
    ContextMenu* listCM;
    ContextMenu* typeCM;
    ContextMenu* listfieldCM;
    ContextMenu* typefieldCM;

private:
    QString m_lyricsFont = QStringLiteral("courier");
    int m_lyricsSize = 14;
};
