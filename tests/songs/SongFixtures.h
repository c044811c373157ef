#pragma once

#include "store/SVmodule.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

struct FixtureSong
{
    QString title, key, list, type;
};

// Titles, keys, list names and types that tell the searches and filters apart: letter case
// differing from the menus' rows, an empty title, key, list name and type, a title starting with
// "[" or with digits, one starting with an accented letter.
inline const std::vector<FixtureSong>& smallLibrary()
{
    static const std::vector<FixtureSong> library = {
        {"Amazing Grace", "G", "A list", "Hymns"},               // 0
        {"all hail the power", "Ab", "a LIST", "Praise"},        // 1
        {"Be Still", "Eb", "B list", "Worship"},                 // 2
        {"", "A", "A list", ""},                                 // 3
        {"[Intro] Shine", "", "", "Praise"},                     // 4
        {"Holy Holy Holy", "D", "B list", "hymns"},              // 5
        {"10,000 Reasons", "G#m", "A list", "Worship"},          // 6
        {QStringLiteral("\u00c4ngel"), "Am", "C list", "Solos"}, // 7
    };
    return library;
}

// Puts the songs into the library in memory, the other fields as a new song has them.
inline void setFixtureLibrary(const std::vector<FixtureSong>& list)
{
    using namespace SVmodule;
    const int last = int(list.size()) - 1;
    songs = float(last);
    lyrics.redim(17, last);
    for (int i = 0; i <= last; ++i) {
        const FixtureSong& s = list[size_t(i)];
        lyrics(fTitle, i) = s.title;
        lyrics(fKey, i) = s.key;
        lyrics(fWords, i) = QStringLiteral("Words of song %1").arg(i);
        lyrics(fCopyright, i) = QStringLiteral("Author Unknown");
        lyrics(fChords, i) = QStringLiteral("?");
        lyrics(fList, i) = s.list;
        lyrics(fType, i) = s.type;
        lyrics(fCcli, i) = QStringLiteral("No CCLi id");
        lyrics(fSung, i) = QStringLiteral("0");
        lyrics(fOhpSplit, i) = QStringLiteral("40");
    }
}
