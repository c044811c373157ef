#pragma once

#include "store/PrefsFile.h"

namespace SVmodule {
// Fills the controls that hold the preferences from "prefs2.svd", or with the defaults when there
// is none; then clears `prefshavechanged` and hides the song, filter-editor, rota, members and
// print-preview windows. Any error shows "nil in prefs load" and ends it there, but for a file
// that could not be read for want of memory or by an error on the way, which is told in plain words
// and left as it is (heldfiles).
void loadprefs();
// Writes "prefs2.svd" (creating it when missing) from those controls and the profile, and clears
// `prefshavechanged`. A control whose window does not exist gives the value last loaded, so
// writing never creates a window. Does nothing while loadprefs runs.
void saveprefs();
} // namespace SVmodule
namespace app {

// namespace SVmodule

namespace prefs {
inline const QString kNilInPrefsLoad = QStringLiteral("nil in prefs load");
inline const QString kNewPrefsChurch = QStringLiteral("New prefs file, re enter personal info.");

store::PrefsRecord defaults();             // what a start without a preferences file shows
void apply(const store::PrefsRecord& rec); // the controls, in the file's order, then the welcome labels
void applyDefaults();
store::PrefsRecord collect(); // what saveprefs would write now
bool loading();
void forgetLoaded(); // the last loaded record and the profile back to the defaults (a fresh start)
} // namespace prefs

} // namespace app
