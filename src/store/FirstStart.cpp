#include "store/FirstStart.h"

#include "platform/AppFolder.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SongFile.h"

#include <QDir>
#include <algorithm>

namespace store::firststart {

namespace {
bool g_firstStart = false;

QStringList dataFileNames()
{
    return SVmodule::songFileNames() + SVmodule::membersFileNames() + SVmodule::calendarFileNames() +
           QStringList{kPrefsFileName};
}
} // namespace

bool folderHeldData()
{
    // A folder whose items cannot be listed may hold anything: it is not taken for a new one.
    const QDir folder = platform::AppFolder::dir();
    if (!folder.isReadable())
        return true;
    // Every entry, whatever its kind: a link to a file that is gone is a sign all the same. Letter
    // case aside, as for files brought from a disk that ignores it.
    const QStringList names = dataFileNames();
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(), [&](const QString& entry) {
        return std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return entry.compare(name, Qt::CaseInsensitive) == 0 ||
                   entry.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive);
        });
    });
}

void decide()
{
    g_firstStart = !folderHeldData();
}

bool isFirstStart()
{
    return g_firstStart;
}

void forget()
{
    g_firstStart = false;
}

} // namespace store::firststart
