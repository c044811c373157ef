#pragma once

// What the song window's printouts and exports read from other windows and the profile.

#include "printing/pwindow.h"
#include "songs/Songwindow.h"
#include "store/UserProfile.h"

#include <QPushButton>
#include <QRadioButton>

namespace songtest {

// The print preview's paper choice.
inline void setPaper(bool a4)
{
    printing::pwindow& w = printing::pwindow::get();
    (a4 ? w.ukbutt : w.usabutt)->setChecked(true);
}

// The profile's church, which ends the printed headings.
inline void setChurch(const QString& name)
{
    store::userprofile::setProfile({{}, {}, name});
}

// The song window's chord toggle: down while the chord version is on show.
inline void setChordsShown(bool down)
{
    songs::Songwindow::get().chordButt->setChecked(down);
}

} // namespace songtest
