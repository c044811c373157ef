#pragma once

#include "platform/Tables.h"

#include <QString>
#include <optional>

namespace songs {

// The library-wide checks and repairs of the song window, on the song table itself: Check Songs,
// Fix * and Repair Song File. Each runs over songs 0 to last.
namespace songcheck {

struct CheckResult
{
    QString report; // lines ended by cr
    bool changed = false;
};

// Check Songs: lists every empty field among the first ten of each song ("Found in: " and the
// song's index, once per empty field), builds the chord version of every song that has none,
// then takes the trailing line ends off the words and the chord versions.
CheckResult checkLibrary(platform::TextTable2& table, int last);

// Fix *: every "*" in the words and the chord versions becomes a line end. True when any field
// changed.
bool fixStars(platform::TextTable2& table, int last);

// The text a words or chord-version field stands for when it holds Base64 (line ends inside it
// are passed over) of UTF-8 text without control characters other than CR, LF and Tab. Nothing
// for any other field: plain words that happen to be Base64 of other bytes ("Amen") stay words.
std::optional<QString> decodedText(const QString& stored);

// Repair Song File: decodes the words and chord versions that decodedText takes. True when any
// field changed.
bool repairLibrary(platform::TextTable2& table, int last);

} // namespace songcheck

} // namespace songs
