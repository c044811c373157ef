#pragma once

// The operator's desk and the output window as the operator uses them: the desk shown and in front,
// keys typed where the keyboard focus is, clicks on list rows, drags between lists.

#include "DragDrop.h"
#include "Library.h"
#include "WindowTest.h"

#include "projector/DeskLogic.h"
#include "projector/Pjwindow.h"
#include "projector/ProjectorServices.h"
#include "projector/Words.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"
#include "store/StoreHooks.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

// The library's moves reach the desk, as the program's top passes them on.
class DeskFollowsSongs : public store::StoreHooks
{
public:
    void songsMoved(const SVmodule::SongMoves& moves) override
    {
        if (auto* desk = shell::WindowAccessor<projector::Pjwindow>::ifExists())
            desk->followSongs(moves);
    }
};

class DeskTest : public WindowTest
{
protected:
    DeskTest()
    {
        top.real[shell::WindowId::Desk] = realWindow<projector::Pjwindow>();
        top.real[shell::WindowId::Output] = realWindow<projector::Words>();
        testlib::setLibrary(library());
        store::setStoreHooks(&m_follows);
    }
    ~DeskTest() override { store::setStoreHooks(nullptr); }

    // Titles that tell the searches apart, and words whose parts tell the songs apart.
    static const std::vector<testlib::Song>& library()
    {
        static const std::vector<testlib::Song> songs = [] {
            const char* const titles[] = {
                "Amazing Grace",             // 0
                "be still",                  // 1
                "Blessed Be Your Name",      // 2
                " Here I Am",                // 3: begins with a blank
                "10,000 Reasons",            // 4: begins with a digit
                "<b>Bold</b> & Bright",      // 5
                "give thanks",               // 6
                "Great Is Thy Faithfulness", // 7
            };
            std::vector<testlib::Song> list;
            for (int i = 0; i < int(std::size(titles)); ++i) {
                testlib::Song s{QLatin1String(titles[i])};
                s.words =
                    testlib::crLines({QStringLiteral("Song %1 verse").arg(i), QStringLiteral("line two"),
                                      QString(), QStringLiteral("Song %1 chorus").arg(i)});
                list.push_back(s);
            }
            return list;
        }();
        return songs;
    }

    static QString row(int song) { return SVmodule::songRow(song, SVmodule::lyrics(SVmodule::fTitle, song)); }

    // The desk on show and in front, its library list filled as each activation fills it. (The
    // headless platform makes every window it shows the active one, the output window too, which a
    // desktop never does: so the output window is on show before the desk comes to the front.)
    static projector::Pjwindow& desk()
    {
        projector::Words::get().show();
        QCoreApplication::processEvents();
        return shown(projector::Pjwindow::get());
    }

    // Keys typed where the keyboard focus is: in a control, or in the desk while none has it.
    static void type(projector::Pjwindow& d, Qt::Key key, const QString& text = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* to = focus ? focus : static_cast<QWidget*>(&d);
        if (text.isEmpty()) {
            QTest::keyClick(to, key);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }
    static void type(projector::Pjwindow& d, const QString& keys)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : static_cast<QWidget*>(&d), keys);
    }

    // What the eight parts hold, in the program's text.
    static QStringList partTexts(const projector::Pjwindow& d)
    {
        QStringList texts;
        for (int i = 0; i < projector::kParts; ++i)
            texts.append(d.part(i)->value());
        return texts;
    }
    // The parts of a song of the library: its verse and its chorus, each line with its line end.
    static QStringList partsOf(int song)
    {
        QStringList texts = noParts();
        texts[0] = QStringLiteral("Song %1 verse\rline two\r").arg(song);
        texts[1] = QStringLiteral("Song %1 chorus\r").arg(song);
        return texts;
    }
    static QStringList noParts() { return QStringList(projector::kParts, QString()); }

private:
    DeskFollowsSongs m_follows;
};
