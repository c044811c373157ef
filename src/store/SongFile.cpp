#include "store/SongFile.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <algorithm>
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

// The text a stored multi-line field stands for: its Base64 once line ends are taken out. Text
// that is not Base64 (a plain file decoded by Repair, or a damaged line) stays exactly as it was.
std::optional<QString> decodeBase64Field(QByteArrayView stored)
{
    QByteArray compact;
    if (std::find_if(stored.begin(), stored.end(), [](char c) { return c == '\r' || c == '\n'; }) !=
        stored.end()) {
        compact.reserve(stored.size());
        for (const char c : stored)
            if (c != '\r' && c != '\n')
                compact.append(c);
    } else {
        compact = QByteArray::fromRawData(stored.data(), stored.size());
    }
    const std::optional<QByteArray> bytes = base64::decode(compact);
    if (!bytes)
        return std::nullopt;
    return textcodec::decode(*bytes);
}

QString decodeStoredField(const QString& stored)
{
    // Base64 is ASCII; anything else cannot decode and is kept.
    QByteArray ascii;
    ascii.reserve(stored.size());
    for (const QChar c : stored) {
        if (c.unicode() > 0x7F)
            return stored;
        ascii.append(char(c.unicode()));
    }
    return decodeBase64Field(ascii).value_or(stored);
}

// Appends the Base64 of bytes to out without a temporary.
void appendBase64(QByteArray& out, QByteArrayView bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype n = bytes.size();
    const qsizetype start = out.size();
    out.resize(start + (n + 2) / 3 * 4);
    char* o = out.data() + start;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 v = quint32(p[i]) << 16 | quint32(p[i + 1]) << 8 | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    if (i < n) {
        const quint32 v = quint32(p[i]) << 16 | (i + 1 < n ? quint32(p[i + 1]) << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
}

// A single-line field in the file: a stray CR or LF would shift every line after it.
void appendSingleLine(QByteArray& out, const QString& text)
{
    if (!text.contains(QChar(13)) && !text.contains(QChar(10))) {
        out.append(textcodec::encode(text));
        return;
    }
    QString line = text;
    line.remove(QChar(13));
    line.remove(QChar(10));
    out.append(textcodec::encode(line));
}

// The whole song file for a library, in the current format. The library itself is left as it is.
QByteArray encodeSongFile(const TextTable2& table, float counter)
{
    const int last = lastIndex(counter);
    qsizetype estimate = 16;
    for (int i = 0; i <= last; ++i)
        for (int f = 0; f < kSongFields; ++f)
            estimate += table(f, i).size() * (isMultiLine(f) ? 4 : 1) / (isMultiLine(f) ? 3 : 1) + 4;

    QByteArray out;
    out.reserve(estimate + estimate / 8);
    out.append(numbers::wholeText(counter).toLatin1());
    out.append('\n');
    for (int i = 0; i <= last; ++i) {
        for (int f = 0; f < kSongFields; ++f) {
            const QString& text = table(f, i);
            if (isMultiLine(f))
                appendBase64(out, textcodec::encode(text));
            else
                appendSingleLine(out, text);
            out.append('\n');
        }
    }
    return out;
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
        return utf8 ? QString::fromUtf8(v) : textcodec::decodeMacRoman(v.toByteArray());
    };
    const int fields = layout == Layout::Oldest ? kOldestFields : kSongFields;

    ParsedLibrary lib;
    lib.counter = numbers::leadingSingle(lines.empty() ? QString() : text(lines[0]));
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
    size_t next = 1;
    for (int i = 0; i <= last; ++i) {
        for (int f = 0; f < fields; ++f, ++next) {
            const QByteArrayView raw = next < lines.size() ? lines[next] : QByteArrayView();
            // Lost characters show as "?" in the text as read; a chord version that starts with
            // "?" is the new-song placeholder, whatever follows.
            if (checkFaults && f == fWords && raw.contains('?'))
                lib.fault += QString::number(i) + cr;
            if (checkFaults && f == fChords && raw.indexOf('?') >= 1)
                lib.fault += QString::number(i) + QStringLiteral(" in the chords") + cr;
            QString value;
            if (layout == Layout::Current && isMultiLine(f)) {
                std::optional<QString> decoded = decodeBase64Field(raw);
                value = decoded ? std::move(*decoded) : text(raw);
            } else {
                value = text(raw);
            }
            lib.table(f, i) = std::move(value);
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
    datafiles::write(mainFiles().current, encodeSongFile(lyrics, songs));
    SongHasChanged = false;
}

void BakupLyrics()
{
    // A backup is not the song file: what the user changed still has to reach it.
    datafiles::write(backupFiles().current, encodeSongFile(lyrics, songs));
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
            QByteArray encoded;
            appendBase64(encoded, textcodec::encode(lyrics(field, i)));
            lyrics(field, i) = QString::fromLatin1(encoded);
        }
    }
}

void addcr()
{
    if (!coded)
        return;
    const int last = lastIndex(songs);
    for (const int field : {int(fWords), int(fChords)})
        for (int i = 0; i <= last; ++i)
            lyrics(field, i) = decodeStoredField(lyrics(field, i));
}

} // namespace SVmodule
