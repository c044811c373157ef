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
    pwindow& w = pwindow::get();
    (a4 ? w.ukbutt : w.usabutt)->setChecked(true);
}

// The profile's church, which ends the printed headings.
inline void setChurch(const QString& name)
{
    userprofile::setProfile({{}, {}, name});
}

// The song window's chord toggle: down while the chord version is on show.
inline void setChordsShown(bool down)
{
    Songwindow::get().chordButt->setChecked(down);
}

} // namespace songtest
