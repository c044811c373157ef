#include "app/Quit.h"

#include "app/Prefs.h"
#include "app/goodbye.h"
#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "shell/TopHooks.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <exception>
#include <functional>

namespace app {

namespace {
DataSavers realSavers()
{
    return {&SVmodule::saveprefs, &SVmodule::SaveMembers, &SVmodule::saveLyrics, &SVmodule::savecalendar,
            &keepUnsavedRota};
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
    // Leaves the event loop without asking the windows: one that only hides on its close box (the
    // output window, the desk) would refuse a quit that closes them, and the program would run on
    // with nothing on screen. Everything to save has been saved by now.
    if (ender())
        ender()();
    else
        QCoreApplication::exit(0);
}

void setProgramEnder(std::function<void()> e)
{
    ender() = std::move(e);
}

bool rotaChanged()
{
    const team::RotaWindow* rota = shell::WindowAccessor<team::RotaWindow>::ifExists();
    return rota && rota->rotaChanged();
}

bool askToSaveRota()
{
    team::RotaWindow* rota = shell::WindowAccessor<team::RotaWindow>::ifExists();
    if (!rota)
        return true;
    if (!rota->offerToSave(kQuitRotaQuestion))
        return false;
    rota->settleRota(); // saved, or let go
    return true;
}

void keepUnsavedRota()
{
    team::RotaWindow& rota = team::RotaWindow::get();
    QString path = platform::AppFolder::child(kUnsavedRotaName + team::rotafile::kExtension);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = platform::AppFolder::child(kUnsavedRotaName + QStringLiteral(" %1").arg(n) +
                                          team::rotafile::kExtension);
    team::rotafile::writeFile(path, rota.rota());
    rota.settleRota();
}

} // namespace app

namespace SVmodule {

void saveChangedData()
{
    // A song still being edited is part of what is saved, and so is what is typed in an open cell
    // of the rota or row of the filter editor.
    if (songs::Songwindow* w = shell::WindowAccessor<songs::Songwindow>::ifExists())
        w->storeEdit();
    shell::navigation::commitOpenEditors();
    // Each file is tried whatever became of the one before it: a preferences file that cannot be
    // written must not cost the song library. The first failure travels on once all were tried.
    const app::DataSavers& save = app::dataSavers();
    std::exception_ptr failure;
    const auto attempt = [&failure](bool changed, const std::function<void()>& write) {
        if (!changed)
            return;
        try {
            write();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    attempt(prefshavechanged, save.prefs);
    attempt(TextHasChanged, save.members);
    attempt(SongHasChanged, save.songs);
    attempt(calhaschanged, save.calendar);
    attempt(app::rotaChanged(), save.rota);
    if (failure)
        std::rethrow_exception(failure);
}

void quiting()
{
    if (!app::askToSaveRota())
        return;
    saveChangedData();
    saybye();
}

void saybye()
{
    app::goodbye& window = app::goodbye::get();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace SVmodule
