#pragma once

#include "shell/SvWindow.h"
#include "team/RotaFile.h"
#include "team/RotaGrid.h"
#include "team/TeamServices.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace team {

// The rota window: a grid of one row per member (name, role, four date columns and a note), an
// info line and a date above it. The grid is built from the member cards when the window is made
// and on a Shift-click of Reset, and otherwise follows no change of the cards. A rota lives only
// here and in the rota files the user saves; of its headings, those of columns 2 to 6 are the
// user's own (TeamServices.h), which the grid writes through as they change.
class RotaWindow : public shell::SvWindow
{
    Q_OBJECT
public:
    RotaWindow();
    ~RotaWindow() override;
    static RotaWindow& get() { return shell::WindowAccessor<RotaWindow>::get(); }
    static bool exists() { return shell::WindowAccessor<RotaWindow>::exists(); }

    // The fixed labels label(0) "General info:" and label(1) "Date:": objectName "label_<i>".
    QLabel* label(int i) const;

    // The grid anew from the member cards: names and roles, every date and note cell empty and
    // editable. The info field takes the keyboard focus.
    void buildGrid();
    // What the window shows, as a rota file holds it, and a rota put in its place.
    rotafile::Rota rota() const;
    void showRota(const rotafile::Rota& rota);
    // The grid's headings of columns 2 to 6.
    team::RotaHeadings userHeadings() const;
    void showUserHeadings(const team::RotaHeadings& headings);

    // Whether the rota on show (its info, date and rows) differs from the one last saved, loaded
    // or built anew. The headings are not asked: the preferences keep them however the program
    // ends.
    bool rotaChanged() const;
    // The rota on show counts as unchanged from now on: the user chose to let it go, or it is
    // kept elsewhere.
    void settleRota();
    // Asks for a file and saves the rota on show to it; false when the dialog is cancelled.
    bool saveRota();
    // Before the rota on show is let go (a quit, another rota loaded over it): a changed rota is
    // offered for saving, with "Save" (the save dialog), "Don't Save" and "Cancel". False when the
    // person cancelled the question or the save dialog: nothing may go on then. What is typed in
    // an open cell counts.
    bool offerToSave(const QString& question);

    void ExitButt_Action();
    void PrintButt_Action();
    void SaveButt_Action();
    void LoadButt_Action();
    void resetButt1_MouseDown();
    void headingsbutt_Action();

    // The Help key shows the help viewer; Escape presses "Exit". No key is reported as handled
    // but Escape.
    bool onKeyDown(QKeyEvent* event) override;

    QLineEdit* infofield;
    QLineEdit* datefield;
    RotaGrid* Box;
    QPushButton* ExitButt;
    QPushButton* PrintButt;
    QPushButton* SaveButt;
    QPushButton* LoadButt;
    QPushButton* personelbutt;
    QPushButton* songbutt;
    QPushButton* meetingbutt;
    QPushButton* resetButt1;
    QFrame* Separator1;
    QPushButton* headingsbutt;
    QPushButton* calbutt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    std::array<QLabel*, 2> m_labels{};
    bool m_showingHeadings = false; // the headings come from the user's own: nothing to write back
    rotafile::Rota m_settled;       // as last saved, loaded or built
};

} // namespace team
