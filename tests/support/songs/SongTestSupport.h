#pragma once

// What the song window's printouts and exports read from other windows, set as a person would.

#include "printing/pwindow.h"
#include "songs/Songwindow.h"
#include "team/personelwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace songtest {

// The print preview's paper choice.
inline void setPaper(bool a4)
{
    pwindow& w = pwindow::get();
    (a4 ? w.ukbutt : w.usabutt)->setChecked(true);
}

// The profile's church, which ends the printed headings.
inline void setChurch(const QString& name)
{
    personelwindow::get().mychurch->setText(name);
}

// The song window's chord toggle: down while the chord version is on show.
inline void setChordsShown(bool down)
{
    Songwindow::get().chordButt->setChecked(down);
}

} // namespace songtest
