/*
 * Works on the program-wide member table personel and its counter records. It keeps indices in
 * range, and adds, removes and sorts cards, each time setting TextHasChanged. It also builds list
 * rows whose leading number is the card index. Role searches reuse the song library's
 * searchesByLetter and beginsWith, so they compare text the same way the song searches do.
 */
#include "team/MemberCards.h"

#include "platform/TextCodec.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <algorithm>

namespace team {

using namespace SVmodule;

namespace membercards {

int lastCard()
{
    // Taking the smaller of the two means no index is ever reported past the counter or past the
    // table's bound.
    return std::min(recordCount(records) - 1, personel.ubound(2));
}

bool isCardIndex(int index)
{
    return index >= 0 && index <= lastCard();
}

int inRange(int index)
{
    // The max keeps clamp's upper bound at least 0 when there are no cards (lastCard is -1). For
    // example, index 7 with no cards gives 0.
    return std::clamp(index, 0, std::max(0, lastCard()));
}

int addCard()
{
    const int index = isPlaceholder(Records::Cards) ? 0 : lastCard() + 1;
    records = float(index);
    personel.redim(kMemberFields - 1, index);
    for (int f = 0; f < kMemberFields; ++f)
        personel(f, index).clear();
    TextHasChanged = true;
    return index;
}

void removeCard(int index)
{
    const int last = lastCard();
    personel.removeRecord(index);
    // Both the counter and the table shrink to last - 1. For example, five cards (last 4) become
    // records 3 with bound 3.
    records = float(last - 1);
    personel.redim(kMemberFields - 1, last - 1);
    TextHasChanged = true;
}

platform::textrules::RecordMoves sortCards(bool byRole)
{
    platform::textrules::RecordMoves moves =
        platform::textrules::sortRecords(personel, byRole ? fRole : fName, lastCard());
    TextHasChanged = true;
    return moves;
}

QString memberRow(int index, int roleChars)
{
    return QString::number(index) + QLatin1Char(' ') + personel(fName, index) + QStringLiteral("...") +
           personel(fRole, index).left(roleChars);
}

QStringList fullList()
{
    QStringList rows;
    for (int i = 0; i <= lastCard(); ++i)
        rows.append(memberRow(i, kFullRole));
    return rows;
}

std::optional<QStringList> roleSearch(const QString& key)
{
    const bool letter = searchesByLetter(key);
    // Only text starting with a letter, or a single blank, produces a list.
    if (!letter && key != QStringLiteral(" "))
        return std::nullopt;
    QStringList rows;
    for (int i = 0; i <= lastCard(); ++i)
        if (!letter || beginsWith(personel(fRole, i), key))
            rows.append(memberRow(i, kSearchRole));
    return rows;
}

QString oneLineAddress(int index)
{
    QString address = personel(fAddress, index);
    // The replace works on the local copy, so the card itself keeps its line separators.
    return address.replace(platform::textcodec::kCr, QLatin1Char(' '));
}

} // namespace membercards

} // namespace team
