/*
 * Checks the shell's text limits. limitTyping and LimitedPlainTextEdit stop typing, pasting,
 * dropping and input-method text once a field is full, but leave text the program sets alone.
 * fitting decides how much of an insertion may go in beside the kept text. The checks run against
 * both a character count and a count of UTF-8 bytes, and a cut never splits a code point or
 * separates a combining accent from its letter. The cases bind storedText limits of different
 * sizes and a TextLimit with no byte bound.
 */
#include "TestSupport.h"

#include "shell/TextLimits.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

// A person cannot type past a field's limit, whatever text the program put there before.
TEST(TextLimitsTest, TypingStopsAtTheLimitEvenRightAfterALongTextFromTheProgram)
{
    // Each case runs in a fresh field that allows three characters: the program's text is set
    // first, then keys are typed at its end.
    struct Case
    {
        const char* what;
        QString programText;
        QString typed;
        QString expected;
    };
    // For "text at the limit", "xyz" already holds all three characters, so the typed "q" is
    // refused and the text stays "xyz".
    const Case cases[] = {
        {"empty field", QString(), QStringLiteral("abcdef"), QStringLiteral("abc")},
        {"text at the limit", QStringLiteral("xyz"), QStringLiteral("q"), QStringLiteral("xyz")},
        {"program text past the limit", QStringLiteral("Abm7"), QStringLiteral("x"), QStringLiteral("Abm7")},
        {"long program text, many keys", QStringLiteral("longer"), QStringLiteral("abc"),
         QStringLiteral("longer")},
    };
    for (const Case& c : cases) {
        QLineEdit field;
        shell::limitTyping(&field, 3);
        field.setText(c.programText);
        // Text the program sets is kept whole, even past the limit: for example, the
        // four-character "Abm7" in a three-character field.
        EXPECT_EQ(field.text(), c.programText) << c.what; // never cut
        // Moves the caret to the end without selecting anything, so the typed keys append instead
        // of replacing the text.
        field.end(false);
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(field.text(), c.expected) << c.what;
    }
}

TEST(TextLimitsTest, ALongTextCanStillBeShortened)
{
    QLineEdit field;
    shell::limitTyping(&field, 3);
    field.setText(QStringLiteral("Abm7"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    // Removing a character is allowed while the text is over the limit, but "Abm" still holds
    // three characters, so the X that follows is refused.
    EXPECT_EQ(field.text(), QStringLiteral("Abm"));
    QTest::keyClick(&field, Qt::Key_X);
    EXPECT_EQ(field.text(), QStringLiteral("Abm"));
}

// What fits is cut between whole characters, by characters and by the UTF-8 bytes a file keeps.
TEST(TextLimitsTest, WhatFitsIsCutBetweenWholeCharacters)
{
    const QString e = QStringLiteral("\u00e9");         // two bytes
    const QString euro = QStringLiteral("\u20ac");      // three bytes
    const QString smile = QStringLiteral("\U0001F600"); // four bytes, two UTF-16 units
    const QString accented = QStringLiteral("e\u0301"); // a letter and its accent: three bytes
    struct Case
    {
        const char* what;
        QString kept;
        QString inserted;
        shell::TextLimit limit;
        QString fits;
    };
    // Worked byte cases: 250 'a's leave 5 bytes, so only one three-byte euro fits; 253 'a's leave
    // 2 bytes, too few for a four-byte emoji, so nothing fits; 252 'a's leave 3, exactly one e
    // with its two-byte accent.
    const Case cases[] = {
        {"all fits", QStringLiteral("ab"), QStringLiteral("cd"), shell::storedText(4), QStringLiteral("cd")},
        {"characters bind", QStringLiteral("ab"), QStringLiteral("cdef"), shell::storedText(4),
         QStringLiteral("cd")},
        {"bytes bind", QString(), e.repeated(300), shell::storedText(255), e.repeated(127)},
        {"bytes bind beside kept text", QStringLiteral("x"), e.repeated(300), shell::storedText(),
         e.repeated(127)},
        {"a three-byte character never halved", QString(250, QLatin1Char('a')), euro.repeated(3),
         shell::storedText(), euro},
        {"an emoji is one character", QString(), smile.repeated(3), shell::storedText(2), smile.repeated(2)},
        {"an emoji never halved", QString(253, QLatin1Char('a')), smile, shell::storedText(), QString()},
        {"an accent stays with its letter", QString(252, QLatin1Char('a')), accented.repeated(2),
         shell::storedText(), accented},
        {"kept text already too long", QStringLiteral("abcde"), QStringLiteral("f"), shell::storedText(4),
         QString()},
        {"characters alone", QString(), e.repeated(300), shell::TextLimit{200, shell::TextLimit::kNone},
         e.repeated(200)},
    };
    for (const Case& c : cases) {
        const QString fits = shell::fitting(c.kept, c.inserted, c.limit);
        EXPECT_EQ(fits, c.fits) << c.what;
        // Whatever fits is always taken from the start of the insertion, never from its middle or
        // end.
        EXPECT_TRUE(c.inserted.startsWith(fits)) << c.what;
    }
}

namespace {
// A line field that tells where its caret stands, for a drop there.
class LineField : public QLineEdit
{
public:
    using QLineEdit::cursorRect;
};
} // namespace

// A paste or a drop longer than the room inserts what fits, where the caret is, in place of the
// selection, in one-line and many-line fields alike; what is left is what a file keeps.
TEST(TextLimitsTest, APasteOrADropLongerThanTheRoomInsertsWhatFits)
{
    const QString e = QStringLiteral("\u00e9");
    struct Case
    {
        const char* what;
        shell::TextLimit limit;
        QString before;
        int selectFrom;
        int selectTo;
        QString inserted;
        QString after;
    };
    const Case cases[] = {
        {"into an empty field", shell::storedText(), QString(), 0, 0, e.repeated(300), e.repeated(127)},
        {"at the end", shell::storedText(6), QStringLiteral("abc"), 3, 3, QStringLiteral("defgh"),
         QStringLiteral("abcdef")},
        {"in the middle", shell::storedText(6), QStringLiteral("abc"), 1, 1, QStringLiteral("XYZW"),
         QStringLiteral("aXYZbc")},
        {"over a selection", shell::storedText(5), QStringLiteral("abcd"), 1, 3, QStringLiteral("XYZW"),
         QStringLiteral("aXYZd")},
        {"a full field", shell::storedText(3), QStringLiteral("abc"), 3, 3, QStringLiteral("d"),
         QStringLiteral("abc")},
        {"bytes between text", shell::storedText(), QString(250, QLatin1Char('a')), 125, 125, e.repeated(9),
         QString(125, QLatin1Char('a')) + e.repeated(2) + QString(125, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (drop ? ", dropped" : ", pasted"));
            QMimeData mime;
            mime.setText(c.inserted);

            LineField line;
            shell::limitTyping(&line, c.limit);
            line.setText(c.before);
            // setSelection takes a start and a length, so the case's end is turned into a length.
            line.setSelection(c.selectFrom, c.selectTo - c.selectFrom);
            shell::LimitedPlainTextEdit lines(QStringLiteral("lines"), c.limit);
            lines.setPlainText(c.before);
            QTextCursor cursor = lines.textCursor();
            cursor.setPosition(c.selectFrom);
            cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
            lines.setTextCursor(cursor);

            if (drop) {
                // Dropped where the selection is: a drop on a line field replaces its selection.
                const QPoint at = line.cursorRect().center();
                QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&line, &enter);
                QDropEvent onLine(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&line, &onLine);
                const QPoint there = lines.cursorRect().center();
                QDragEnterEvent enterLines(there, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(lines.viewport(), &enterLines);
                QDropEvent onLines(there, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(lines.viewport(), &onLines);
            } else {
                QApplication::clipboard()->setMimeData(new QMimeData);
                QApplication::clipboard()->setText(c.inserted);
                line.paste();
                lines.paste();
            }
            for (const QString& shown : {line.text(), lines.toPlainText()}) {
                // When a drop lands on a selection, its exact text is not asserted; only the byte
                // bound and valid UTF-16 are checked for it.
                if (!drop || c.selectFrom == c.selectTo) {
                    EXPECT_EQ(shown, c.after);
                }
                // The bound is the larger of the starting text and the limit, because text the
                // program sets may already be longer than the limit and is never cut.
                EXPECT_LE(shown.toUtf8().size(),
                          std::max<qsizetype>(c.before.toUtf8().size(), c.limit.bytes));
                // A cut that halved a surrogate pair would fail this check.
                EXPECT_TRUE(shown.isValidUtf16());
            }
        }
    }
}

// Typing and an input method's text are cut the same way as a paste.
TEST(TextLimitsTest, TypedAndComposedTextStopsAtTheBytesAFileKeeps)
{
    const QString e = QStringLiteral("\u00e9");
    QLineEdit line;
    shell::limitTyping(&line, shell::storedText());
    shell::LimitedPlainTextEdit lines(QStringLiteral("lines"), shell::storedText());
    for (QWidget* field : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&lines)}) {
        // 130 é characters are 260 bytes, so only 127 (254 bytes) are taken. After that, even one
        // two-byte ü of the composed text would reach 256, so the commit adds nothing.
        for (int i = 0; i < 130; ++i)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, e, Qt::NoModifier);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\u00fc\u00fc"));
        QApplication::sendEvent(field, &composed);
    }
    EXPECT_EQ(line.text(), e.repeated(127));
    EXPECT_EQ(lines.toPlainText(), e.repeated(127));
}
