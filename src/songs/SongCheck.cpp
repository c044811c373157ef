#include "songs/SongCheck.h"

#include "platform/Base64.h"
#include "platform/TextCodec.h"
#include "songs/SongLogic.h"
#include "store/SVmodule.h"

#include <algorithm>
#include <vector>

namespace songcheck {

using SVmodule::fChords;
using SVmodule::fWords;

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

CheckResult checkLibrary(TextTable2& table, int last, const QString& cr)
{
    CheckResult result;
    QString& r = result.report;
    r = QStringLiteral("Checking for empty fields.");
    for (int i = 0; i <= last; ++i)
        for (int k = 0; k < kCheckedFields; ++k)
            if (table(k, i).isEmpty())
                r += cr + QStringLiteral("Found in: ") + QString::number(i);
    r += cr + QStringLiteral("End of search") + cr;

    // The repaired fields as they were (shared copies), to tell whether the pass changed any.
    std::vector<QString> before;
    before.reserve(size_t(std::max(0, last + 1)) * 2);
    for (int i = 0; i <= last; ++i) {
        before.push_back(table(fWords, i));
        before.push_back(table(fChords, i));
    }

    r += QStringLiteral("Checking for empty chords.") + cr;
    for (int i = 0; i <= last; ++i)
        if (!songlogic::hasChordVersion(table(fChords, i)))
            table(fChords, i) = songlogic::newChordVersion(table(fWords, i), cr);
    r += cr + QStringLiteral("Lyrics copied to empty chord fields and spaced.") + cr;

    r += QStringLiteral("Checking for trailing blank lines.") + cr;
    for (const int field : {int(fWords), int(fChords)}) {
        for (int i = 0; i <= last; ++i) {
            QString& text = table(field, i);
            while (!cr.isEmpty() && text.endsWith(cr))
                text.chop(cr.size());
        }
    }
    r += QStringLiteral("All Checks done.") + cr;

    for (int i = 0; i <= last && !result.changed; ++i)
        result.changed =
            table(fWords, i) != before[size_t(i) * 2] || table(fChords, i) != before[size_t(i) * 2 + 1];
    return result;
}

bool fixStars(TextTable2& table, int last, const QString& cr)
{
    bool changed = false;
    for (const int field : {int(fWords), int(fChords)}) {
        for (int i = 0; i <= last; ++i) {
            QString& text = table(field, i);
            if (text.contains(QLatin1Char('*'))) {
                text.replace(QLatin1Char('*'), cr);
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
        if (c == QChar(13) || c == QChar(10))
            continue;
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    // Nothing but line ends (the chord version of empty words) is no Base64: it stays as it is.
    if (ascii.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = base64::decode(ascii);
    if (!bytes || !textcodec::isValidUtf8(*bytes))
        return std::nullopt;
    const QString text = textcodec::fromUtf8(*bytes);
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QChar(13) && c != QChar(10) && c != QChar(9))
            return std::nullopt;
    return text;
}

bool repairLibrary(TextTable2& table, int last)
{
    bool changed = false;
    for (const int field : {int(fWords), int(fChords)})
        for (int i = 0; i <= last; ++i)
            if (const std::optional<QString> text = decodedText(table(field, i)))
                changed |= put(table(field, i), *text);
    return changed;
}

} // namespace songcheck
