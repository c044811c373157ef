#pragma once

#include <QString>
#include <functional>

namespace SVmodule {
// The welcome window's "Quit": offers a changed rota for saving, saves what the change flags mark,
// then says goodbye. Cancelling the rota's save dialog cancels the quit. A save that fails ends the
// sequence there, so the program keeps running and a later "Quit" tries again.
void quiting();
void saybye(); // shows the goodbye window

// What every way of ending the program saves: the preferences, the members, the songs and the
// calendar, each only while its change flag is set, in this order; then a rota changed since it
// was last saved or loaded, which no one was asked about (the desktop session ending, a signal),
// into a file of its own in the application folder (keepUnsavedRota).
void saveChangedData();
} // namespace SVmodule
namespace app {

// namespace SVmodule

// The routines saveChangedData runs; tests may put recorders in their place.
struct DataSavers
{
    std::function<void()> prefs;
    std::function<void()> members;
    std::function<void()> songs;
    std::function<void()> calendar;
    std::function<void()> rota;
};
DataSavers& dataSavers();
void resetDataSavers();

// Before a quit the user starts (the Quit button, the welcome window's close box): a rota changed
// since it was last saved or loaded is offered for saving, with "Save" (the rota's save dialog),
// "Don't Save" (the rota is let go) and "Cancel". False when the question or the save dialog is
// cancelled, which cancels the quit: nothing is saved, let go or ended.
bool askToSaveRota();
inline const QString kQuitRotaQuestion = QStringLiteral("Save the changes to the rota before quitting?");
// Whether the rota window holds a rota changed since it was last saved, loaded or let go.
bool rotaChanged();
// Writes a changed rota into the application folder as "Unsaved rota.Rta" (or "Unsaved rota 2.Rta"
// and so on: no file is replaced), where "Load a Rota" finds it.
void keepUnsavedRota();
inline const QString kUnsavedRotaName = QStringLiteral("Unsaved rota");

// Ends the program (leaves the event loop, which no window can refuse); tests put something else in
// its place.
void endProgram();
void setProgramEnder(std::function<void()> ender); // empty restores the real end

} // namespace app
