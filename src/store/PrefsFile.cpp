#include "store/PrefsFile.h"

#include "platform/AppFolder.h"
#include "platform/BinaryStream.h"
#include "store/DataFileIo.h"

#include <cmath>

namespace {

void writeList(BinaryWriter& out, const QStringList& rows)
{
    out.writeSingle(float(rows.size() - 1));
    for (const QString& row : rows)
        out.writeText(row);
}

QStringList readList(BinaryReader& in)
{
    const float last = in.readSingle();
    if (!datafiles::isLastIndex(last))
        datafiles::damaged(kPrefsFileName, "list count");
    // Every row takes at least its length byte.
    if (double(last) + 1 > double(in.remaining()))
        datafiles::damaged(kPrefsFileName, "more rows than the file holds");
    QStringList rows;
    const int count = int(last) + 1;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(in.readText());
    return rows;
}

} // namespace

QByteArray encodePrefs(const PrefsRecord& record)
{
    BinaryWriter out;
    out.writeText(record.myname);
    out.writeText(record.myrole);
    out.writeText(record.mychurch);
    for (const QString& heading : record.headings)
        out.writeText(heading);
    out.writeText(record.lyricsFont);
    out.writeSingle(float(record.lyricsSize));
    writeList(out, record.songTypes);
    writeList(out, record.listNames);
    out.writeFlag(record.paperA4);
    out.writeSingle(float(record.top));
    out.writeSingle(float(record.left));
    out.writeSingle(float(record.width));
    out.writeSingle(float(record.height));
    return out.bytes();
}

PrefsRecord decodePrefs(const QByteArray& bytes)
{
    BinaryReader in(bytes);
    PrefsRecord record;
    record.myname = in.readText();
    record.myrole = in.readText();
    record.mychurch = in.readText();
    for (QString& heading : record.headings)
        heading = in.readText();
    record.lyricsFont = in.readText();
    record.lyricsSize = datafiles::toInt(in.readSingle());
    record.songTypes = readList(in);
    record.listNames = readList(in);
    record.paperA4 = in.readFlag();
    int* bounds[] = {&record.top, &record.left, &record.width, &record.height};
    for (size_t i = 0; i < record.boundsUsable.size(); ++i) {
        const float value = in.readSingle();
        *bounds[i] = datafiles::toInt(value);
        record.boundsUsable[i] = std::isfinite(value) && std::fabs(value) <= kMaxWindowBound;
    }
    return record;
}

std::optional<PrefsRecord> readPrefsFile()
{
    if (!AppFolder::exists(kPrefsFileName))
        return std::nullopt;
    return datafiles::readWith(kPrefsFileName, decodePrefs);
}

void writePrefsFile(const PrefsRecord& record)
{
    datafiles::write(kPrefsFileName, encodePrefs(record));
}
