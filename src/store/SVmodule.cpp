/*
 * Gives the program-wide variables their start values and keeps a flag for each record table that
 * tells whether it holds the start's empty record or records read from a file. startAfresh sets
 * that flag and filledFromFile clears it. isPlaceholder reads the flag together with the table's
 * contents. recordCount turns a float last-index counter into a record count without overflowing.
 */
#include "store/SVmodule.h"

#include "store/FirstStart.h"
#include "store/HeldFiles.h"

#include <algorithm>
#include <limits>

namespace SVmodule {

const platform::FileType pSelvaneBin{QStringLiteral("selvaneBin"), QStringLiteral(".lst;.Rta;.svd"),
                                     QStringLiteral("BINA"), QStringLiteral("sVNe"),
                                     QStringLiteral("Selvane files")};
const platform::FileType pAny{QStringLiteral("any"), QStringLiteral(".1st;.nfo;.readme;readme"),
                              QStringLiteral("TEXT"), QStringLiteral("sVnE"), QStringLiteral("Text files")};

namespace {
// By table: whether its records are the start's rather than a file's.
bool g_asStarted[2] = {true, true};

bool& asStarted(Records table)
{
    // Songs uses slot 0; any other value, that is Cards, uses slot 1.
    return g_asStarted[table == Records::Songs ? 0 : 1];
}

bool holdsText(const QString& field)
{
    // True when the field has any character that is not a CR, so an empty field, or one of line
    // separators alone, holds no text.
    return std::any_of(field.cbegin(), field.cend(), [](QChar c) { return c != platform::textcodec::kCr; });
}
} // namespace

void initialise()
{
    startAfresh(Records::Songs);
    startAfresh(Records::Cards);
    temp = platform::ScratchTable(100);
    chords = platform::ScratchTable(99);
    songlines = platform::ScratchTable(99);
    calendar = platform::TextTable2(30, 11);
    scripture = platform::TextTable1(0);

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
    // Frees every file held after a failed read, as a new start does.
    store::heldfiles::forget();
    store::firststart::forget();
}

bool isPlaceholder(Records table)
{
    const bool ofSongs = table == Records::Songs;
    const platform::TextTable2& t = ofSongs ? lyrics : personel;
    // A table read from a file, or one with a nonzero counter, or one with more than one record,
    // is never the placeholder.
    if (!asStarted(table) || (ofSongs ? songs : records) != 0 || t.ubound(2) != 0)
        return false;
    for (int f = 0; f <= t.ubound(1); ++f)
        if (holdsText(t.peek(f, 0)))
            return false;
    return true;
}

void filledFromFile(Records table)
{
    asStarted(table) = false;
}

void startAfresh(Records table)
{
    if (table == Records::Songs) {
        lyrics = platform::TextTable2(kSongFields - 1, 0);
        songs = 0;
    } else {
        personel = platform::TextTable2(kMemberFields - 1, 0);
        records = 0;
    }
    asStarted(table) = true;
}

void registerFileTypes()
{
    platform::FileTypes::registerType(pSelvaneBin);
    platform::FileTypes::registerType(pAny);
}

// For example, 2 gives 3 and -1 gives 0. NaN fails the >= test and also gives 0, and 3e9 is capped
// at the largest int.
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
