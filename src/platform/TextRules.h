#pragma once

#include "platform/Tables.h"

#include <QString>
#include <vector>

namespace platform {

// The program's rules for comparing, ordering and capitalising text, shared by every table it
// sorts and every field it title-cases.
namespace textrules {

// The program's text comparison: letter case ignored. Negative, zero or positive.
int compare(const QString& a, const QString& b);

// The order the program's record sort leaves the records in: entry k is the old index of the
// record that ends up at index k. The sort is an exchange sort ("for every i, for every j, swap
// when key j is greater than key i") whose placing of equal keys users know from their lists;
// this gives the very same order without its (n + 1) squared comparisons.
std::vector<int> sortedOrder(const std::vector<QString>& keys);

// Where a sort put the records: order[k] is the old index of the record now at index k.
struct RecordMoves
{
    std::vector<int> order;
    // Where the record that stood at `old` stands now. Titles and names repeat, so a window that
    // stays on a record after a sort asks this, never a search by its key. A record the sort did
    // not reach keeps its index.
    int newIndexOf(int old) const;
};

// Sorts records 0 to last of the table by the key field, every field of a record moving with it.
RecordMoves sortRecords(TextTable2& table, int keyField, int last);

// Every word (a run of characters between blanks) starts with a capital letter and has its other
// letters small. Punctuation in front of a word is passed over ("(he" gives "(He"); a word that
// starts with a digit gets no capital ("1st"), and marks inside a word do not start a new one
// ("don't", "f#m" give "Don't", "F#m").
QString titleCase(const QString& text);

// Every word starts with a capital letter, by the same rule, and its other letters stay as typed:
// names and postcodes keep their own capitals ("McDonald", "SW1A 1AA").
QString capitalizeWords(const QString& text);

} // namespace textrules

} // namespace platform
