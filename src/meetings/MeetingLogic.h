#pragma once

#include "platform/Tables.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace meetings {

// The meeting planner's rules that need no window: the rows of its library list, the text of a
// filled slot and the count menu's arithmetic.
namespace meetinglogic {

// The slots of a plan, "Song 1" to "Song 20".
inline constexpr int kSlots = 20;
// The caption of slot i: "Song 1" for slot 0.
QString slotCaption(int i);

// What an empty slot shows: its title, and its key, comment and count.
inline const QString kEmptyTitle = QStringLiteral("Drop Title Here");
inline const QString kEmptyText = QStringLiteral("?");

// A slot holds a song while its title is not the empty slot's (letter case ignored).
bool holdsSong(const QString& slotTitle);

// A song reference as a filled slot shows it: the index, "..." and the title.
QString slotTitle(int song, const QString& title);
// The index and the title of a slot's song reference of that form; nothing for a text of another
// form. Digits too many for a number give -1, which names no song.
struct SlotSong
{
    int index;
    QString title;
};
std::optional<SlotSong> slotSong(const QString& slotTitle);

// The library list as it is filled on activation, one row per song from 0 to `last`: the index,
// "...", the title, "..." and the key.
QStringList libraryRows(const platform::TextTable2& table, int last);

// The count menu's items; the number that begins an item's text is its choice.
inline const QStringList kCountMenu = {QStringLiteral("1. increase count"),
                                       QStringLiteral("2. decrease count"), QStringLiteral("3. wipe count")};

// The count after a choice of the count menu, from the count the slot shows (a text that does
// not begin with a number counts as 0): 1 raises it, 2 lowers it but not below 0, 3 wipes it.
// It never overflows.
int countAfter(int choice, const QString& shown);

} // namespace meetinglogic

} // namespace meetings
