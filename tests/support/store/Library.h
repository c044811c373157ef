#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The one way tests fill the song library and the member cards in memory.
namespace testlib {

// A song as the tests give it; what is not given is as a new song has it.
struct Song
{
    Song(QString title_ = {}, QString key_ = QStringLiteral("G"), QString words_ = {},
         QString copyright_ = QStringLiteral("Author Unknown"), QString chords_ = QStringLiteral("?"),
         QString ccli_ = QStringLiteral("No CCLi id"), QString sung_ = QStringLiteral("0"),
         QString split_ = QStringLiteral("40"))
        : title(std::move(title_)), key(std::move(key_)), words(std::move(words_)),
          copyright(std::move(copyright_)), chords(std::move(chords_)), ccli(std::move(ccli_)),
          sung(std::move(sung_)), split(std::move(split_))
    {
    }
    Song& inList(QString listName)
    {
        list = std::move(listName);
        return *this;
    }
    Song& ofType(QString songType)
    {
        type = std::move(songType);
        return *this;
    }
    QString title, key, words, copyright, chords, ccli, sung, split;
    QString list, type;
};

// The songs and cards set below are the person's, as a file gives them: never the placeholder
// the program starts with (SVmodule::isPlaceholder).

// Replaces the library with the songs. An empty list is the empty library the program knows after
// its last song is deleted or from a song file of none: `songs` at -1 and no record.
void setLibrary(const std::vector<Song>& list);

// Replaces the library with whole records, each up to 18 fields (the rest empty).
void setLibraryRecords(const std::vector<QStringList>& records);

// Replaces the member cards with these, each its fields in the members file's order (name,
// address, phone, role, e-mail; the rest empty).
void setCards(const std::vector<QStringList>& cards);

// Every field of song i, in order.
QStringList record(int song);

// Titles, keys, list names and types that tell the searches and filters apart: letter case
// differing from the menus' rows, an empty title, key, list name and type, a title starting with
// "[" or with digits, one starting with an accented letter.
const std::vector<Song>& smallLibrary();

// Lines joined by the program's line separator.
QString crLines(const QStringList& lines);
// Lines "L1" .. "Ln", joined by the line separator.
QString numberedLines(int n);

} // namespace testlib
