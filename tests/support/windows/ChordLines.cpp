#include "ChordLines.h"

#include <QPlainTextEdit>
#include <QTextBlock>

const WideChordPair& wideChordPair()
{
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
