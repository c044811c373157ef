#include "store/SongFile.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <thread>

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
                // A field still as read is written from its bytes, without decoding it.
                const std::optional<QByteArrayView> stored = table.storedUtf8(f, i);
                if (isMultiLine(f) && stored)
                    putBase64(*stored);
                else if (isMultiLine(f))
                    putMultiLine(table(f, i));
                else if (stored && !stored->contains('\r'))
                    m_out.append(*stored);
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
        putBase64(QByteArrayView(m_scratch.constData(), n));
    }

    void putBase64(QByteArrayView utf8)
    {
        m_out.advance(
            base64::encodeInto(m_out.room(base64::encodedSize(utf8.size())), utf8.data(), utf8.size()));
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

// A large block filled once is taken from the system in large pages where it can be: one
// page fault for every 2 MiB instead of every 4 KiB makes a large library open noticeably faster.
void preferLargePages(QByteArray& block)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr kLarge = 2 << 20;
    const auto begin = (quintptr(block.data()) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (quintptr(block.data()) + quintptr(block.size())) & ~(kLarge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
#endif
}

// Reads a song file line by line. Every field stays as read, in one block of bytes, until it is
// first used (TextTable2 decodes it then): a library in memory needs its titles at once, not
// every song's words and chord versions. Base64 fields go into the block decoded, so it is
// smaller than the file, and the file itself is never held whole. Nothing outside is changed, so
// a damaged file leaves the library in memory as it was.
class SongFileReader
{
public:
    SongFileReader(Layout layout, bool checkFaults, qint64 fileSize)
        : m_layout(layout), m_fields(layout == Layout::Oldest ? kOldestFields : kSongFields),
          m_checkFaults(checkFaults)
    {
        // Pages of the block that are never written are never taken from the system.
        m_bytes.resize(qsizetype(std::max<qint64>(fileSize, 0)));
        preferLargePages(m_bytes);
    }

    void line(QByteArrayView raw)
    {
        if (!m_counted) {
            m_counted = true;
            m_countLine = raw.toByteArray();
            m_utf8 = textcodec::isValidUtf8(raw);
            return;
        }
        const auto n = qsizetype(m_lines.size());
        if (m_layout == Layout::Current && isMultiLine(int(n % m_fields))) {
            // Decoded with the rest of the piece, into room set aside for it now.
            const qsizetype most = raw.size() / 4 * 3;
            room(most);
            m_decodes.push_back({raw, n, 0});
            m_lines.push_back({m_used, 0, StoredSlice::Utf8OrMac});
            m_used += most;
            return;
        }
        m_lines.emplace_back();
        keepPlain(raw, n);
    }

    // The Base64 fields of the piece just read, decoded side by side: most of a large library's
    // bytes, and each field on its own.
    void endOfPiece()
    {
        char* const block = m_bytes.data();
        const auto decodeRange = [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                m_decodes[k].decoded =
                    base64::decodeTo(m_decodes[k].text, block + m_lines[size_t(m_decodes[k].line)].offset);
        };
        const size_t jobs = m_decodes.size();
        const size_t workers = jobs < 64 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
        std::vector<std::thread> helpers;
        for (size_t w = 1; w < workers; ++w)
            helpers.emplace_back(decodeRange, jobs * w / workers, jobs * (w + 1) / workers);
        decodeRange(0, jobs / workers);
        for (std::thread& helper : helpers)
            helper.join();
        for (const Decode& d : m_decodes) {
            if (d.decoded < 0)
                d.decoded = retryDecode(d);
            if (d.decoded >= 0)
                m_lines[size_t(d.line)].length = quint32(d.decoded);
            else
                keepPlain(d.text, d.line); // not Base64: a plain file decoded by Repair, or a damaged line
        }
        m_decodes.clear();
    }

    ParsedLibrary finish(const QString& name)
    {
        ParsedLibrary lib;
        // A byte-order mark that an editor put before the count is no part of the number.
        const QByteArrayView count = textcodec::withoutSignature(m_countLine);
        lib.counter = numbers::leadingSingle(!m_counted ? QString()
                                             : m_utf8   ? textcodec::fromUtf8(count)
                                                        : textcodec::decodeMacRoman(count.toByteArray()));
        if (lib.counter == 0)
            lib.counter = 0; // no "-0" in the next count line written
        if (lib.counter != std::trunc(lib.counter) || lib.counter < -1)
            datafiles::damaged(name, "song count");
        // A file may end within its last song (the missing lines read as empty), but not before it.
        if (double(lib.counter) * m_fields > double(m_lines.size()))
            datafiles::damaged(name, "more songs than lines");

        const int last = lastIndex(lib.counter);
        lib.table = TextTable2(kSongFields - 1, last);
        const auto songCount = size_t(last + 1);
        std::vector<StoredSlice> cells;
        if (m_fields == kSongFields) {
            // A song's fields are its lines in order; a file that ends within its last song
            // has the rest read as empty.
            const size_t had = m_lines.size();
            m_lines.resize(songCount * kSongFields);
            for (size_t k = had; k < m_lines.size(); ++k)
                m_lines[k] = missingLine(int(k % kSongFields));
            cells = std::move(m_lines);
        } else {
            cells.resize(songCount * kSongFields);
            for (size_t i = 0; i < songCount; ++i)
                for (int f = 0; f < m_fields; ++f) {
                    const size_t line = i * size_t(m_fields) + size_t(f);
                    cells[i * kSongFields + size_t(f)] =
                        line < m_lines.size() ? m_lines[line] : missingLine(f);
                }
        }
        m_bytes.resize(m_used);
        m_bytes.squeeze();
        lib.table.keepStored(std::make_shared<const QByteArray>(std::move(m_bytes)), std::move(cells),
                             m_utf8);
        for (int i = 0; i <= last; ++i)
            for (int f = m_fields; f < kSongFields; ++f)
                lib.table(f, i) = QString::fromLatin1(kOldestDefaults[f - kOldestFields]);
        // Lines that were not Base64 found their faults after the rest of their piece.
        std::stable_sort(m_faults.begin(), m_faults.end(),
                         [](const Fault& a, const Fault& b) { return a.line < b.line; });
        for (const Fault& fault : m_faults)
            if (fault.line / m_fields <= last)
                lib.fault += QString::number(fault.line / m_fields) +
                             (fault.chords ? QStringLiteral(" in the chords") : QString()) + cr;
        return lib;
    }

private:
    struct Fault
    {
        qsizetype line; // after the count line
        bool chords;
    };

    struct Decode
    {
        QByteArrayView text;
        qsizetype line;
        mutable qsizetype decoded; // bytes, or -1 when the text is not Base64
    };

    // A line kept as it is, to be decoded in the file's encoding.
    void keepPlain(QByteArrayView raw, qsizetype line)
    {
        // Base64 is ASCII: only the lines kept as they are decide the file's encoding.
        m_utf8 = m_utf8 && textcodec::isValidUtf8(raw);
        // Lost characters show as "?" in the text as read; a chord version that starts with "?"
        // is the new-song placeholder, whatever follows. Base64 holds no "?".
        const int f = int(line % m_fields);
        if (m_checkFaults && f == fWords && raw.contains('?'))
            m_faults.push_back({line, false});
        if (m_checkFaults && f == fChords && raw.indexOf('?') >= 1)
            m_faults.push_back({line, true});
        char* out = room(raw.size());
        if (!raw.isEmpty())
            std::memcpy(out, raw.data(), size_t(raw.size()));
        m_lines[size_t(line)] = {m_used, quint32(raw.size()), StoredSlice::Plain};
        m_used += raw.size();
    }

    // Base64 with line ends inside, taken out first; -1 when it is still not Base64.
    qsizetype retryDecode(const Decode& d)
    {
        if (!d.text.contains('\r') && !d.text.contains('\n'))
            return -1;
        m_compact.clear();
        for (const char c : d.text)
            if (c != '\r' && c != '\n')
                m_compact.append(c);
        return base64::decodeTo(m_compact, m_bytes.data() + m_lines[size_t(d.line)].offset);
    }

    // A line the file does not have reads as empty, decoded as a line that is there would be.
    StoredSlice missingLine(int field) const
    {
        const bool coded = m_layout == Layout::Current && isMultiLine(field);
        return {0, 0, coded ? StoredSlice::Utf8OrMac : StoredSlice::Plain};
    }

    char* room(qsizetype n)
    {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(std::max(m_used + n, m_bytes.size() * 2)); // the file grew while read
        return m_bytes.data() + m_used;
    }

    Layout m_layout;
    int m_fields;
    bool m_checkFaults;
    bool m_counted = false;
    bool m_utf8 = true;
    QByteArray m_countLine;
    QByteArray m_bytes;
    qsizetype m_used = 0;
    std::vector<StoredSlice> m_lines; // one per line after the count line, in file order
    std::vector<Fault> m_faults;
    std::vector<Decode> m_decodes; // of the piece being read
    QByteArray m_compact;
};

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
    SongFileReader reader(layout, checkFaults && layout != Layout::Oldest,
                          QFileInfo(AppFolder::child(chosen)).size());
    return datafiles::readLinesWith(
        chosen, [&](QByteArrayView line) { reader.line(line); }, [&] { reader.endOfPiece(); },
        [&] {
            return ReadResult{reader.finish(chosen), layout};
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
