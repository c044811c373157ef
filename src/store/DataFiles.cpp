// Placeholders until the data-file routines are written.
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SongFile.h"

namespace SVmodule {
void loadsongs() {}
void saveLyrics() {}
void BakupLyrics() {}
void LoadLybak() {}
void stripcr() {}
void addcr() {}
void loadmembers() {}
void SaveMembers() {}
void BakupMembers() {}
void Loadmembak() {}
void savecalendar() {}
void savecalbak() {}
void loadcalendar() {}
void loadcalendarbak() {}
} // namespace SVmodule

QByteArray encodePrefs(const PrefsRecord&) { return {}; }
PrefsRecord decodePrefs(const QByteArray&) { return {}; }
std::optional<PrefsRecord> readPrefsFile() { return std::nullopt; }
void writePrefsFile(const PrefsRecord&) {}
