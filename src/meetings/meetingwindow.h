#pragma once

#include "meetings/MeetingList.h"
#include "meetings/MeetingLogic.h"
#include "shell/SvWindow.h"
#include "shell/TypeAhead.h"

#include <array>

namespace shell {
class ContextMenu;
}
namespace shell {
class DragList;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace meetings {

// The meeting planner: an info line and twenty song slots, each with the song's title, a comment,
// its key and its times-sung count, filled by dragging songs from the library list on the right.
// The plan lives in the controls alone, so the close box only hides the window, as its buttons do;
// the meeting-list files keep a copy of it. Its own menu bar saves and loads lists and prints the plan.
class meetingwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    static constexpr int kSlots = meetinglogic::kSlots;

    meetingwindow();
    static meetingwindow& get() { return shell::WindowAccessor<meetingwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<meetingwindow>::exists(); }

    // The controls of slot i, from 0 ("Song 1") to 19.
    QLabel* label(int i) const;
    QLabel* titledisplay(int i) const;
    QLineEdit* coments(int i) const;
    QLabel* keydisplay(int i) const;
    QLabel* sung(int i) const;

    // The window's events.
    void onActivate() override; // refills the library list
    void onShowing() override { refillLibrary(); }
    bool onKeyDown(QKeyEvent* event) override; // the searches and the Help key
    bool onClose() override;
    void enableMenuItems() override; // Page Setup is always on offer

    // The menu commands.
    void filesavelist_Action();
    void FileLoadList_Action();
    void FilePageSetup_Action();
    void printlist_Action();
    void printchords_Action();
    void printohps_Action();
    // Asks for a file and saves the plan on show to it; false when the dialog is cancelled.
    bool savelist();
    void PrintSongList();
    void PrintChordSheets();

    // The plan as the controls show it, and the plan put into them (as a load puts it).
    meetinglist::Plan plan() const;
    void showPlan(const meetinglist::Plan& plan);

    // Whether the plan on show (its info line and every slot's title, key, comment and count)
    // differs from the one last saved, loaded or reset, or the window's empty one when it was made:
    // the same plan typed again is no change.
    bool planChanged() const;
    // The plan on show counts as unchanged from now on: the person chose to let it go, or it is
    // kept elsewhere.
    void settlePlan();
    // The library's songs moved: every slot and every row of the library list names its song where
    // it stands now, and a slot whose song is gone is empty again (MeetingList.h). The person
    // changed nothing, so a plan unchanged before is unchanged still.
    void followSongs(const SVmodule::SongMoves& moves);
    // Before the plan on show is let go (a quit, a list loaded over it): a changed plan is offered
    // for saving, with "Save" (the list's save dialog), "Don't Save" and "Cancel". False when the
    // person cancelled the question or the save dialog: nothing may go on then.
    bool offerToSave(const QString& question);

    // The controls' events, as a person's presses, drops and clicks run them.
    void titledisplay_DropObject(int i, const QString& text);
    void info_MouseDown();
    void coments_MouseDown(int i);
    void coments_MouseExit();
    void sung_MouseDown(int i, const QPoint& globalPos);
    void cm_Action(const QString& item);
    void resetButt_MouseDown();
    void ExitButt_Action();
    void personelbutt_Action();
    void songbutt_Action();
    void rotabutt_Action();
    void calbutt_Action();
    void probutt_Action();

    // The slot whose count was clicked last.
    int clicked = 0;

    QLineEdit* info;
    QLabel* infolabel;
    QPushButton* ExitButt;
    QPushButton* resetButt;
    QPushButton* probutt;
    QPushButton* personelbutt;
    QPushButton* songbutt;
    QPushButton* rotabutt;
    QPushButton* calbutt;
    shell::DragList* box; // the library list: rows dragged out carry their whole text
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    shell::ContextMenu* cm;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void AddMenuHandlers();
    void refillLibrary(); // the library list's rows, every song in the full form
    void addLabels(int from, int to);
    void addComments(int from, int to);
    void addKeys(int from, int to);
    void addCounts(int from, int to);
    void addTitles(int from, int to);
    void keysToSearches();
    bool holdsSong(int i) const;
    bool slotEvent(QObject* watched, QEvent* event);
    template <class W> static int indexIn(const std::array<W*, kSlots>& controls, const QObject* watched);

    std::array<QLabel*, kSlots> m_label{};
    std::array<QLabel*, kSlots> m_titledisplay{};
    std::array<QLineEdit*, kSlots> m_coments{};
    std::array<QLabel*, kSlots> m_keydisplay{};
    std::array<QLabel*, kSlots> m_sung{};
    meetinglist::Plan m_settled; // as last saved, loaded or reset
    shell::TypeAhead m_typed;    // letters typed together search the library list
};

} // namespace meetings
