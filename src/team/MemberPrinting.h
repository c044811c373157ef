#pragma once

#include "printing/PageRoutines.h"

#include <QString>

class Graphics;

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
void printMember(Graphics& g, const ShownCard& card, const PrintOptions& options);

// Cards a page of the member list holds, all above the footer: 15 on A4, 14 on US Letter.
int cardsPerPage(Paper paper);

// Every member card in the table's order, two lines each: the name in bold, phone, role and e-mail
// beside it, and the address on one line under them. Each page has the heading "All Members..."
// with the church and ends with the footer.
void printAllMembers(Graphics& g, const PrintOptions& options);

} // namespace memberprint
