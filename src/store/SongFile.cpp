#include "store/SongFile.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "platform/BulkMemory.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"
#include "store/StoreHooks.h"

#include <QScopeGuard>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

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
// A large library is read with the help of this many threads at most.
constexpr int kThreads = 4;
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

enum class Layout { Current, Previous, Oldest };

// A song whose words or chord version may have lost characters.
struct Fault
{
    qsizetype song;
    bool chords;
};

struct ParsedLibrary
{
    TextTable2 table{kSongFields - 1, 0};
    float counter = 0;
    std::vector<Fault> faults;       // in song order
    std::optional<QStringList> rows; // the title list's, when made ahead
};

// The block a library's fields are kept in, given back to the system with the last table that
// uses it.
struct BlockRelease
{
    size_t bytes;
    void operator()(char* block) const { bulk::give(block, bytes); }
};
using Block = std::unique_ptr<char, BlockRelease>;

struct KeptBytes
{
    Block block;
    QByteArray bytes; // the block's used part
};

// Reads a song file line by line. Every field stays as read, in one block of bytes, until it is
// first used (TextTable2 decodes it then): a library in memory needs its titles at once, not
// every song's words and chord versions. Base64 fields go into the block decoded, so it is
// smaller than the file, and the file itself is never held whole. Nothing outside is changed, so
// a damaged file leaves the library in memory as it was.
class SongFileReader
{
public:
    SongFileReader(Layout layout, bool checkFaults)
        : m_layout(layout), m_fields(layout == Layout::Oldest ? kOldestFields : kSongFields),
          m_checkFaults(checkFaults)
    {
    }

    ParsedLibrary read(datafiles::ReadFile& file, const QString& name)
    {
        // Pages of the block that are never written are never taken from the system.
        grow(std::max<qint64>(file.identity().size, 0));
        // The block is filled at once: its pages are taken on several threads first. Base64 fields
        // are kept in three quarters of their length, and most of a large file is Base64.
        const double filled = m_layout == Layout::Current ? 0.7 : 0.95;
        bulk::populate(m_block.get(), size_t(double(file.identity().size) * filled), kThreads);
        m_lines.reserve(size_t(file.identity().size / 64)); // about as many as a song file has
        datafiles::forEachLine(file, [this](QByteArrayView raw) { line(raw); });
        return finish(name);
    }

private:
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
            char* const out = room(raw.size() / 4 * 3);
            qsizetype decoded = base64::decodeTo(raw, out);
            if (decoded < 0 && (raw.contains('\r') || raw.contains('\n'))) {
                // Base64 with line ends inside, taken out first.
                m_compact.clear();
                for (const char c : raw)
                    if (c != '\r' && c != '\n')
                        m_compact.append(c);
                decoded = base64::decodeTo(m_compact, out);
            }
            if (decoded >= 0) {
                m_lines.push_back({m_used, quint32(decoded), StoredSlice::Utf8OrMac});
                m_used += decoded;
                return;
            }
            // Not Base64: a plain file decoded by Repair, or a damaged line.
        }
        keepPlain(raw, n);
    }

    // A line kept as it is, to be decoded in the file's encoding.
    void keepPlain(QByteArrayView raw, qsizetype n)
    {
        // Base64 is ASCII: only the lines kept as they are decide the file's encoding.
        m_utf8 = m_utf8 && textcodec::isValidUtf8(raw);
        // Lost characters show as "?" in the text as read; a chord version that starts with "?"
        // is the new-song placeholder, whatever follows. Base64 holds no "?".
        const int f = int(n % m_fields);
        if (m_checkFaults && f == fWords && raw.contains('?'))
            m_faults.push_back({n / m_fields, false});
        if (m_checkFaults && f == fChords && raw.indexOf('?') >= 1)
            m_faults.push_back({n / m_fields, true});
        char* const out = room(raw.size());
        if (!raw.isEmpty())
            std::memcpy(out, raw.data(), size_t(raw.size()));
        m_lines.push_back({m_used, quint32(raw.size()), StoredSlice::Plain});
        m_used += raw.size();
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
        StoredSlices cells;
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
        auto kept = std::make_shared<KeptBytes>();
        kept->block = std::move(m_block);
        kept->bytes = QByteArray::fromRawData(kept->block.get(), m_used);
        lib.table.keepStored(std::shared_ptr<const QByteArray>(kept, &kept->bytes), std::move(cells), m_utf8);
        for (int i = 0; i <= last; ++i)
            for (int f = m_fields; f < kSongFields; ++f)
                lib.table(f, i) = QString::fromLatin1(kOldestDefaults[f - kOldestFields]);
        for (const Fault& fault : m_faults)
            if (fault.song <= last)
                lib.faults.push_back(fault);
        return lib;
    }

    // A line the file does not have reads as empty, decoded as a line that is there would be.
    StoredSlice missingLine(int field) const
    {
        const bool coded = m_layout == Layout::Current && isMultiLine(field);
        return {0, 0, coded ? StoredSlice::Utf8OrMac : StoredSlice::Plain};
    }

    // Room for n more bytes in the block. No field grows as it is kept, so the file's size is
    // room enough, unless the file grew while it was read.
    char* room(qsizetype n)
    {
        if (m_used + n > qsizetype(m_block.get_deleter().bytes))
            grow(std::max<qint64>(m_used + n, qint64(m_block.get_deleter().bytes) * 2));
        return m_block.get() + m_used;
    }

    void grow(qint64 bytes)
    {
        Block block(static_cast<char*>(bulk::take(size_t(bytes))), BlockRelease{size_t(bytes)});
        if (m_used > 0)
            std::memcpy(block.get(), m_block.get(), size_t(m_used));
        m_block = std::move(block);
    }

    Layout m_layout;
    int m_fields;
    bool m_checkFaults;
    bool m_counted = false;
    bool m_utf8 = true;
    QByteArray m_countLine;
    Block m_block{nullptr, BlockRelease{0}};
    qsizetype m_used = 0;
    StoredSlices m_lines; // one per line after the count line, in file order
    std::vector<Fault> m_faults;
    QByteArray m_compact;
};

ParsedLibrary readSongFile(datafiles::ReadFile& file, const QString& name, Layout layout, bool atStartUp)
{
    return SongFileReader(layout, atStartUp && layout != Layout::Oldest).read(file, name);
}

struct SongFileChoice
{
    QString name;
    Layout layout;
};

// The newest song file of a set that is present; nothing when none of the three is.
std::optional<SongFileChoice> chooseSongFile(const SongFileNames& names)
{
    if (AppFolder::exists(names.current))
        return SongFileChoice{names.current, Layout::Current};
    if (AppFolder::exists(names.previous))
        return SongFileChoice{names.previous, Layout::Previous};
    if (AppFolder::exists(names.oldest))
        return SongFileChoice{names.oldest, Layout::Oldest};
    return std::nullopt;
}

// The title list's rows of a library just read, each song's title decoded on the way. (Made on
// this one thread: more threads, each with memory of its own to take, would only slow the rest of
// the program starting meanwhile.)
QStringList rowsOf(const ParsedLibrary& lib)
{
    const int count = lastIndex(lib.counter) + 1;
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(songRow(i, lib.table(fTitle, i)));
    return rows;
}

// The song file read on a thread of its own while the program starts, for loadsongs to take.
struct ReadAhead
{
    SongFileChoice choice;
    datafiles::FileIdentity identity;
    std::future<ParsedLibrary> library;
};

std::optional<ReadAhead>& readAhead()
{
    static std::optional<ReadAhead> ahead;
    return ahead;
}

// The library read ahead, when it was read from the very file chosen now, as that file still is;
// otherwise nothing, and the file is read again (once the read ahead has finished).
std::optional<ParsedLibrary> takeReadAhead(const SongFileChoice& choice)
{
    std::optional<ReadAhead> ahead = std::exchange(readAhead(), std::nullopt);
    if (!ahead || ahead->choice.name != choice.name || ahead->choice.layout != choice.layout ||
        datafiles::identityOf(choice.name) != ahead->identity)
        return std::nullopt;
    return ahead->library.get();
}

struct ReadResult
{
    ParsedLibrary lib;
    Layout layout;
};

// Finds and reads the newest song file of a set: nothing when none of the three exists. `coded`
// is set as the choice of file says; the library and the rest are left to the caller.
std::optional<ReadResult> readSongFiles(const SongFileNames& names, bool atStartUp)
{
    const std::optional<SongFileChoice> choice = chooseSongFile(names);
    coded = choice && choice->layout == Layout::Current;
    if (!choice)
        return std::nullopt;
    try {
        std::optional<ParsedLibrary> lib = atStartUp ? takeReadAhead(*choice) : std::nullopt;
        if (!lib) {
            datafiles::ReadFile file(AppFolder::child(choice->name));
            lib = readSongFile(file, choice->name, choice->layout, atStartUp);
        }
        return ReadResult{std::move(*lib), choice->layout};
    } catch (const NilObjectError&) {
        datafiles::noteUnreadable(choice->name);
        throw;
    }
}

void commit(ParsedLibrary& lib)
{
    lyrics = std::move(lib.table);
    songs = lib.counter;
}

QString faultList(const std::vector<Fault>& faults)
{
    QString list;
    for (const Fault& f : faults)
        list += QString::number(f.song) + (f.chords ? QStringLiteral(" in the chords") : QString()) + cr;
    return list;
}

} // namespace

void readSongsAhead()
{
    try {
        const std::optional<SongFileChoice> choice = chooseSongFile(mainFiles());
        if (!choice)
            return;
        auto file = std::make_shared<datafiles::ReadFile>(AppFolder::child(choice->name));
        const datafiles::FileIdentity identity = file->identity();
        readAhead() = ReadAhead{*choice, identity, std::async(std::launch::async, [file, choice] {
                                    ParsedLibrary lib =
                                        readSongFile(*file, choice->name, choice->layout, true);
                                    // The title list shows every song at once: its rows are made
                                    // here too.
                                    lib.rows = rowsOf(lib);
                                    return lib;
                                })};
    } catch (const NilObjectError&) {
        // Not read ahead: loadsongs meets the same file, and its error, in its place.
    } catch (const std::system_error&) {
        // No thread to read on: loadsongs reads the file itself.
    }
}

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
            fault = faultList(result->lib.faults);
    }
    if (!fault.isEmpty()) {
        messages().beep();
        messages().show(QStringLiteral("These songs may have missing Lyrics: ") + QChar(10) +
                        textcodec::toWidget(fault) + QStringLiteral("Look for a ? in the lyrics."));
    }
    if (result) {
        // The rows made ahead are for this library alone.
        offerSongRows(std::move(result->lib.rows));
        const auto withdraw = qScopeGuard([] { offerSongRows(std::nullopt); });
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
