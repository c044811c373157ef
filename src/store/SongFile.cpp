#include "store/SongFile.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <QStringEncoder>
#include <array>
#include <optional>

namespace SVmodule {

namespace {

struct SongFileNames
{
    QString current;  // Base64 words and chord versions
    QString previous; // the same layout in plain text
    QString oldest;   // only the first ten fields
};

const SongFileNames& mainFiles()
{
    static const SongFileNames names{QStringLiteral("lyrics6.svd"), QStringLiteral("lyrics5.svd"),
                                     QStringLiteral("lyrics4.svd")};
    return names;
}

const SongFileNames& backupFiles()
{
    static const SongFileNames names{QStringLiteral("lybak6.svd"), QStringLiteral("lybak5.svd"),
                                     QStringLiteral("lybak4.svd")};
    return names;
}

constexpr int kOldestFields = 10;
// Print settings that the oldest files lack, fields 10 to 17.
constexpr const char* kOldestDefaults[kSongFields - kOldestFields] = {"10", "10", "20", "10",
                                                                      "10", "20", "0",  "2"};

bool isMultiLine(int field)
{
    return field == fWords || field == fChords;
}

int lastIndex(float counter)
{
    return recordCount(counter) - 1;
}

// Decodes stored multi-line fields, reusing one buffer for the bytes between Base64 and text.
class FieldDecoder
{
public:
    // The text a stored multi-line field stands for: its Base64 once line ends are taken out.
    // Nothing when it is not Base64 (a plain file decoded by Repair, or a damaged line).
    std::optional<QString> decode(QByteArrayView stored)
    {
        if (stored.contains('\r') || stored.contains('\n')) {
            m_compact.clear();
            for (const char c : stored)
                if (c != '\r' && c != '\n')
                    m_compact.append(c);
            stored = m_compact;
        }
        if (!base64::decodeInto(stored, m_bytes))
            return std::nullopt;
        return textcodec::decode(m_bytes);
    }

private:
    QByteArray m_compact;
    QByteArray m_bytes;
};

QString decodeStoredField(FieldDecoder& decoder, const QString& stored)
{
    // Base64 is ASCII; anything else cannot decode and is kept.
    QByteArray ascii;
    ascii.reserve(stored.size());
    for (const QChar c : stored) {
        if (c.unicode() > 0x7F)
            return stored;
        ascii.append(char(c.unicode()));
    }
    return decoder.decode(ascii).value_or(stored);
}

// Writes the current format of a library straight into the file, field by field, without
// touching the library and without building the whole file in memory first.
class SongFileWriter
{
public:
    explicit SongFileWriter(const QString& name) : m_out(name) {}

    void write(const TextTable2& table, float counter)
    {
        m_out.append(numbers::wholeText(counter).toLatin1());
        m_out.append('\n');
        const int last = lastIndex(counter);
        for (int i = 0; i <= last; ++i) {
            for (int f = 0; f < kSongFields; ++f) {
                if (isMultiLine(f))
                    putMultiLine(table(f, i));
                else
                    putSingleLine(table(f, i));
                m_out.append('\n');
            }
        }
        m_out.commit();
    }

private:
    void putMultiLine(const QString& text)
    {
        const qsizetype most = m_utf8.requiredSpace(text.size());
        if (m_scratch.size() < most)
            m_scratch.resize(most);
        const qsizetype n = m_utf8.appendToBuffer(m_scratch.data(), text) - m_scratch.data();
        m_out.advance(base64::encodeInto(m_out.room(base64::encodedSize(n)), m_scratch.constData(), n));
    }

    // A stray CR or LF in a single-line field would shift every line after it.
    void putSingleLine(const QString& text)
    {
        if (text.contains(QChar(13)) || text.contains(QChar(10))) {
            QString line = text;
            line.remove(QChar(13));
            line.remove(QChar(10));
            putText(line);
        } else {
            putText(text);
        }
    }

    void putText(QStringView text)
    {
        m_out.advance(m_utf8.appendToBuffer(m_out.room(m_utf8.requiredSpace(text.size())), text));
    }

    datafiles::FileWriter m_out;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_scratch;
};

void writeSongFile(const QString& name)
{
    SongFileWriter(name).write(lyrics, songs);
}

struct ParsedLibrary
{
    TextTable2 table{kSongFields - 1, 0};
    float counter = 0;
    QString fault;
};

enum class Layout { Current, Previous, Oldest };

// Reads a song file's bytes. Nothing outside is changed, so a damaged file leaves the library
// in memory as it was.
ParsedLibrary parseSongFile(const QString& name, const QByteArray& bytes, Layout layout, bool checkFaults)
{
    const std::vector<QByteArrayView> lines = datafiles::splitLines(bytes);
    const bool utf8 = textcodec::isValidUtf8(bytes);
    const auto text = [utf8](QByteArrayView v) {
        return utf8 ? textcodec::fromUtf8(v) : textcodec::decodeMacRoman(v.toByteArray());
    };
    const int fields = layout == Layout::Oldest ? kOldestFields : kSongFields;

    ParsedLibrary lib;
    // A byte-order mark that an editor put before the count is no part of the number.
    lib.counter =
        numbers::leadingSingle(lines.empty() ? QString() : text(textcodec::withoutSignature(lines[0])));
    if (lib.counter == 0)
        lib.counter = 0; // no "-0" in the next count line written
    if (lib.counter != std::trunc(lib.counter) || lib.counter < -1)
        datafiles::damaged(name, "song count");
    // A file may end within its last song (the missing lines read as empty), but not before it.
    const double dataLines = lines.empty() ? 0 : double(lines.size() - 1);
    if (double(lib.counter) * fields > dataLines)
        datafiles::damaged(name, "more songs than lines");

    const int last = lastIndex(lib.counter);
    lib.table = TextTable2(kSongFields - 1, last);
    FieldDecoder decoder;
    size_t next = 1;
    for (int i = 0; i <= last; ++i) {
        for (int f = 0; f < fields; ++f, ++next) {
            const QByteArrayView raw = next < lines.size() ? lines[next] : QByteArrayView();
            std::optional<QString> decoded;
            if (layout == Layout::Current && isMultiLine(f))
                decoded = decoder.decode(raw);
            // Lost characters show as "?" in the text as read; a chord version that starts with
            // "?" is the new-song placeholder, whatever follows. Base64 holds no "?".
            if (checkFaults && !decoded && f == fWords && raw.contains('?'))
                lib.fault += QString::number(i) + cr;
            if (checkFaults && !decoded && f == fChords && raw.indexOf('?') >= 1)
                lib.fault += QString::number(i) + QStringLiteral(" in the chords") + cr;
            lib.table(f, i) = decoded ? std::move(*decoded) : text(raw);
        }
        for (int f = fields; f < kSongFields; ++f)
            lib.table(f, i) = QString::fromLatin1(kOldestDefaults[f - kOldestFields]);
    }
    return lib;
}

struct ReadResult
{
    ParsedLibrary lib;
    Layout layout;
};

// Finds and reads the newest song file of a set: nothing when none of the three exists. `coded`
// is set as the choice of file says; the library and the rest are left to the caller.
std::optional<ReadResult> readSongFiles(const SongFileNames& names, bool checkFaults)
{
    coded = AppFolder::exists(names.current);
    QString chosen = coded ? names.current : names.previous;
    Layout layout = coded ? Layout::Current : Layout::Previous;
    if (!AppFolder::exists(chosen)) {
        chosen = names.oldest;
        layout = Layout::Oldest;
        if (!AppFolder::exists(chosen))
            return std::nullopt;
    }
    return datafiles::readWith(chosen, [&](const QByteArray& bytes) {
        return ReadResult{parseSongFile(chosen, bytes, layout, checkFaults && layout != Layout::Oldest),
                          layout};
    });
}

void commit(ParsedLibrary& lib)
{
    lyrics = std::move(lib.table);
    songs = lib.counter;
}

} // namespace

void loadsongs()
{
    const bool wasCoded = coded;
    std::optional<ReadResult> result;
    try {
        result = readSongFiles(mainFiles(), true);
    } catch (...) {
        coded = wasCoded; // a damaged file changes nothing
        throw;
    }
    if (result) {
        commit(result->lib);
        if (result->layout != Layout::Oldest)
            fault = result->lib.fault;
    }
    if (!fault.isEmpty()) {
        messages().beep();
        messages().show(QStringLiteral("These songs may have missing Lyrics: ") + QChar(10) +
                        textcodec::toWidget(fault) + QStringLiteral("Look for a ? in the lyrics."));
    }
    if (result) {
        storeHooks().popup();
    } else {
        messages().beep();
        messages().show(
            QStringLiteral("The lyrics file (lyrics6.svd or lyrics5.svd) is missing.\n"
                           "please locate it and put it in the same folder as Selvane.\n"
                           "Else create a new one by enetring some data in the songs page and saving."));
    }
    storeHooks().hideSongWindow();
}

void saveLyrics()
{
    writeSongFile(mainFiles().current);
    SongHasChanged = false;
}

void BakupLyrics()
{
    // A backup is not the song file: what the user changed still has to reach it.
    writeSongFile(backupFiles().current);
}

void LoadLybak()
{
    const bool wasCoded = coded;
    std::optional<ReadResult> result;
    try {
        result = readSongFiles(backupFiles(), false);
    } catch (...) {
        coded = wasCoded;
        throw;
    }
    if (!result) {
        coded = wasCoded; // nothing was read, so the library in memory stays as it was
        messages().beep();
        messages().show(QStringLiteral("Sorry no songs bakup file exists"));
        return;
    }
    commit(result->lib);
    // The library now differs from the song file; the next save must write it.
    SongHasChanged = true;
    storeHooks().popup();
}

void stripcr()
{
    const int last = lastIndex(songs);
    for (const int field : {int(fWords), int(fChords)}) {
        for (int i = 0; i <= last; ++i) {
            const QByteArray bytes = textcodec::encode(lyrics(field, i));
            QByteArray encoded(base64::encodedSize(bytes.size()), Qt::Uninitialized);
            base64::encodeInto(encoded.data(), bytes.constData(), bytes.size());
            lyrics(field, i) = QString::fromLatin1(encoded);
        }
    }
}

void addcr()
{
    if (!coded)
        return;
    const int last = lastIndex(songs);
    FieldDecoder decoder;
    for (const int field : {int(fWords), int(fChords)})
        for (int i = 0; i <= last; ++i)
            lyrics(field, i) = decodeStoredField(decoder, lyrics(field, i));
}

} // namespace SVmodule
