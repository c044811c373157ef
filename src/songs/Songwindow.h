#pragma once

#include "shell/Controls.h"
#include "shell/SvWindow.h"
#include "shell/TypeAhead.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;

namespace songs {

// The song window: browse the song library one song at a time, and edit it between "&Edit Mode"
// and "Safe Mode". The mode lives in the controls: the window is editing while "Safe Mode"
// (`confirmbutt`) is enabled.
class Songwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    Songwindow();
    static Songwindow& get() { return shell::WindowAccessor<Songwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<Songwindow>::exists(); }

    // Puts song `current` into the fields (empty fields while `current` names no song).
    void display();
    void popup();                          // refills the title list, one row per song
    void alloff();                         // the buttons and the list for editing
    void allon();                          // ... and for browsing
    void fieldcolour(const QString& mode); // "on": the edit fields pink, otherwise white
    // Edit Mode (on) or browsing: the buttons and the list, the fields' locks and colours, and
    // the red line of the OHP width.
    void setEditMode(bool on);
    // Every way the window stops editing (hidden, closed, no longer in front, the program ending)
    // first stores the song being edited and marks the library changed when the song differs from
    // what it was when the edit began or was last stored, so that the next save writes it.
    void storeEdit();
    // The library by title; `current` goes with its song, so the window stays on the song edited.
    void sort();
    void Titles_Change();

    // The buttons' handlers, as a click runs them; the two toggles' run on every change of their
    // state, by a click or not.
    void editbutt_Action();
    void confirmbutt_Action();
    void chordButt_Action();
    void bakbutt_Action();
    void cancel_Action();
    void personelbutt_Action();
    void meetingbutt_Action();
    void rotabutt_Action();
    void calbutt_Action();

    void onActivate() override;
    void onShowing() override { onActivate(); }
    void onDeactivate() override;
    bool onClose() override;
    void enableMenuItems() override;

    // The lyrics field's font as the program names it ("Courier") and its size; kept in the
    // preferences.
    void setLyricsFont(const QString& name);
    void setLyricsSize(int size);
    QString lyricsFont() const { return m_lyricsFont; }
    int lyricsSize() const { return m_lyricsSize; }

    // The report pane's text, lines separated by CR.
    void setReport(const QString& text);
    QString report() const;

    // A field's text as the program sets it. With store false the field only shows it (the
    // change handlers do not run, and no typing limit cuts it); with store true it is a change
    // like one typed, stored by the field's rule. Multi-line text is given with CR line ends.
    void putText(QWidget* field, const QString& text, bool store);
    QString fieldText(const QWidget* field) const; // CR line ends

    // The captions label(2) ... label(14); nullptr for the indices that do not exist.
    QLabel* label(int i) const;

    bool titlehaschanged = false;

    QLineEdit* titlefield;
    QLineEdit* keyfield;
    QPlainTextEdit* LyricsField;
    QLineEdit* copyrightField;
    QLineEdit* cclifield;
    QLineEdit* sungfield;
    QLineEdit* splitfield;
    QPushButton* confirmbutt;
    QPushButton* editbutt;
    QPushButton* chordButt; // checked: the lyrics field shows the chord version
    QPushButton* cancel;
    QPushButton* personelbutt;
    QPushButton* meetingbutt;
    QPushButton* rotabutt;
    QPushButton* bakbutt; // checked: automatic backup is off
    QPushButton* calbutt;
    QLineEdit* listfield;
    QLineEdit* typefield;
    shell::ContextMenu* listCM;
    shell::ContextMenu* typeCM;
    QPushButton* listbutt;
    QPushButton* typebutt;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    shell::ContextMenu* listfieldCM;
    shell::ContextMenu* typefieldCM;
    shell::RowList* Titles;
    QPlainTextEdit* Report;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QPushButton* checkbutt;
    QWidget* Line1;

    // Song commands (SongCommands.cpp): the menu commands and the "Check Songs" button.
    void installSongCommands();
    void checkbutt_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FieldRule
    {
        QWidget* widget;
        int recordField;   // the lyrics field's is the words or the chord version
        int focusCode;     // its WindowFlag
        bool removeCr;     // one-line fields keep no line ends
        bool shiftEmpties; // a Shift-click empties the field
        bool titleCaseOnLeave;
    };

    void buildControls();
    const FieldRule* ruleOf(const QObject* widget) const;
    void storeField(QWidget* field);
    bool isEditable(const QWidget* field) const;
    void clearFocusOfControls();
    bool handleLineKey(QLineEdit* field, QKeyEvent* event);
    bool handleLyricsKey(QKeyEvent* event);
    bool handleLyricsDrag(QEvent* event);
    void dropFile(const QString& path);

    std::vector<FieldRule> m_fields;
    // The song being edited as it was when the edit began or was last stored; nothing while
    // browsing.
    struct EditedSong
    {
        int song;
        QStringList record;
    };
    std::optional<EditedSong> m_edited;
    // ... and as it was when the edit began, which Safe Mode compares with.
    std::optional<EditedSong> m_begun;
    EditedSong editedSongNow() const;
    int m_programSets = 0; // the program is putting text into a field: nothing is stored
    QString m_lyricsFont = QStringLiteral("courier");
    int m_lyricsSize = 14;

    // Library keys, search and filters
public:
    // Browse mode only: the page keys step through the library, Help shows the help viewer, and
    // while the list filter shows every song a letter, a capital "A" to "G" or the space bar
    // searches the title list. No key is reported as handled.
    bool onKeyDown(QKeyEvent* event) override;

    // The filter buttons and the list and type fields open their menus where the mouse is.
    void listbutt_MouseDown(const QPoint& globalPos);
    void typebutt_MouseDown(const QPoint& globalPos);
    void listfield_MouseDown(const QPoint& globalPos);
    void typefield_MouseDown(const QPoint& globalPos);
    void listCM_Action(const QString& item);      // the list filter
    void typeCM_Action(const QString& item);      // the type filter
    void listfieldCM_Action(const QString& item); // the song's list name
    void typefieldCM_Action(const QString& item); // the song's type
    void listfield_TextChange();
    void typefield_TextChange();
    void listfield_MouseExit();
    void typefield_MouseExit();

    // A filter button's caption as the user chose it (a "&" in it is shown, not a mnemonic).
    static QString buttonCaption(const QPushButton* button);
    static void setButtonCaption(QPushButton* button, const QString& caption);

    // The song types and list names of the four filter menus (the type and list filters, and the
    // song's own type and list name).
    void setFilterMenus(const QStringList& types, const QStringList& lists);

    // Replaces the rows of the title list in one go; no row is selected afterwards and the song on
    // show stays.
    void fillTitles(const QStringList& rows);

private:
    void setUpLibraryFilters();
    bool searchesAllowed() const; // the list filter shows every song
    shell::TypeAhead m_typed;     // letters typed together

public:
    // Shows the song `current`, its row selected where the list holds it.
    void showSteppedSong();
};

} // namespace songs
