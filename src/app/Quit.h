#pragma once

#include <functional>

namespace SVmodule {
// The welcome window's "Quit": saves what the change flags mark, then says goodbye. A save that
// fails ends the sequence there, so the program keeps running and a later "Quit" tries again.
void quiting();
void saybye(); // shows the goodbye window

// What every way of ending the program saves: the preferences, the members, the songs and the
// calendar, each only while its change flag is set, in this order.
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
};
DataSavers& dataSavers();
void resetDataSavers();

// Ends the program (QApplication::quit); tests put something else in its place.
void endProgram();
void setProgramEnder(std::function<void()> ender); // empty restores QApplication::quit
} // namespace app
