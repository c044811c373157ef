#include "Pdf.h"

#include <gtest/gtest.h>

// The rules the property test of every printout judges a PDF file by, on words as pdftotext gives
// them: a box 1.1 × the size high, its foot a fifth of that below the baseline.
namespace {

// A word of a size at a baseline, from x, one size wide a character.
PdfWord word(const QString& text, double x, double baseline, double size = 10, int page = 1)
{
    const double h = 1.1 * size;
    return {text, page, x, baseline - 0.8 * h, x + size * 0.5 * double(text.size()), baseline + 0.2 * h};
}

const QRectF kArea(10, 10, 575, 822);

TEST(PrintoutCheck, AWordOffThePrintableAreaOrTooSmallIsAFault)
{
    EXPECT_TRUE(layoutFaults({word("inside", 20, 40), word("edge", 565, 829)}, kArea).isEmpty());
    EXPECT_EQ(layoutFaults({word("past", 580, 40)}, kArea).size(), 1);   // past the right edge
    EXPECT_EQ(layoutFaults({word("above", 20, 12)}, kArea).size(), 1);   // its letters above the top
    EXPECT_EQ(layoutFaults({word("tiny", 20, 40, 5)}, kArea).size(), 1); // below 7 points
    EXPECT_TRUE(layoutFaults({word("seven", 20, 40, 7)}, kArea).isEmpty());
}

TEST(PrintoutCheck, WordsPrintedOnOrIntoEachOtherAreAFaultLinesOneSizeApartAreNot)
{
    // A title running under the key beside it.
    EXPECT_EQ(layoutFaults({word("Grace", 500, 50, 18), word("C#m", 530, 50, 18)}, kArea).size(), 1);
    // Side by side, a point apart.
    EXPECT_TRUE(layoutFaults({word("Grace", 500, 50, 18), word("C#m", 546, 50, 18)}, kArea).isEmpty());
    // A chord line over its lyric line, one size apart, the tail of a j and all.
    EXPECT_TRUE(layoutFaults({word("Amaj7", 20, 100), word("Glory", 20, 110)}, kArea).isEmpty());
    // Lines set closer than that meet.
    EXPECT_EQ(layoutFaults({word("Amaj7", 20, 100), word("Glory", 20, 105)}, kArea).size(), 1);
    // A dotted rule 5 points under a row clears its tails; 2 points under it does not.
    EXPECT_TRUE(layoutFaults({word("Sunday", 20, 100), word(".", 40, 105)}, kArea).isEmpty());
    EXPECT_EQ(layoutFaults({word("Sunday", 20, 100), word(".", 40, 102)}, kArea).size(), 1);
    // On other pages nothing meets.
    EXPECT_TRUE(layoutFaults({word("Grace", 500, 50, 18), word("C#m", 530, 50, 18, 2)}, kArea).isEmpty());
}

TEST(PrintoutCheck, EveryWordIsThereWholeOrWhereItsTextWasCut)
{
    const std::vector<PdfWord> words = {
        word("Amazing", 20, 50), word("grace", 60, 50),    word("how", 90, 50),        word("Away", 20, 70),
        word("for", 45, 70),     word("the", 62, 70),      word("harv\u2026", 80, 70), // cut in a word
        word("Blessed", 20, 90), word("be\u2026", 60, 90), // cut just after a word
        word("Long", 20, 110),   word("line", 300, 110),   // wrapped on to the next line:
        word("goes", 20, 130),   word("on", 50, 130),
    };
    EXPECT_TRUE(missingFrom(words, QStringLiteral("Amazing grace how")).isEmpty());
    EXPECT_TRUE(missingFrom(words, QStringLiteral("Away for the harvest service")).isEmpty());
    EXPECT_TRUE(missingFrom(words, QStringLiteral("Blessed be your name")).isEmpty());
    EXPECT_TRUE(missingFrom(words, QStringLiteral("Long line goes on")).isEmpty());
    EXPECT_FALSE(missingFrom(words, QStringLiteral("Amazing grace how sweet")).isEmpty()); // lost
    EXPECT_FALSE(missingFrom(words, QStringLiteral("Away for a harvest")).isEmpty());      // not cut there
    EXPECT_FALSE(missingFrom(words, QStringLiteral("Amazing how")).isEmpty());             // not in order
}

} // namespace
