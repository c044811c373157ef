#include "CoreSupport.h"
#include "Library.h"

#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <optional>

using namespace SVmodule;

namespace {
using TitleSearchTest = CoreTest;
}

// A letter of any language searches the titles beginning with it, letter case ignored as the
// program compares text, accents kept as typed; a capital "A" to "G" still searches the keys.
TEST_F(TitleSearchTest, LettersOfEveryLanguageSearchTheTitles)
{
    testlib::setLibrary({{"Élan", "E"},                 // 0
                         {"Ñandú", "D"},                // 1
                         {"Elephant", "Eb"},            // 2
                         {"élan vital", "C"},           // 3
                         {"Σωτήρ", "Am"},               // 4
                         {"Жаворонок", "G"},            // 5
                         {"Öffne die Tür", "F"},        // 6
                         {"ẞig", "A"},                  // 7 (a capital ß)
                         {"שלום", "B"},                 // 8
                         {"\U00010400 Deseret", "C"}}); // 9 (a capital beyond 16 bits)
    struct Case
    {
        QString typed;
        std::optional<QString> heading; // no value: no search
        QStringList rows;
    };
    const Case cases[] = {
        {"é", "Songs beginning with é", {"0 Élan", "3 élan vital"}},
        {"él", "Songs beginning with él", {"0 Élan", "3 élan vital"}},
        {"élan ", "Songs beginning with élan ", {"3 élan vital"}},
        {"É", "Songs beginning with É", {"0 Élan", "3 élan vital"}}, // a capital beyond A to G: titles
        {"ñ", "Songs beginning with ñ", {"1 Ñandú"}},
        {"Ñ", "Songs beginning with Ñ", {"1 Ñandú"}},
        {"ö", "Songs beginning with ö", {"6 Öffne die Tür"}},
        {"ß", "Songs beginning with ß", {"7 ẞig"}},
        {"σω", "Songs beginning with σω", {"4 Σωτήρ"}},
        {"жа", "Songs beginning with жа", {"5 Жаворонок"}},
        {"ש", "Songs beginning with ש", {"8 שלום"}},
        {"\U00010428", "Songs beginning with \U00010428", {"9 \U00010400 Deseret"}},
        // Accents are kept: "e" is not "é".
        {"e", "Songs beginning with e", {"2 Elephant"}},
        {"el", "Songs beginning with el", {"2 Elephant"}},
        // A capital "A" to "G" lists the songs in that key.
        {"E", "Songs in: E", {"0 Élan", "2 Elephant"}},
        {"A", "Songs in: A", {"4 Σωτήρ", "7 ẞig"}},
        // No search: a digit, an accent alone, a sign.
        {"7", std::nullopt, {}},
        {"\u0301", std::nullopt, {}},
        {"€", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto list = searchFor(c.typed);
        ASSERT_EQ(list.has_value(), c.heading.has_value());
        if (!list)
            continue;
        EXPECT_EQ(list->heading, *c.heading);
        EXPECT_EQ(list->rows, c.rows);
    }
}
