/*
 * Turns the preferences record into the prefs file's bytes and back, in one fixed order: texts,
 * the lyrics size, two counted lists, the paper flag and four window bounds. decodePrefs must read
 * exactly what encodePrefs writes, in the same order, and any bytes left over count as damage.
 * readPrefsFile reads through heldfiles::read, so a failure other than damage holds the file.
 * writePrefsFile asks heldfiles::mayWrite before it encodes anything.
 */
#include "store/PrefsFile.h"

#include "platform/AppFolder.h"
#include "platform/BinaryStream.h"
#include "store/DataFileIo.h"
#include "store/HeldFiles.h"

#include <cmath>

namespace store {

namespace {

// Writes the texts, naming to `shortened` each that had to be shortened to fit.
class PrefsWriter
{
public:
    explicit PrefsWriter(QStringList* shortened) : m_shortened(shortened) {}
    void text(const QString& value, const QString& what)
    {
        if (m_out.writeText(value) && m_shortened)
            m_shortened->append(what);
    }
    void list(const QStringList& rows, const char* what)
    {
        // The count is the last index, so an empty list writes -1 and readList turns it back into
        // 0 rows.
        m_out.writeSingle(float(rows.size() - 1));
        for (const QString& row : rows)
            text(row, QStringLiteral("the %1 %2").arg(QLatin1String(what), platform::files::quoted(row)));
    }
    platform::BinaryWriter& out() { return m_out; }

private:
    platform::BinaryWriter m_out;
    QStringList* m_shortened;
};

// Reads a count written by PrefsWriter::list and then that many texts. The count is checked
// against the bytes left before any room is reserved: a count of 9 needs at least 10 bytes, so a
// damaged count cannot ask for a huge list.
QStringList readList(platform::BinaryReader& in)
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

// Any field added here must also be read at the same place in decodePrefs, or every value after it
// shifts.
QByteArray encodePrefs(const PrefsRecord& record, QStringList* shortened)
{
    PrefsWriter w(shortened);
    w.text(record.myname, QStringLiteral("your name"));
    w.text(record.myrole, QStringLiteral("your role"));
    w.text(record.mychurch, QStringLiteral("your church"));
    for (const QString& heading : record.headings)
        w.text(heading, QStringLiteral("the rota heading ") + platform::files::quoted(heading));
    w.text(record.lyricsFont, QStringLiteral("the lyrics font"));
    platform::BinaryWriter& out = w.out();
    out.writeSingle(float(record.lyricsSize));
    w.list(record.songTypes, "song type");
    w.list(record.listNames, "list name");
    out.writeFlag(record.paperA4);
    out.writeSingle(float(record.top));
    out.writeSingle(float(record.left));
    out.writeSingle(float(record.width));
    out.writeSingle(float(record.height));
    return out.bytes();
}

PrefsRecord decodePrefs(const QByteArray& bytes)
{
    platform::BinaryReader in(bytes);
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
    // Each bound is stored even when it is unusable; boundsUsable tells the caller whether to
    // trust it.
    int* bounds[] = {&record.top, &record.left, &record.width, &record.height};
    for (size_t i = 0; i < record.boundsUsable.size(); ++i) {
        const float value = in.readSingle();
        *bounds[i] = datafiles::toInt(value);
        // For example, 40000 or NaN gives false and 500 gives true, since kMaxWindowBound is
        // 32000.
        record.boundsUsable[i] = std::isfinite(value) && std::fabs(value) <= kMaxWindowBound;
    }
    // Bytes after the last value: a list count did not say how many rows the file holds.
    if (!in.atEnd())
        datafiles::damaged(kPrefsFileName, "more than its lists' counts");
    return record;
}

// A missing file gives nothing. An empty savedTo means a failed read holds only the prefs file
// itself.
std::optional<PrefsRecord> readPrefsFile()
{
    if (!platform::AppFolder::exists(kPrefsFileName))
        return std::nullopt;
    return heldfiles::read(kPrefsFileName, {},
                           [] { return datafiles::readWith(kPrefsFileName, decodePrefs); });
}

void writePrefsFile(const PrefsRecord& record)
{
    // Nothing is encoded for a held file; mayWrite has already told the person why.
    if (!heldfiles::mayWrite(kPrefsFileName))
        return;
    QStringList shortened;
    const QByteArray bytes = encodePrefs(record, &shortened);
    datafiles::write(kPrefsFileName, bytes, shortened);
}

} // namespace store
