#include "team/RotaFile.h"

#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <cmath>

namespace team {

namespace rotafile {

namespace {

// A whole number stored as a single; nothing for a fraction, an infinity, NaN or a number too large
// to be a count (a damaged file may hold any single).
std::optional<qint64> wholeNumber(float value)
{
    constexpr float kLargest = 1e15f;
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kLargest)
        return std::nullopt;
    return qint64(value);
}
} // namespace

QByteArray encode(const Rota& rota, QStringList* shortened)
{
    platform::BinaryWriter out;
    const auto text = [&](const QString& value, const QString& what) {
        if (out.writeText(value) && shortened)
            shortened->append(what);
    };
    for (const QString& h : rota.headings)
        text(h, QStringLiteral("the heading ") + platform::files::quoted(h));
    text(rota.info, QStringLiteral("the general info"));
    text(rota.date, QStringLiteral("the date"));
    out.writeSingle(float(qint64(rota.rows.size()) - 1));
    out.writeSingle(float(kColumns));
    for (size_t r = 0; r < rota.rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            text(rota.rows[r].value(c),
                 QStringLiteral("the cell in row %1, column %2").arg(r + 1).arg(c + 1));
    return out.bytes();
}

std::optional<Rota> decode(const QByteArray& bytes)
{
    platform::BinaryReader in(bytes);
    Rota rota;
    try {
        for (QString& h : rota.headings)
            h = in.readText();
        rota.info = in.readText();
        rota.date = in.readText();
        const std::optional<qint64> lastRow = wholeNumber(in.readSingle());
        const std::optional<qint64> columns = wholeNumber(in.readSingle());
        if (!lastRow || *lastRow < -1 || columns != kColumns)
            return std::nullopt;
        // Every cell takes at least its length byte: a count the bytes cannot hold is refused
        // before anything is made for it.
        if (*lastRow + 1 > in.remaining() / kColumns)
            return std::nullopt;
        rota.rows.reserve(size_t(*lastRow + 1));
        for (qint64 r = 0; r <= *lastRow; ++r) {
            QStringList row;
            for (int c = 0; c < kColumns; ++c)
                row.append(in.readText());
            rota.rows.push_back(row);
        }
    } catch (const platform::NilObjectError&) {
        return std::nullopt; // it ends early
    }
    if (!in.atEnd())
        return std::nullopt;
    return rota;
}

std::optional<Rota> readFile(const QString& path)
{
    std::optional<Rota> rota = decode(platform::files::readRegular(path, platform::files::kMaxOpenedBytes));
    if (!rota)
        platform::files::noteUnreadable(path);
    return rota;
}

void writeFile(const QString& path, const Rota& rota)
{
    QStringList shortened;
    const QByteArray bytes = encode(rota, &shortened);
    platform::files::writeAtomically(path, bytes, shortened, QStringLiteral("The rota"));
}

} // namespace rotafile

} // namespace team
