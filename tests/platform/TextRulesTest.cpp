#include "platform/TextRules.h"

#include <gtest/gtest.h>

// Leaving a team field raises the first letter of every word and keeps the rest as typed; the
// song window's title case also makes the rest small.
TEST(TextRulesTest, CapitalizingWordsOnlyRaisesTheirFirstLetters)
{
    struct Case
    {
        QString typed;
        QString capitalized;
        QString titleCase;
    };
    const Case cases[] = {
        {"john smith", "John Smith", "John Smith"},
        {"anne McDonald", "Anne McDonald", "Anne Mcdonald"},
        {"London SW1A 1AA", "London SW1A 1AA", "London Sw1a 1aa"},
        {"LEAD guitar", "LEAD Guitar", "Lead Guitar"},
        {"(st mary's)", "(St Mary's)", "(St Mary's)"},
        {"12 high street\rold town", "12 High Street\rOld Town", "12 High Street\rOld Town"},
        {"élan vital", "Élan Vital", "Élan Vital"},
        {"  two  blanks ", "  Two  Blanks ", "  Two  Blanks "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::textrules::capitalizeWords(c.typed), c.capitalized) << c.typed.toStdString();
        EXPECT_EQ(platform::textrules::titleCase(c.typed), c.titleCase) << c.typed.toStdString();
    }
}
