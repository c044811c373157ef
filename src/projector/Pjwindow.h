#pragma once

#include "projector/DeskControls.h"
#include "shell/Controls.h"
#include "shell/SvWindow.h"
#include "shell/TypeAhead.h"

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
namespace SVmodule {
struct SongMoves;
}

namespace projector {

// The projector's operator's desk: the meeting list and the library list to choose a song from,
// the song's eight parts to send to the output window, and the controls of what the output window
// shows. It is made once, hidden at start-up, and only ever hidden again (Escape, "Close All", its
// close box), so its lists, parts and settings last the whole run.
class Pjwindow : public shell::SvWindow
{
    Q_OBJECT
public:
    Pjwindow();
    static Pjwindow& get() { return shell::WindowAccessor<Pjwindow>::get(); }
    static bool exists() { return shell::WindowAccessor<Pjwindow>::exists(); }

    void onActivate() override;
    void onShowing() override { refillFound(); }
    bool onKeyDown(QKeyEvent* event) override;

    // The lists.
    bool found_CellClick(int row, bool contextual);
    bool ListBox1_CellClick(int row, bool contextual);
    void ListBox1_DropObject(const QString& text);
    void ListBox1_Change();

    void _FileLoadBackup_Action();
    // The library's songs moved: the rows of both lists follow their songs (a song gone takes its
    // rows with it), and so does `songid`. The parts, perhaps on the screen, stay as they are.
    void followSongs(const SVmodule::SongMoves& moves);
    void closeallbutt_Action();
    void PushButton1_Action(); // "Find Proj Screen"

    // Fills the eight parts from the words of song `songid`; a number that names no song leaves
    // them empty.
    void split();
    // Sends part i to the output window and marks it as the part on show.
    void sendPart(int i);
    void part_MouseDown(int i);

    // Messages and clearing.
    void messagefield_MouseExit();
    void sendmessbutt_MouseDown();
    void sendmessbutt_Action();
    void clearmessbutt_Action();
    void clearmainbutt_Action();
    void clearpartsbutt_Action();

    // How the output text looks.
    void Slider1_ValueChanged();
    void Slider1_MouseDown(bool contextual);
    void PushButton3_Action(); // "-"
    void PushButton4_Action(); // "+"
    void leftbutt_Action();
    void centbutt_Action();
    void PushButton2_Action(); // "Right Text"
    void ptcolour_Change();
    void fontpopup_Change();

    // The backdrop pictures: the names of "Images" listed at start-up, and a row chosen.
    void listImages(const QStringList& names);
    void backdrops_Change();

    projector::part* part(int i) const { return m_part.at(size_t(i)); }

    // The library index of the song whose words the parts show.
    int songid = 0;

    QFrame* Rectangle1;
    QFrame* Rectangle2;
    QFrame* Rectangle3;
    QFrame* Rectangle4;
    QFrame* Separator1;
    QFrame* Separator3;
    QFrame* Separator4;
    QFrame* Separator5;
    QFrame* Separator6;
    QFrame* Line1;

    shell::DragList* ListBox1; // the meeting list, filled by the meeting planner
    shell::DragList* found;    // the library list
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* StaticText8;
    QLabel* StaticText14;
    QLabel* StaticText15;
    QLabel* StaticText16;
    std::array<QLabel*, 8>
        numberLabels; // "1" to "8", StaticText5 to StaticText7, StaticText9 to StaticText13

    QPushButton* clearmainbutt;
    QPushButton* clearpartsbutt;
    QPushButton* leftbutt;
    QPushButton* centbutt;
    QPushButton* PushButton2;
    QPushButton* closeallbutt;
    QPushButton* PushButton1;

    QGroupBox* GroupBox1;
    QRadioButton* bonwbutt;
    QRadioButton* wonbbutt;
    QRadioButton* yonbbutt;
    QRadioButton* yonrbutt;
    QComboBox* ptcolour;
    QComboBox* fontpopup;
    QComboBox* backdrops;
    QLabel* fontsizetext;
    QPushButton* PushButton3;
    QSlider* Slider1;
    QPushButton* PushButton4;

    QPlainTextEdit* messagefield;
    QPushButton* sendmessbutt;
    QPushButton* clearmessbutt;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void refillFound();  // the list of songs found, every song of the library
    void leave();        // hides the desk and the output window and shows the welcome window
    void showFontSize(); // the label reads "Font size:" and the slider's value
    // The colour presets, in the order of projector::presets().
    std::array<QRadioButton*, 4> presetButtons() const { return {bonwbutt, wonbbutt, yonbbutt, yonrbutt}; }
    void presetMouseDown(int preset);
    void presetAction(int preset);
    std::array<projector::part*, 8> m_part{};
    bool m_presetMarked = false; // a preset was marked since the last press, and has acted
    QStringList m_images;        // the names of "Images" listed at start-up: no other name is ever read
    shell::TypeAhead m_typed;    // letters typed together search the library list
};

} // namespace projector
