/*
 * Builds one chord line and lyric line wider than a field, once, and checks how a field places
 * them. Each check finds a character's screen rectangle from a text cursor put just before it. It
 * then compares the chord's and the syllable's positions with each other and with the viewport's
 * width.
 */
#include "ChordLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

const WideChordPair& wideChordPair()
{
    // Built on first use and kept, so every caller gets the same strings. The chord line is "C",
    // then column − 1 spaces, then "G", which puts "G" at index `column`. For example, were
    // "found" at 10, the line would be "C", nine spaces and "G", with "G" at index 10.
    static const WideChordPair pair = [] {
        const QString lyrics = QStringLiteral("Amazing grace how sweet the sound that saved a wretch like "
                                              "me, I once was lost but now am found");
        const int column = int(lyrics.indexOf(QLatin1String("found")));
        return WideChordPair{QStringLiteral("C") + QString(column - 1, QLatin1Char(' ')) +
                                 QStringLiteral("G"),
                             lyrics, column};
    }();
    return pair;
}

QRect shownAt(const QPlainTextEdit* field, int line, int column)
{
    const QTextBlock block = field->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    return field->cursorRect(cursor);
}

void expectChordOverItsSyllable(const QPlainTextEdit* field)
{
    const int column = wideChordPair().column;
    const QRect chord = shownAt(field, 0, column);
    const QRect syllable = shownAt(field, 1, column);
    // The chord and syllable share an x only if neither line wraps and both are drawn in the same
    // font.
    EXPECT_GT(chord.x(), field->viewport()->width()); // beyond the field's right edge
    EXPECT_EQ(chord.x(), syllable.x());
    EXPECT_LT(chord.y(), syllable.y());
    EXPECT_EQ(shownAt(field, 1, 0).y(), syllable.y()); // the lyric line is one line on screen
    const QScrollBar* across = field->horizontalScrollBar();
    // The bar may be shown only after a later layout pass, so it is polled for until qWaitFor's
    // timeout rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([across] { return across->isVisible(); }));
}

void expectWordsWrapped(const QPlainTextEdit* field)
{
    const QRect last = shownAt(field, 0, wideChordPair().column);
    // A wrapped lyric puts the character at `column` on a lower screen line than the line's start,
    // and inside the viewport.
    EXPECT_GT(last.y(), shownAt(field, 0, 0).y());
    EXPECT_LT(last.x(), field->viewport()->width());
    const QScrollBar* across = field->horizontalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor([across] { return !across->isVisible(); }));
}
