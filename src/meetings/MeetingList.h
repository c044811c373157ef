#pragma once

#include "meetings/MeetingLogic.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace SVmodule {
struct SongMoves;
}

namespace meetings {

// A meeting plan as the meeting window shows it, and its meeting-list file (".lst"): 81 texts back
// to back, each one length byte and that many bytes of UTF-8; first the info line, then for each
// slot its title, key, comment and count. No header, count or end mark: the texts alone.
namespace meetinglist {

struct Slot
{
    QString title;
    QString key;
    QString comment;
    QString count;
    bool operator==(const Slot&) const = default;
};

struct Plan
{
    QString info;
    std::array<Slot, meetinglogic::kSlots> rows;
    bool operator==(const Plan&) const = default;
};

inline const QString kExtension = QStringLiteral(".lst");

// The plan after the library's songs moved: each slot that holds a song names it where it stands
// now; a slot whose song is gone shows an empty slot's title, key and count again, and keeps its
// comment for the song dropped there next.
Plan followSongs(Plan plan, const SVmodule::SongMoves& moves);

// Every text is cut to 255 bytes at a character boundary; each text that had to be shortened is
// named to `shortened`.
QByteArray encode(const Plan& plan, QStringList* shortened = nullptr);
// Never fails: a short or damaged file (or another file chosen by mistake) gives what its bytes
// hold, a text the end cuts short as far as it goes. A text of which the file holds nothing reads
// as an empty slot's own (the title "Drop Title Here", "?" for the others), so a missing slot stays
// empty; a missing info line is empty.
Plan decode(const QByteArray& bytes);
// The list file chosen: only a regular file of a bounded size is read (files::readRegular); any
// other raises NilObjectError.
Plan readFile(const QString& path);
// Writes the list file; a save that shortens texts tells so (files::commitShortening). One that
// fails raises WriteError, told as the meeting list's.
void writeFile(const QString& path, const Plan& plan);

} // namespace meetinglist

} // namespace meetings
