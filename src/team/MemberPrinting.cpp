#include "team/MemberPrinting.h"

#include "platform/Graphics.h"
#include "store/SVmodule.h"
#include "team/MemberCards.h"
#include "team/TeamPrinting.h"

namespace team {

using namespace SVmodule;
using team::drawText;
using namespace membercards;

namespace memberprint {

namespace {
constexpr int kCardStep = 47;
constexpr int kFirstCard = 50;
constexpr int kAddressBelow = 17;
} // namespace

void printMember(platform::Graphics& g, const ShownCard& card, const printing::PrintOptions& options)
{
    PrintHeading(g, QStringLiteral("Member...") + options.church);
    g.setTextSize(12);
    g.setBold(true);
    drawText(g, card.name, 20, 70);
    drawText(g, card.phone, 250, 70);
    drawText(g, card.role, 400, 70);
    g.setBold(false);
    drawText(g, card.address, 50, 90);
    PrintFooter(g, options.paper);
}

int cardsPerPage(printing::Paper paper)
{
    // The last card's address line stays above the footer's rule: 15 cards end at y 725, a
    // sixteenth would end at 772 on A4; 14 end at 678 on US Letter.
    return paper == printing::Paper::Letter ? 14 : 15;
}

void printAllMembers(platform::Graphics& g, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("All Members...") + options.church;
    const int perPage = cardsPerPage(options.paper);
    PrintHeading(g, heading);
    g.setTextSize(12);
    int onPage = 0;
    int y = kFirstCard;
    for (int i = 0; i <= lastCard(); ++i) {
        if (onPage == perPage) {
            PrintFooter(g, options.paper);
            g.nextPage();
            PrintHeading(g, heading);
            g.setTextSize(12);
            onPage = 0;
            y = kFirstCard;
        }
        g.setBold(true);
        drawText(g, personel(fName, i), 10, y);
        g.setBold(false);
        drawText(g, personel(fPhone, i), 140, y);
        drawText(g, personel(fRole, i), 240, y);
        drawText(g, personel(fEmail, i), 340, y);
        drawText(g, oneLineAddress(i), 140, y + kAddressBelow);
        y += kCardStep;
        ++onPage;
    }
    PrintFooter(g, options.paper);
}

} // namespace memberprint

} // namespace team
