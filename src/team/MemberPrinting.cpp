#include "team/MemberPrinting.h"

#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"
#include "store/SVmodule.h"
#include "team/MemberCards.h"
#include "team/TeamPrinting.h"

namespace team {

using namespace SVmodule;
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
    drawRow(g, 70, {{card.name, 20}, {card.phone, 250}, {card.role, 400}});
    g.setBold(false);
    // The address line by line, on the paper and above the footer.
    const Room room = roomFrom(g, 50, 90, bodyBottom(g, options.paper, true, std::nullopt));
    const FittedBlock block =
        fitBlock(g, card.address.split(platform::textcodec::kCr), 12, room, lineSpacing());
    for (size_t p = 0; p < block.pages.size(); ++p) {
        if (p > 0) {
            PrintFooter(g, options.paper);
            g.nextPage();
            PrintHeading(g, QStringLiteral("Member...") + options.church);
        }
        g.setTextSize(block.size);
        g.drawString(block.pages[p].join(platform::textcodec::kCr), 50, 90);
    }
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
        // Each text ends short of the next column, only the name in bold; the address has its own
        // line.
        g.setBold(true);
        drawRow(g, y,
                {{personel(fName, i), 10},
                 {personel(fPhone, i), 140, [](platform::Graphics& c) { c.setBold(false); }},
                 {personel(fRole, i), 240},
                 {personel(fEmail, i), 340}});
        g.drawInBox(oneLineAddress(i), 140, y + kAddressBelow, g.width());
        y += kCardStep;
        ++onPage;
    }
    PrintFooter(g, options.paper);
}

} // namespace memberprint

} // namespace team
