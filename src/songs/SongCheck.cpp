#include "songs/SongCheck.h"

#include "platform/Base64.h"
#include "platform/TextCodec.h"
#include "songs/SongLogic.h"
#include "store/SVmodule.h"

namespace songs {

namespace songcheck {

using SVmodule::cr;
using SVmodule::fChords;
using SVmodule::fWords;
using platform::textcodec::kCr;

namespace {

constexpr int kCheckedFields = 10; // title to OHP split

// Sets the field and tells whether that changed it.
bool put(QString& field, const QString& text)
{
    if (field == text)
        return false;
    field = text;
    return true;
}

} // namespace

CheckResult checkLibrary(platform::TextTable2& table, int last)
{
    CheckResult result;
    QString& r = result.report;
    r = QStringLiteral("Checking for empty fields.");
    for (int i = 0; i <= last; ++i)
        for (int k = 0; k < kCheckedFields; ++k)
            if (table.peek(k, i).isEmpty())
                r += cr + QStringLiteral("Found in: ") + QString::number(i);
    r += cr + QStringLiteral("End of search") + cr;

    // Each song's repairs depend on that song alone: the chord version built from the words as
    // they were, then both trimmed. The fields are looked at, not kept: only those that change
    // are stored, so the check leaves no second copy of the library's words in memory.
    const auto trimmed = [](QString text) {
        while (text.endsWith(cr))
            text.chop(cr.size());
        return text;
    };
    for (int i = 0; i <= last; ++i) {
        const QString words = table.peek(fWords, i);
        const QString chords = table.peek(fChords, i);
        const QString newChords =
            trimmed(songlogic::hasChordVersion(chords) ? chords : songlogic::newChordVersion(words));
        const QString newWords = trimmed(words);
        if (newWords != words) {
            table(fWords, i) = newWords;
            result.changed = true;
        }
        if (newChords != chords) {
            table(fChords, i) = newChords;
            result.changed = true;
        }
    }
    r += QStringLiteral("Checking for empty chords.") + cr;
    r += cr + QStringLiteral("Lyrics copied to empty chord fields and spaced.") + cr;
    r += QStringLiteral("Checking for trailing blank lines.") + cr;
    r += QStringLiteral("All Checks done.") + cr;
    return result;
}

bool fixStars(platform::TextTable2& table, int last)
{
    bool changed = false;
    for (const int field : {int(fWords), int(fChords)}) {
        for (int i = 0; i <= last; ++i) {
            // Looked at, and stored only when it changes.
            if (table.peek(field, i).contains(QLatin1Char('*'))) {
                table(field, i).replace(QLatin1Char('*'), cr);
                changed = true;
            }
        }
    }
    return changed;
}

std::optional<QString> decodedText(const QString& stored)
{
    QByteArray ascii;
    ascii.reserve(stored.size());
    for (const QChar c : stored) {
        if (c == kCr || c == QChar(10))
            continue;
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    // Nothing but line ends (the chord version of empty words) is no Base64: it stays as it is.
    if (ascii.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = platform::base64::decode(ascii);
    if (!bytes || !platform::textcodec::isValidUtf8(*bytes))
        return std::nullopt;
    const QString text = platform::textcodec::fromUtf8(*bytes);
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != kCr && c != QChar(10) && c != QChar(9))
            return std::nullopt;
    return text;
}

bool repairLibrary(platform::TextTable2& table, int last)
{
    bool changed = false;
    for (const int field : {int(fWords), int(fChords)})
        for (int i = 0; i <= last; ++i)
            if (const std::optional<QString> text = decodedText(table.peek(field, i)))
                changed |= put(table(field, i), *text);
    return changed;
}

} // namespace songcheck

} // namespace songs
