#include "store/SVmodule.h"

#include "store/FirstStart.h"
#include "store/HeldFiles.h"

#include <limits>

namespace SVmodule {

const platform::FileType pSelvaneBin{QStringLiteral("selvaneBin"), QStringLiteral(".lst;.Rta;.svd"),
                                     QStringLiteral("BINA"), QStringLiteral("sVNe"),
                                     QStringLiteral("Selvane files")};
const platform::FileType pAny{QStringLiteral("any"), QStringLiteral(".1st;.nfo;.readme;readme"),
                              QStringLiteral("TEXT"), QStringLiteral("sVnE"), QStringLiteral("Text files")};

void initialise()
{
    personel = platform::TextTable2(kMemberFields - 1, 0);
    lyrics = platform::TextTable2(kSongFields - 1, 0);
    temp = platform::ScratchTable(100);
    chords = platform::ScratchTable(99);
    songlines = platform::ScratchTable(99);
    calendar = platform::TextTable2(30, 11);
    scripture = platform::TextTable1(0);

    songs = 0;
    records = 0;
    current = 0;
    SongHasChanged = false;
    TextHasChanged = false;
    calhaschanged = false;
    prefshavechanged = false;
    fault.clear();
    coded = false;
    sure = false;
    windowflag = 0;
    settings.clear();
    filename.clear();
    pointsize = 0;
    count = 0;
    splitit = 0;
    store::heldfiles::forget();
    store::firststart::forget();
}

void registerFileTypes()
{
    platform::FileTypes::registerType(pSelvaneBin);
    platform::FileTypes::registerType(pAny);
}

int recordCount(float counter)
{
    // A counter read from a damaged file may hold anything; the conversion must not overflow.
    if (!(counter >= 0))
        return 0;
    if (counter >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(counter) + 1;
}

} // namespace SVmodule
