#pragma once

#include "platform/Tables.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace songs {

// The song window's filters over the library and its steps through it, kept apart from the window
// so that tests and benchmarks can run them on their own. (The typed-key searches, which the
// meeting planner shares, are the library's own: store/SongLibrary.h.) A filter gives the rows of
// the title list: for each song it takes, in index order from 0 to `last`, the index, a blank and
// the title. Texts are compared with letter case ignored.
namespace songsearch {

// The list name that stands for the whole library and the song type that stands for every type.
// It is the text that counts, wherever it stands in the filter lists.
inline const QString kEverySong = QStringLiteral("Every song");
inline const QString kAnyType = QStringLiteral("Any");

bool sameText(const QString& a, const QString& b); // letter case ignored
bool isEverySong(const QString& listName);
bool isAnyType(const QString& songType);

// The songs of one list name and one song type; the type "Any" takes every type of that list.
QStringList songsOf(const platform::TextTable2& table, int last, const QString& listName,
                    const QString& songType);

// The page keys' steps through the library. Page Up goes to the next song, and from the last
// song round to the first; Page Down to the one before, and from the first round to the last.
enum class PageKey { Up, Down, Home, End };
int pageStep(PageKey key, int current, float songs);

// The row of a title list of rowCount rows that names song `song`, or -1; rowText gives a row's
// text. In the whole library row n is song n, so that row is looked at first.
int rowOfSong(int rowCount, const std::function<QString(int)>& rowText, int song);

} // namespace songsearch

} // namespace songs
