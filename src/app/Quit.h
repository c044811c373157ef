#pragma once

#include <QString>
#include <functional>

namespace SVmodule {
// The welcome window's "Quit": offers a changed rota and a changed meeting list for saving (both
// are asked about before either is let go), saves what the change flags mark, then says goodbye.
// A Cancel, or a cancelled save dialog, cancels the quit. A save that fails ends the sequence
// there, so the program keeps running and a later "Quit" tries again; only in a folder told at start
// to take no saves does the goodbye follow the failure's message (app::saveForTheEnd). A signal that
// ends the program while a question or a message of it is up ends it there, with no goodbye.
void quiting();
void saybye(); // shows the goodbye window

// What every way of ending the program saves: the preferences, the members, the songs and the
// calendar, each only while its change flag is set, in this order; then a rota and a meeting list
// changed since they were last saved or loaded, which no one was asked about (the desktop session
// ending, a signal, the display going away), each into a file of its own in the application folder
// (keepUnsaved).
void saveChangedData();
} // namespace SVmodule
namespace app {

// The routines saveChangedData runs; tests may put recorders in their place.
struct DataSavers
{
    std::function<void()> prefs;
    std::function<void()> members;
    std::function<void()> songs;
    std::function<void()> calendar;
    std::function<void()> rota;
    std::function<void()> meeting;
};
DataSavers& dataSavers();
void resetDataSavers();

// Before a quit the person starts (the Quit button, the welcome window's close box): a rota and a
// meeting list changed since they were last saved or loaded are each offered for saving, with
// "Save" (its save dialog), "Don't Save" and "Cancel". What is answered "Don't Save" is let go only
// once every question is answered; false when a question or a save dialog is cancelled, which
// cancels the quit: nothing is let go or ended (what was saved on the way stays saved).
bool askToSaveWork();
inline const QString kQuitRotaQuestion = QStringLiteral("Save the changes to the rota before quitting?");
inline const QString kQuitMeetingQuestion =
    QStringLiteral("Save the changes to the meeting list before quitting?");
// Whether the rota window holds a rota changed since it was last saved, loaded or let go; the
// meeting window a plan changed since it was last saved, loaded, reset or let go.
bool rotaChanged();
bool meetingChanged();

// Work that no one could be asked about goes into the application folder under a name no item
// there has: `name` and the extension ("Unsaved rota.Rta"), else "Unsaved rota 2.Rta" and so on,
// so nothing is ever replaced. The name is noted first, so that the next start tells of it
// (tellKeptWork); then `write` writes it to the path given and lets the work go.
void keepUnsaved(const QString& name, const QString& extension,
                 const std::function<void(const QString&)>& write);
void keepUnsavedRota();    // as "Unsaved rota.Rta", which "Load a Rota" opens
void keepUnsavedMeeting(); // as "Unsaved meeting.lst", which "Load List" opens
inline const QString kUnsavedRotaName = QStringLiteral("Unsaved rota");
inline const QString kUnsavedMeetingName = QStringLiteral("Unsaved meeting");
// The note of what was kept, in the application folder: one name a line.
inline const QString kKeptNoteName = QStringLiteral(".Selvane.kept");

// At start, once the folder is the program's own: what an ending kept since the last start is told,
// naming each file and the button that opens it. What was told leaves the note only once the person
// has closed the message, so an ending while it is up (a kill, a signal, the display lost) leaves it
// to be told again; work kept while it was up stays in the note. A start that cannot write the note
// (a folder that cannot be written) says nothing and leaves it for one that can.
void tellKeptWork();

// Ends the program (leaves the event loop, which no window can refuse); tests put something else in
// its place.
void endProgram();
void setProgramEnder(std::function<void()> ender); // empty restores the real end

} // namespace app
