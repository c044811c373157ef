#pragma once

#include "platform/FileTypes.h"
#include "platform/Tables.h"

#include <QString>

// The program-wide state: plain variables that every window and routine reads and writes
// directly. Their names are the program's own and are kept as they are.
namespace SVmodule {

// The record tables: lyrics(field, song), personel(field, member), calendar(day, month).
inline TextTable2 lyrics(17, 0);
inline TextTable2 personel(4, 0);
inline TextTable2 calendar(30, 11);

// Last-index counters (entries minus one; -1 is an empty table) and the record on show.
inline float songs = 0;
inline float records = 0;
inline int current = 0;

// Change flags.
inline bool SongHasChanged = false;
inline bool TextHasChanged = false;
inline bool calhaschanged = false;
inline bool prefshavechanged = false;

// Shared values.
inline QString cr;
inline TextTable1 scripture(0);
inline QString fault;
inline bool coded = false;
inline bool sure = false;
inline int windowflag = 0;
inline QString settings;
inline QString filename;
inline int pointsize = 0;

// Scratch space, set and read within one command; grows when a caller needs more room.
inline ScratchTable temp(100);
inline ScratchTable chords(99);
inline ScratchTable songlines(99);
inline int count = 0;
inline int splitit = 0;

// Song record fields.
enum SongField {
    fTitle = 0,
    fKey = 1,
    fWords = 2,
    fCopyright = 3,
    fChords = 4,
    fList = 5,
    fType = 6,
    fCcli = 7,
    fSung = 8,
    fOhpSplit = 9,
    fChordSize = 10,
    fChordLeft = 11,
    fChordTop = 12,
    fTextSize = 13,
    fTextLeft = 14,
    fTextTop = 15,
    fChordFont = 16,
    fTextFont = 17
};
inline constexpr int kSongFields = 18;
inline constexpr int kMemberFields = 5;

// The two file types.
extern const FileType pSelvaneBin;
extern const FileType pAny;

// Creates every variable with its start value, as the program does before anything else runs.
void initialise();
void registerFileTypes();

// The number of records a counter stands for: counter + 1, never below 0 (nor for NaN), and
// saturated to the int range.
int recordCount(float counter);

// The one check of a song index: true when it is a song of the library (0 to songs) that the
// song table holds. An empty library names no song at all.
bool namesSong(int index);

} // namespace SVmodule
