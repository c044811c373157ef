#pragma once

#include "platform/Tables.h"

#include <QString>
#include <vector>

class QKeyEvent;

// The song library's rules that need no window: the order of the sort, the chord version, the
// title case of the song fields, the rows of the title list and which typed keys a field takes.
namespace songlogic {

// The program's text comparison: letter case ignored. Negative, zero or positive.
int compareTitles(const QString& a, const QString& b);

// The order the library's sort leaves the songs in: entry k is the old index of the song that
// ends up at index k. The sort is an exchange sort ("for every i, for every j, swap when title j
// is greater than title i") whose placing of equal titles users know from their lists; this
// gives the very same order without its (n + 1) squared comparisons.
std::vector<int> sortedOrder(const std::vector<QString>& titles);

// Sorts songs 0 to last of the table by title (field 0), every field of a song moving with it.
void sortLibrary(TextTable2& table, int last);

// A song has a chord version once field 4 holds three characters or more.
bool hasChordVersion(const QString& chordVersion);

// A new chord version: one line end, then the words with every line end doubled, so that every
// lyric line gets an empty chord line above it.
QString newChordVersion(const QString& words, const QString& cr);

// Every word (a run of characters between blanks) starts with a capital letter and has its other
// letters small. Punctuation in front of a word is passed over ("(he" gives "(He"); a word that
// starts with a digit gets no capital ("1st"), and marks inside a word do not start a new one
// ("don't", "f#m" give "Don't", "F#m").
QString titleCase(const QString& text);

// A row of the song window's title list: the index, a blank and the title.
QString songRow(int index, const QString& title);

// The character code a typed key has on the system the program comes from (arrows 28 to 31,
// Home 1, End 4, Page Up 11, Page Down 12, Help 5, Enter 3, forward delete 127, other keys
// without a character 16). With Ctrl (the Command key) held it is the code of the key's own
// character, since such keys are commands rather than control characters.
int charCode(const QKeyEvent& event);

// A key that is only a modifier (Shift, Ctrl, Alt, ...): the fields never see these as typing.
bool isModifierKey(int qtKey);

// Ctrl held without Alt: a command key, left to the menus and the field's own editing.
bool isCommandKey(const QKeyEvent& event);

// The key filter of the one-line fields: control characters other than backspace and tab are
// refused.
bool oneLineFieldTakes(int code);

// The lyrics field's filter: also takes Return, but refuses "*".
bool lyricsFieldTakes(int code);

} // namespace songlogic
