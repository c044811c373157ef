#pragma once

#include "platform/Tables.h"
#include "platform/TextRules.h"

#include <QString>

class QKeyEvent;

namespace songs {

// The song library's rules that need no window: the sort, the chord version and which typed keys
// a field takes.
namespace songlogic {

// The library's sort by title (field 0); it tells where each song went.
inline platform::textrules::RecordMoves sortLibrary(platform::TextTable2& table, int last)
{
    return platform::textrules::sortRecords(table, 0, last);
}

// A song has a chord version once field 4 holds three characters or more.
bool hasChordVersion(const QString& chordVersion);

// A new chord version: one line end, then the words with every line end doubled, so that every
// lyric line gets an empty chord line above it.
QString newChordVersion(const QString& words);

// Whether an edit left the chord version behind the words: the words changed while the song had a
// chord version and the edit left it as it was. The chord version is kept apart from the words
// (many chord only the first verse), so the chord view and the chord sheet still show the words as
// they were. A chord version made from the words as the edit ends, or changed in the edit, is none
// left behind.
bool chordsLeftBehind(const QString& wordsBefore, const QString& chordsBefore, const QString& wordsNow,
                      const QString& chordsNow);

// What the person is told when Safe Mode leaves the chord version behind the words of the song.
QString chordsLeftBehindMessage(const QString& title);

// The character code a typed key has on the system the program comes from (arrows 28 to 31,
// Home 1, End 4, Page Up 11, Page Down 12, Help 5, Enter 3, forward delete 127, other keys
// without a character 16). With Ctrl (the Command key) held it is the code of the key's own
// character, since such keys are commands rather than control characters.
int charCode(const QKeyEvent& event);

// Ctrl held without Alt: a command key, left to the menus and the field's own editing.
bool isCommandKey(const QKeyEvent& event);

// The key filter of the one-line fields: control characters other than backspace and tab are
// refused.
bool oneLineFieldTakes(int code);

// The lyrics field's filter: also takes Return, but refuses "*".
bool lyricsFieldTakes(int code);

} // namespace songlogic

} // namespace songs
