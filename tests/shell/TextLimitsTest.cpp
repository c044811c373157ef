#include "TestSupport.h"

#include "shell/TextLimits.h"

#include <QLineEdit>
#include <QTest>

// A person cannot type past a field's limit, whatever text the program put there before.
TEST(TextLimitsTest, TypingStopsAtTheLimitEvenRightAfterALongTextFromTheProgram)
{
    struct Case
    {
        const char* what;
        QString programText;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"empty field", QString(), QStringLiteral("abcdef"), QStringLiteral("abc")},
        {"text at the limit", QStringLiteral("xyz"), QStringLiteral("q"), QStringLiteral("xyz")},
        {"program text past the limit", QStringLiteral("Abm7"), QStringLiteral("x"), QStringLiteral("Abm7")},
        {"long program text, many keys", QStringLiteral("longer"), QStringLiteral("abc"),
         QStringLiteral("longer")},
    };
    for (const Case& c : cases) {
        QLineEdit field;
        limitTyping(&field, 3);
        field.setText(c.programText);
        EXPECT_EQ(field.text(), c.programText) << c.what; // never cut
        field.end(false);
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.expected) << c.what;
    }
}

TEST(TextLimitsTest, ALongTextCanStillBeShortened)
{
    QLineEdit field;
    limitTyping(&field, 3);
    field.setText(QStringLiteral("Abm7"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("Abm"));
    QTest::keyClick(&field, Qt::Key_X);
    EXPECT_EQ(field.text(), QStringLiteral("Abm"));
}
