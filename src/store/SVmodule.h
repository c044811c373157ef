#pragma once

#include "platform/FileTypes.h"
#include "platform/Tables.h"
#include "platform/TextCodec.h"

#include <QString>

// The program-wide state: plain variables that every window and routine reads and writes
// directly. Their names are the program's own and are kept as they are.
namespace SVmodule {

// The fields of a song record (SongField) and of a member card.
inline constexpr int kSongFields = 18;
inline constexpr int kMemberFields = 5;

// The record tables: lyrics(field, song), personel(field, member), calendar(day, month). They
// start with one empty record each.
inline platform::TextTable2 lyrics(kSongFields - 1, 0);
inline platform::TextTable2 personel(kMemberFields - 1, 0);
inline platform::TextTable2 calendar(30, 11);

// Last-index counters (entries minus one; -1 is an empty table) and the record on show.
inline float songs = 0;
inline float records = 0;
inline int current = 0;

// Change flags.
inline bool SongHasChanged = false;
inline bool TextHasChanged = false;
inline bool calhaschanged = false;
inline bool prefshavechanged = false;

// Shared values. The line separator of multi-line text in memory is one CR, always.
inline const QString cr = QString(platform::textcodec::kCr);
inline platform::TextTable1 scripture(0);
inline QString fault;
inline bool coded = false;
inline bool sure = false;
inline int windowflag = 0; // a WindowFlag

inline QString settings;
inline QString filename;
inline int pointsize = 0;

// Scratch space, set and read within one command; grows when a caller needs more room.
inline platform::ScratchTable temp(100);
inline platform::ScratchTable chords(99);
inline platform::ScratchTable songlines(99);
inline int count = 0;
inline int splitit = 0;

// The song window's field that last took the keyboard focus, as `windowflag` holds it: the Select
// All command selects in that field. The OHP split shares the key's code.
enum WindowFlag : int {
    wfNone = 0,
    wfTitle = 1,
    wfKey = 2,
    wfLyrics = 3,
    wfCopyright = 4,
    wfCcli = 5,
    wfSung = 6,
};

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
static_assert(fTextFont == kSongFields - 1);

// The two file types.
extern const platform::FileType pSelvaneBin;
extern const platform::FileType pAny;

// Creates every variable with its start value, as the program does before anything else runs.
void initialise();
void registerFileTypes();

// The one record of empty fields that `lyrics` and `personel` each start with stands for no
// record at all: it is there so that the windows always have a record on show. The first song or
// card added takes its place, and a file written while it is there holds no record. A record read
// from a file is the person's, empty or not, and stays.
enum class Records { Songs, Cards };
// Whether the table is its placeholder: the table's only record, not read from a file, and no
// field holding more than line separators (Safe Mode makes one of no words).
bool isPlaceholder(Records table);
// The table now holds the records a file held.
void filledFromFile(Records table);
// The table as the program starts it: the placeholder alone.
void startAfresh(Records table);

// The number of records a counter stands for: counter + 1, never below 0 (nor for NaN), and
// saturated to the int range.
int recordCount(float counter);

} // namespace SVmodule
