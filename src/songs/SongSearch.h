#pragma once

#include "platform/Tables.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The song window's searches and filters over the library, kept apart from the window so that
// tests and benchmarks can run them on their own. Every one gives the rows of the title list: for
// each song it takes, in index order from 0 to `last`, the index, a blank and the title. Texts are
// compared with letter case ignored.
namespace songsearch {

// The list name that stands for the whole library and the song type that stands for every type.
// It is the text that counts, wherever it stands in the filter lists.
inline const QString kEverySong = QStringLiteral("Every song");
inline const QString kAnyType = QStringLiteral("Any");

bool sameText(const QString& a, const QString& b); // letter case ignored
bool isEverySong(const QString& listName);
bool isAnyType(const QString& songType);

// The character code of a typed text: that of its first character, 0 for no text.
int typedCode(const QString& typed);

// One row per song.
QStringList libraryRows(const TextTable2& table, int last);

// The songs whose title (or key) starts with the typed text.
QStringList titlesBeginningWith(const TextTable2& table, int last, const QString& typed);
QStringList keysBeginningWith(const TextTable2& table, int last, const QString& typed);

// The songs of one list name and one song type; the type "Any" takes every type of that list.
QStringList songsOf(const TextTable2& table, int last, const QString& listName, const QString& songType);

// What a key typed while the whole library is filtered in makes of the title list.
struct TitleList
{
    QString heading;
    QStringList rows;
};

// A letter (codes 65 to 122) lists the titles beginning with it; a capital "A" to "G" lists the
// songs whose key begins with it instead; the space bar lists the whole library. Any other key
// leaves the list alone (no value). A title search is headed by titleHeading and the key typed
// (the song window and the meeting planner word it differently).
inline const QString kTitlesHeading = QStringLiteral("Songs beginning with ");
std::optional<TitleList> searchFor(const TextTable2& table, int last, const QString& typed,
                                   const QString& titleHeading = kTitlesHeading);

// The page keys' steps through the library. Page Up goes to the next song, and from the last
// song round to the first; Page Down to the one before, and from the first round to the last.
enum class PageKey { Up, Down, Home, End };
int pageStep(PageKey key, int current, float songs);

// The row of a title list of rowCount rows that names song `song`, or -1; rowText gives a row's
// text. In the whole library row n is song n, so that row is looked at first.
int rowOfSong(int rowCount, const std::function<QString(int)>& rowText, int song);

} // namespace songsearch
