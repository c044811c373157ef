#pragma once

// The meeting planner as a person uses it: shown and in front, songs dragged from its library list
// onto the slots, keys typed, clicks and Shift-clicks.

#include "DragDrop.h"
#include "Library.h"
#include "WindowTest.h"

#include "meetings/meetingwindow.h"
#include "projector/Pjwindow.h"
#include "shell/Controls.h"
#include "store/StoreHooks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <memory>

// The library's moves reach the planner and the desk, as the program's top passes them on.
class PlannerFollowsSongs : public store::StoreHooks
{
public:
    void songsMoved(const SVmodule::SongMoves& moves) override
    {
        if (auto* planner = shell::WindowAccessor<meetings::meetingwindow>::ifExists())
            planner->followSongs(moves);
        if (auto* desk = shell::WindowAccessor<projector::Pjwindow>::ifExists())
            desk->followSongs(moves);
    }
};

class MeetingTest : public WindowTest
{
protected:
    MeetingTest()
    {
        top.real[shell::WindowId::Meetings] = realWindow<meetings::meetingwindow>();
        top.real[shell::WindowId::Desk] = realWindow<projector::Pjwindow>();
        testlib::setLibrary(library());
        store::setStoreHooks(&m_follows);
    }
    ~MeetingTest() override { store::setStoreHooks(nullptr); }

    // Songs whose titles and keys tell the searches apart; song i was sung as often as its count
    // says (song 8's count is no number).
    static const std::vector<testlib::Song>& library()
    {
        static const std::vector<testlib::Song> songs = [] {
            const struct
            {
                const char* title;
                const char* key;
                const char* sung;
            } rows[] = {
                {"Amazing Grace", "G", "4"},         // 0
                {"be still", "Eb", "0"},             // 1
                {"Blessed Be Your Name", "D", "12"}, // 2
                {"[Intro] Chant", "Dm", "1"},        // 3
                {"Here I Am To Worship", "E", "3"},  // 4
                {"How Great Thou Art", "Bb", "7"},   // 5
                {"Dayspring", "d#", "2"},            // 6
                {"<b>Bold</b> & Bright", "C", "5"},  // 7
                {"desert song", "A", "x"},           // 8
                {"7 Days", "Db", "0"},               // 9
            };
            std::vector<testlib::Song> list;
            for (const auto& r : rows) {
                testlib::Song s(QLatin1String(r.title), QLatin1String(r.key));
                s.sung = QLatin1String(r.sung);
                list.push_back(s);
            }
            return list;
        }();
        return songs;
    }

    // The planner on show and in front, its library list filled as each activation fills it.
    static meetings::meetingwindow& planner() { return shown(meetings::meetingwindow::get()); }
    // The planner ended (its close box only hides it): the next use builds it with an empty plan.
    static void endPlanner() { shell::WindowAccessor<meetings::meetingwindow>::destroy(); }

    // Presses on the library list's row and moves away with the button held, as a person starts
    // a drag. Returns a copy of what the list gave the drag to carry, or nothing when no drag began.
    // `meanwhile` runs between the press and the moves.
    static std::unique_ptr<QMimeData> dragOf(meetings::meetingwindow& w, int row,
                                             const std::function<void()>& meanwhile = {})
    {
        return dragdrop::dragOf(w.box, row, meanwhile);
    }

    static bool dropOnto(meetings::meetingwindow& w, QWidget* onto, const QMimeData& data)
    {
        return dragdrop::dropOnto(&w, onto, data);
    }

    static bool dropText(meetings::meetingwindow& w, QWidget* onto, const QString& text)
    {
        return dragdrop::dropText(&w, onto, text);
    }

    // Drags the library list's row onto the title of the slot.
    static void dragRow(meetings::meetingwindow& w, int row, int slot)
    {
        const auto data = dragOf(w, row);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(dropOnto(w, w.titledisplay(slot), *data));
    }

    // Keys typed where the keyboard focus is: in a field, or in the window while no control has it.
    static void type(meetings::meetingwindow& w, const QString& keys)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : static_cast<QWidget*>(&w), keys);
    }

    // No control holds the keyboard focus: typed keys reach the window's searches.
    static bool keysGoToTheSearches(const meetings::meetingwindow& w)
    {
        QWidget* focus = QApplication::focusWidget();
        return !focus || focus == &w;
    }

    // Saves or loads the list through the File menu, the dialog given the file as a person picks it.
    void saveAs(meetings::meetingwindow& w, const QString& name)
    {
        seams.fileDialogs->names.push_back(appPath(name));
        w.chooseMenuItem(QStringLiteral("filesavelist"));
    }
    void load(meetings::meetingwindow& w, const QString& name)
    {
        seams.fileDialogs->names.push_back(appPath(name));
        w.chooseMenuItem(QStringLiteral("FileLoadList"));
    }

    // What slot i shows: title, key, comment and count.
    static QStringList slotTexts(const meetings::meetingwindow& w, int i)
    {
        return {w.titledisplay(i)->text(), w.keydisplay(i)->text(), w.coments(i)->text(), w.sung(i)->text()};
    }

private:
    PlannerFollowsSongs m_follows;
};
