#include "TestSupport.h"

#include "shell/TypeAhead.h"

#include <string>

namespace {
using TypeAheadTest = AppTest;
}

// Small letters of every language join the letters typed before them within the pause; a capital
// of any language, a key that is no letter, the space bar and a pause start afresh, and such a key
// searches by itself.
TEST_F(TypeAheadTest, SmallLettersOfEveryLanguageAreTypedTogether)
{
    struct Key
    {
        QString typed;
        int afterMs; // since the key before
        QString search;
    };
    const Key keys[] = {
        {"g", 5000, "g"},
        {"r", 300, "gr"},
        {"\u00e9", 300, "gr\u00e9"},            // é
        {"\u00e9", 1500, "\u00e9"},             // after a pause
        {"l", 900, "\u00e9l"},                  // "él"
        {"\u00c9", 100, "\u00c9"},              // a capital É starts afresh
        {"l", 100, "l"},                        // ... and searches by itself
        {"\u00f1", 100, "l\u00f1"},             // ñ
        {"\u00df", 100, "l\u00f1\u00df"},       // ß
        {"\u00f6", 100, "l\u00f1\u00df\u00f6"}, // ö
        {" ", 100, " "},
        {"\u03c3", 100, "\u03c3"},       // Greek σ
        {"\u03c9", 100, "\u03c3\u03c9"}, // ω
        {"\u03a3", 100, "\u03a3"},       // Greek capital Σ
        {"\u0436", 100, "\u0436"},       // Cyrillic ж
        {"\u0430", 100, "\u0436\u0430"}, // а
        {"\u0416", 100, "\u0416"},       // Cyrillic capital Ж
        {"\u05e9", 100, "\u05e9"},       // Hebrew ש, a script without capitals
        {"\u05dc", 100, "\u05e9\u05dc"}, // ל
        {"7", 100, "7"},                 // a digit searches by itself
        {"e\u0301", 100, "e\u0301"},     // e with its accent written after it: one letter
        {"l", 100, "e\u0301l"},
        {"\u0301", 100, "\u0301"},             // an accent alone is no letter
        {"\U00010428", 100, "\U00010428"},     // a small letter beyond 16 bits (Deseret)
        {"\u00e9l", 100, "\U00010428\u00e9l"}, // an input method may hand over two at once
        {"\u01c5", 100, "\u01c5"},             // a title-case letter (Dž) is a capital
        {"b", 100, "b"},
        {"", 100, ""},    // a key that types nothing (Shift alone) ...
        {"a", 100, "ba"}, // ... leaves the letters as they were
    };
    shell::TypeAhead typed;
    for (const Key& k : keys) {
        SCOPED_TRACE(k.typed.toStdString());
        seams.clock->msecs += k.afterMs;
        EXPECT_EQ(typed.search(k.typed), k.search);
    }
}
