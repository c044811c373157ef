#pragma once

#include "shell/SvWindow.h"

#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace transpose {

// The transpose window: moves the chord version of the song `current` up by 1 to 11 semitones,
// under the title and key the song window hands over. The old text is on the left, the new one
// on the right; either can be kept in the song.
class twindow : public shell::SvWindow
{
    Q_OBJECT
public:
    twindow();
    static twindow& get() { return shell::WindowAccessor<twindow>::get(); }
    static bool exists() { return shell::WindowAccessor<twindow>::exists(); }

    void onActivate() override;
    bool onKeyDown(QKeyEvent* event) override;

    void tmenu_Change();
    void viewfield_TextChange();
    void newfield_TextChange();
    void keepbutt_Action();
    void keep2butt_Action();
    void closebutt_Action();
    void printbutt_Action();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void Canvas1_MouseDown();

    // Moved roots are spelled with sharps (true) or flats; chosen from each new key name and kept
    // for the next transposition when a key gives none.
    bool sharpkey = false;
    // The size the text-size arrows step from; every change of the old text or the amount sets
    // it to 14 without touching the fields.
    int textsize = 0;

    QLabel* tfield;
    QLabel* kfield;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QPushButton* closebutt;
    QComboBox* tmenu;
    QPlainTextEdit* viewfield;
    QPlainTextEdit* newfield;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QPushButton* keepbutt;
    QLabel* nkfield;
    QLabel* StaticText6;
    QWidget* LittleArrows1;
    QToolButton* upArrow;   // of LittleArrows1
    QToolButton* downArrow; // of LittleArrows1
    QLabel* StaticText5;
    QPushButton* printbutt;
    QWidget* Canvas1; // the note icon and "info"
    QPushButton* keep2butt;

private:
    QString oldText() const;
    void setNewText(const QString& text);
    void applyTextSize(QPlainTextEdit* first, QPlainTextEdit* second);

    // The key the last amount named; nothing when the song's key was not recognised or a new song
    // was loaded, and Keep then leaves the song's key as it is.
    std::optional<QString> m_newKey;
};

} // namespace transpose
