#pragma once

#include "platform/TextRules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace team {

// The member cards' rules that need no window: which indices name a card, adding and removing a
// card, their order, and the rows of the members window's list. The cards are the program-wide
// table `personel`, cards 0 to `records`.
namespace membercards {

// Card fields, as the table holds them.
enum Field { fName = 0, fAddress = 1, fPhone = 2, fRole = 3, fEmail = 4 };

// How many role characters a row shows: the full list and a role search's list.
inline constexpr int kFullRole = 15;
inline constexpr int kSearchRole = 6;

// The last card: the counter `records` within the table; -1 when there is none.
int lastCard();
bool isCardIndex(int index);
// The index moved into the cards' range (0 when there is no card).
int inRange(int index);

// A new card with five empty fields after the last, or in the placeholder's place (SVmodule.h);
// returns its index. Sets `TextHasChanged`, since a card added must reach the members file even if
// nothing is typed into it.
int addCard();
// Removes the card, moving the ones after it up; sets `TextHasChanged`.
void removeCard(int index);

// Sorts the cards by name, or by role, with the program's record sort, and tells where each card
// went; sets `TextHasChanged` whether any card moved or not.
platform::textrules::RecordMoves sortCards(bool byRole);

// A row of the list: the index, a blank, the name, "..." and the first characters of the role.
// Whoever reads a row takes the card index from its leading number.
QString memberRow(int index, int roleChars);
QStringList fullList(); // every card, 15 role characters

// The list a key typed in the members window asks for: for a text that begins with a letter of any
// language or one of the six characters between "Z" and "a" (a key, or letters typed together) the
// cards whose role begins with it, as the song searches compare (store/SongLibrary.h: letter case
// ignored in every language); for a blank every card; both with 6 role characters. Nothing for any
// other key.
std::optional<QStringList> roleSearch(const QString& key);

// The card's address on one line: every line separator a blank.
QString oneLineAddress(int index);

} // namespace membercards

} // namespace team
