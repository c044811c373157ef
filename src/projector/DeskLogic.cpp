/*
 * Pure functions that turn a key, a row, song words or screen bounds into what the desk window
 * applies; only searchRows reaches the song library, the rest depend on their arguments alone.
 */
#include "projector/DeskLogic.h"

#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "store/SongLibrary.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace projector {

QStringList searchRows(const QString& key)
{
    QStringList rows;
    if (!key.isEmpty())
        rows = SVmodule::titlesBeginningWith(key);
    // For the blank, the title matches come first and the full list is appended after them, with
    // no repeated rows removed.
    if (key == QLatin1String(" "))
        rows.append(SVmodule::songRows());
    return rows;
}

int rowSong(const QString& row)
{
    return platform::numbers::leadingInt(row);
}

namespace {
// A line of two or more characters as a reader sees them: a letter with its accents, or a symbol
// written with a surrogate pair, is one character.
bool isTextLine(const QString& line)
{
    if (line.size() < 2)
        return false;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    // A boundary before the line's end means a second character follows: "e" plus a combining
    // accent has size 2 but is one grapheme, so it separates.
    return characters.toNextBoundary() < line.size();
}
} // namespace

std::array<QString, kParts> songParts(const QString& words)
{
    using platform::textcodec::kCr;
    std::array<QString, kParts> parts;
    // The added CR makes the last line, which has no line end of its own, go through the same
    // test.
    const QString text = words + kCr;
    size_t k = 0;
    QString line;
    for (const QChar c : text) {
        if (c != kCr) {
            line.append(c);
            continue;
        }
        if (isTextLine(line)) {
            parts[k] += line + kCr;
        } else if (++k >= parts.size()) {
            break;
        }
        line.clear();
    }
    return parts;
}

std::optional<QColor> textColour(const QString& row)
{
    // White is an off-white, kinder to the eyes on a projector.
    static const std::pair<QLatin1String, QColor> colours[] = {
        {QLatin1String("white"), QColor(0xFE, 0xFF, 0xF7)},
        {QLatin1String("black"), QColor(0x00, 0x00, 0x00)},
        {QLatin1String("red"), QColor(0xFF, 0x00, 0x00)},
        {QLatin1String("yellow"), QColor(0xFF, 0xF9, 0x5F)},
        {QLatin1String("green"), QColor(0x20, 0xCD, 0x2E)},
    };
    for (const auto& [name, colour] : colours)
        if (row.compare(name, Qt::CaseInsensitive) == 0)
            return colour;
    return std::nullopt;
}

const std::array<Preset, kPresets>& presets()
{
    static const std::array<Preset, kPresets> all = {{
        {0, QColor(0xFE, 0xFF, 0xF7)},
        {1, QColor(0x00, 0x00, 0x00)},
        {3, QColor(0x10, 0x08, 0xAD)},
        {3, QColor(0x85, 0x08, 0x08)},
    }};
    return all;
}

std::optional<QRect> projectorScreen(const QRect& window, const QList<QRect>& screens, const QRect& primary)
{
    const QPoint centre = window.center();
    // A window centred on the primary screen gets nothing, even when a listed screen also contains
    // that point.
    if (primary.contains(centre))
        return std::nullopt;
    for (const QRect& screen : screens)
        if (screen.contains(centre))
            return screen;
    return std::nullopt;
}

} // namespace projector
