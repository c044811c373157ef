#include "app/Quit.h"

#include "app/Prefs.h"
#include "app/goodbye.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QApplication>

namespace app {
namespace {
DataSavers realSavers()
{
    return {&SVmodule::saveprefs, &SVmodule::SaveMembers, &SVmodule::saveLyrics, &SVmodule::savecalendar};
}

std::function<void()>& ender()
{
    static std::function<void()> e;
    return e;
}
} // namespace

DataSavers& dataSavers()
{
    static DataSavers s = realSavers();
    return s;
}

void resetDataSavers()
{
    dataSavers() = realSavers();
}

void endProgram()
{
    if (ender())
        ender()();
    else
        QApplication::quit();
}

void setProgramEnder(std::function<void()> e)
{
    ender() = std::move(e);
}
} // namespace app

namespace SVmodule {

void saveChangedData()
{
    // A song still being edited is part of what is saved.
    if (Songwindow* w = WindowAccessor<Songwindow>::ifExists())
        w->storeEdit();
    const app::DataSavers& save = app::dataSavers();
    if (prefshavechanged)
        save.prefs();
    if (TextHasChanged)
        save.members();
    if (SongHasChanged)
        save.songs();
    if (calhaschanged)
        save.calendar();
}

void quiting()
{
    saveChangedData();
    saybye();
}

void saybye()
{
    goodbye& window = goodbye::get();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace SVmodule
