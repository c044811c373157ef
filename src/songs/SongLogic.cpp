/*
 * The song rules that need no window: when a song has a chord version, how a new one is built from
 * the words, when an edit left it behind, and how a typed key becomes a character code that the
 * field filters below accept or refuse.
 */
#include "songs/SongLogic.h"

#include "platform/TextCodec.h"

#include <QKeyEvent>

namespace songs {

namespace songlogic {

bool hasChordVersion(const QString& chordVersion)
{
    // A lone placeholder such as "?" (one character) counts as no chord version.
    return chordVersion.size() >= 3;
}

QString newChordVersion(const QString& words)
{
    using platform::textcodec::kCr;
    // Example: words "A⏎B" become "A⏎⏎B", then get a leading ⏎, giving "⏎A⏎⏎B": an empty chord
    // line above each lyric line.
    QString doubled = words;
    doubled.replace(kCr, QString(2, kCr));
    return kCr + doubled;
}

bool chordsLeftBehind(const QString& wordsBefore, const QString& chordsBefore, const QString& wordsNow,
                      const QString& chordsNow)
{
    return wordsNow != wordsBefore && chordsNow == chordsBefore && hasChordVersion(chordsNow);
}

QString chordsLeftBehindMessage(const QString& title)
{
    const QString song =
        title.isEmpty() ? QStringLiteral("this song") : QLatin1Char('"') + title + QLatin1Char('"');
    return QStringLiteral(
               "The words of %1 have changed, but its chord version still holds the words as they "
               "were, and so does its chord sheet. To change the chord version, click Show Chords, "
               "then Edit Mode, change it and click Safe Mode.")
        .arg(song);
}

// Keys without text take fixed codes first. With Ctrl held, a control character in the text falls
// back to the key's own letter, lowercased: Ctrl+A gives 97, not 1.
int charCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return 4;
    case Qt::Key_PageUp:
        return 11;
    case Qt::Key_PageDown:
        return 12;
    case Qt::Key_Help:
        return 5;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Delete:
        return 127;
    default:
        break;
    }
    const QString text = event.text();
    if (isCommandKey(event)) {
        if (!text.isEmpty() && text[0].unicode() >= 32)
            return text[0].unicode();
        if (event.key() >= 0x20 && event.key() <= 0x7e)
            return QChar(event.key()).toLower().unicode();
    }
    if (!text.isEmpty())
        return text[0].unicode();
    return 16;
}

bool isCommandKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ControlModifier) && !(m & Qt::AltModifier);
}

bool oneLineFieldTakes(int code)
{
    // Codes 28 and up cover the arrows, forward delete (127) and printable characters; Return (13)
    // and the fallback 16 are refused.
    return code >= 28 || code == 8 || code == 9;
}

bool lyricsFieldTakes(int code)
{
    // Keeps "*" out of the words, where Fix * would turn it into a line end.
    if (code == '*')
        return false;
    return code >= 28 || code == 8 || code == 9 || code == 13;
}

} // namespace songlogic

} // namespace songs
