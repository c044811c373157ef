#pragma once

#include "printing/PageRoutines.h"

#include <QString>

namespace platform {
class Graphics;
}

namespace team {

namespace memberprint {

// The card on show as its fields show it; the address keeps its lines (CR between them).
struct ShownCard
{
    QString name;
    QString phone;
    QString role;
    QString address;
};

// One page: the heading "Member..." with the church, the name, phone and role in bold on one line,
// the address under them line by line, and the footer. The e-mail is not printed.
void printMember(platform::Graphics& g, const ShownCard& card, const printing::PrintOptions& options);

// Cards a page of the member list holds, all above the footer: 15 on A4, 14 on US Letter.
int cardsPerPage(printing::Paper paper);

// Every member card in the table's order, two lines each: the name in bold, phone, role and e-mail
// beside it, and the address on one line under them. Each page has the heading "All Members..."
// with the church and ends with the footer.
void printAllMembers(platform::Graphics& g, const printing::PrintOptions& options);

} // namespace memberprint

} // namespace team
