#include "store/SongFile.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "platform/BulkMemory.h"
#include "platform/LeasedFile.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "store/DataFileIo.h"
#include "store/FirstStart.h"
#include "store/HeldFiles.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"
#include "store/StoreHooks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
    static const SongFileNames names{kSongFileName, QStringLiteral("lyrics5.svd"),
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

// Base64 words or a chord version into `out`, which has room for raw.size() / 4 * 3 bytes, line
// ends within passed over: the bytes written, or -1 when it is not Base64.
qsizetype decodeField(QByteArrayView raw, char* out, QByteArray& compact)
{
    qsizetype length = platform::base64::decodeTo(raw, out);
    using platform::textcodec::kFileCr;
    if (length < 0 && (raw.contains(kFileCr) || raw.contains('\n'))) {
        compact.clear();
        for (const char c : raw)
            if (c != kFileCr && c != '\n')
                compact.append(c);
        length = platform::base64::decodeTo(compact, out);
    }
    return length;
}

// What a field left in the song file was when the file was read: where it lies, how long it is,
// and the digest of its bytes (files::keyedDigest), taken as they were first looked at. One for
// each song's words and each chord version, in file order; inFile is 0 for a field read into
// memory instead, which needs no proof.
struct FieldProof
{
    quint64 offset : 40;
    quint64 length : 23;
    quint64 inFile : 1;
    quint64 digest;
};
static_assert(sizeof(FieldProof) == 16);
constexpr qint64 kMostProofOffset = (qint64(1) << 40) - 1;
using FieldProofs = std::vector<FieldProof, platform::bulk::Allocator<FieldProof>>;

// Why fields left in the song file could not be read back as they were.
struct Losses
{
    bool changed = false;  // their bytes are others now
    bool cutShort = false; // the file ends before them
    int diskError = 0;     // the system failed the read (an errno value)
    bool noMemory = false; // no memory to take the file in when its lease was broken
};

inline const QString kLostSuffix = QStringLiteral(".lost-words");

// Once words or chord versions of the library were lost, every file that may still hold them is
// kept aside before anything writes over it, once: the song file they were read from (unless
// another program's file has taken its place, which a save keeps as "NAME.changed"), and the song
// backup. Made afresh with each library taken in.
struct LossKeeping
{
    QString source;     // the file the library was read from
    bool done = false;  // kept aside already
    QStringList kept;   // each file kept, and the name it is kept under
    QStringList unkept; // files that could be neither copied nor moved aside: not written over
    QString unkeptWhy;  // why not, in plain words
};

LossKeeping& lossKeeping()
{
    static LossKeeping keeping;
    return keeping;
}

// False, with the person told why, for a file that may still hold what the library lost and
// could not be kept aside.
bool mayWriteOverLoss(const QString& name)
{
    if (!lossKeeping().unkept.contains(name))
        return true;
    platform::messages().show(
        QStringLiteral("Nothing was saved to \"%1\": it may still hold words or chords Selvane lost, "
                       "and it could not be kept aside (%2), so until Selvane starts again it writes "
                       "nothing to it.")
            .arg(name, lossKeeping().unkeptWhy));
    return false;
}

void keepAsideForLoss()
{
    LossKeeping& k = lossKeeping();
    if (k.done)
        return;
    k.done = true;
    QStringList names;
    if (!k.source.isEmpty() && !platform::files::changedSinceRead(platform::AppFolder::child(k.source)))
        names.append(k.source);
    if (k.source == mainFiles().current)
        names.append(backupFiles().current);
    for (const QString& name : names) {
        try {
            const QString as = platform::files::keepAside(platform::AppFolder::child(name), kLostSuffix);
            if (!as.isEmpty())
                k.kept << name << QFileInfo(as).fileName();
        } catch (const platform::NilObjectError& error) {
            k.unkept.append(name);
            const auto* written = dynamic_cast<const platform::files::WriteError*>(&error);
            k.unkeptWhy = written ? platform::files::reasonOf(written->error())
                                  : QStringLiteral("it could not be copied");
        }
    }
}

// What the person is told once fields left in the song file `name` were lost: why, the songs, and
// where what may still hold them is kept.
QString lostMessage(const QString& name, const Losses& losses,
                    const std::vector<platform::TextTable2::Cell>& cells)
{
    const QString unheld = QStringLiteral(
        "Selvane was stopped for longer than the system lets other programs wait for it, or the disk "
        "the file lies on is written from elsewhere");
    QStringList why;
    if (losses.changed && losses.cutShort)
        why << QStringLiteral("Another program changed \"%1\" and cut it short while Selvane could not "
                              "hold it (%2).")
                   .arg(name, unheld);
    else if (losses.changed)
        why << QStringLiteral("Another program changed \"%1\" while Selvane could not hold it (%2).")
                   .arg(name, unheld);
    else if (losses.cutShort)
        why << QStringLiteral("Another program cut \"%1\" short while Selvane could not hold it (%2).")
                   .arg(name, unheld);
    if (losses.diskError != 0)
        why << QStringLiteral("\"%1\" could not be read again: %2.")
                   .arg(name, platform::files::reasonOf(losses.diskError));
    if (losses.noMemory)
        why << QStringLiteral("Another program asked to change \"%1\", and there was not enough memory "
                              "to keep what Selvane had not yet read of it.")
                   .arg(name);
    // The songs, in order, each once, with what of it was lost.
    std::map<int, std::pair<bool, bool>> songs;
    for (const platform::TextTable2::Cell& cell : cells)
        (cell.field == fChords ? songs[cell.record].second : songs[cell.record].first) = true;
    constexpr int kMostShown = 20;
    QString list;
    int shown = 0;
    for (const auto& [song, lost] : songs) {
        if (shown++ == kMostShown)
            break;
        const QString what = lost.first && lost.second ? QStringLiteral("words and chords")
                             : lost.first              ? QStringLiteral("words")
                                                       : QStringLiteral("chords");
        list +=
            songRow(song, lyrics.peek(fTitle, song)) + QStringLiteral(" (") + what + QStringLiteral(")\n");
    }
    if (int(songs.size()) > kMostShown)
        list += QStringLiteral("and %1 more songs\n").arg(int(songs.size()) - kMostShown);
    QString kept;
    const LossKeeping& k = lossKeeping();
    for (qsizetype i = 0; i + 1 < k.kept.size(); i += 2)
        kept += QStringLiteral("\"%1\", which may still hold them, is kept as \"%2\". ")
                    .arg(k.kept[i], k.kept[i + 1]);
    for (const QString& unkept : k.unkept)
        kept += QStringLiteral("\"%1\", which may still hold them, could not be kept aside (%2): "
                               "Selvane writes nothing to it until it starts again. ")
                    .arg(unkept, k.unkeptWhy);
    if (kept.isEmpty())
        kept = QStringLiteral("No file Selvane keeps holds them now. ");
    return why.join(QLatin1Char(' ')) +
           QStringLiteral("\nThe words or chords of these songs could not be read back as they were, "
                          "so they are left empty, and nothing the file holds now is taken for them:\n") +
           list + kept + QStringLiteral("Every other song, and every change you make, is saved as usual.");
}

class SongFileWords;

// Fields of the library read from `words`, which it lost: once the windows are free to tell, they
// are marked lost in the library (so that what is written from it lacks them, and says so), every
// file that may still hold them is kept aside, and the person is told.
void tellWordsLost(std::weak_ptr<const SongFileWords> words, const QString& name);

// The words and chord versions of a large song file, left in the file while it stays leased
// (platform::LeasedFile), and decoded from its Base64 each time they are used: a large library
// then takes no memory for words nobody looks at. Every read is proved against the digest taken
// when the field was first read, and so is every field once the file is taken into memory: a
// field that fails is lost (it reads as nothing, never as the bytes found), and the person told
// once, with every field lost then.
class SongFileWords final : public platform::StoredFile
{
public:
    static std::shared_ptr<const SongFileWords> make(std::shared_ptr<platform::LeasedFile> file,
                                                     FieldProofs proofs, const QString& name)
    {
        std::shared_ptr<SongFileWords> words(new SongFileWords(std::move(file), std::move(proofs), name));
        words->m_self = words;
        // Taken into memory (its lease broken, or a field found changed), the file is what it is
        // now: every field still left in it is proved against that at once.
        words->m_file->whenKept([weak = std::weak_ptr<const SongFileWords>(words)] {
            if (const std::shared_ptr<const SongFileWords> w = weak.lock())
                w->proveAll();
        });
        return words;
    }

    bool bytesAt(qint64 offset, qint64 length, QByteArray& out) const override
    {
        out.clear();
        const std::optional<size_t> field = proofAt(offset);
        if (!field || qint64(m_proofs[*field].length) != length)
            return false; // nothing proves it
        if (isLost(*field))
            return false;
        QByteArray raw;
        if (prove(*field, raw)) {
            out.resize(raw.size() / 4 * 3);
            QByteArray compact;
            const qsizetype n = decodeField(raw, out.data(), compact);
            if (n >= 0) {
                out.truncate(n);
                return true;
            }
            out.clear(); // proved, it is what was checked as Base64 at first: never here
            return false;
        }
        // Nothing more is read from the disk: the file is taken in as it is now, and every field
        // proved against it, unless that was done before.
        m_file->keepInMemory();
        tellIfLost();
        return false;
    }

    bool isLost(qint64 offset) const override
    {
        const std::optional<size_t> field = proofAt(offset);
        return !field || isLost(*field);
    }

    // Once every field is proved, the person is told of those lost since the last telling: once for
    // all that are found lost before the telling comes (a save, or reads from a file no longer
    // leased, find them one by one).
    void tellIfLost() const
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_proved || m_lostCount == m_toldCount || m_telling)
                return;
            m_telling = true;
        }
        tellWordsLost(m_self, m_name);
    }

    // Why the fields lost until now were lost, as the telling comes to tell them.
    Losses takeTelling() const
    {
        const std::lock_guard lock(m_mutex);
        m_telling = false;
        m_toldCount = m_lostCount;
        return m_losses;
    }

    // A telling that found the library not yet taken in (the file was taken into memory while it
    // was read): told again once it is.
    void untold() const
    {
        const std::lock_guard lock(m_mutex);
        m_telling = false;
        m_toldCount = 0;
    }

private:
    SongFileWords(std::shared_ptr<platform::LeasedFile> file, FieldProofs proofs, const QString& name)
        : m_file(std::move(file)), m_proofs(std::move(proofs)), m_name(name)
    {
    }

    std::optional<size_t> proofAt(qint64 offset) const
    {
        const auto it =
            std::lower_bound(m_proofs.begin(), m_proofs.end(), offset,
                             [](const FieldProof& p, qint64 at) { return qint64(p.offset) < at; });
        if (it == m_proofs.end() || qint64(it->offset) != offset || !it->inFile)
            return std::nullopt;
        return size_t(it - m_proofs.begin());
    }

    bool isLost(size_t field) const
    {
        const std::lock_guard lock(m_mutex);
        return !m_lost.empty() && m_lost[field];
    }

    // Reads the field into `raw`: true when it is what was read at first; otherwise it is lost.
    bool prove(size_t field, QByteArray& raw) const
    {
        using Read = platform::LeasedFile::Read;
        const FieldProof& proof = m_proofs[field];
        raw.resize(qsizetype(proof.length));
        const Read read = m_file->readAt(raw.data(), qint64(proof.length), qint64(proof.offset));
        if (read == Read::Whole && platform::files::keyedDigest(raw) == proof.digest)
            return true;
        const int error = read == Read::Failed ? m_file->error() : 0;
        const std::lock_guard lock(m_mutex);
        if (m_lost.empty())
            m_lost.resize(m_proofs.size());
        if (m_lost[field])
            return false;
        m_lost[field] = true;
        ++m_lostCount;
        if (read == Read::Failed)
            m_losses.diskError = error;
        else if (m_file->letGo())
            m_losses.noMemory = true; // another program was let change it: that is why
        else if (read == Read::Whole)
            m_losses.changed = true;
        else
            m_losses.cutShort = true;
        return false;
    }

    void proveAll() const
    {
        QByteArray raw;
        for (size_t field = 0; field < m_proofs.size(); ++field)
            if (m_proofs[field].inFile && !isLost(field))
                prove(field, raw);
        {
            const std::lock_guard lock(m_mutex);
            m_proved = true;
        }
        tellIfLost();
    }

    std::shared_ptr<platform::LeasedFile> m_file;
    const FieldProofs m_proofs;
    QString m_name;
    std::weak_ptr<const SongFileWords> m_self;
    mutable std::mutex m_mutex;       // read on the windows' thread, proved where the lease is heard
    mutable std::vector<bool> m_lost; // by proof; empty while none is
    mutable size_t m_lostCount = 0;
    mutable size_t m_toldCount = 0;
    mutable Losses m_losses;
    mutable bool m_proved = false;  // every field proved once the file was taken in, or let go
    mutable bool m_telling = false; // a telling is on its way
};

void tellWordsLost(std::weak_ptr<const SongFileWords> words, const QString& name)
{
    const auto tell = [words, name] {
        // Only the library read from that file, while it is the one in use.
        const std::shared_ptr<const SongFileWords> file = words.lock();
        if (!file)
            return;
        if (lyrics.storedFile() != file.get()) {
            file->untold(); // told once its library is taken in (commit), if it ever is
            return;
        }
        const Losses losses = file->takeTelling();
        const std::vector<platform::TextTable2::Cell> cells = lyrics.settleLost();
        if (cells.empty())
            return; // every field lost was used before, and is the library's own
        keepAsideForLoss();
        platform::messages().beep();
        platform::messages().show(lostMessage(name, losses, cells));
    };
    if (QCoreApplication* const app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
    else
        tell();
}

// Writes the current format of a library straight into the file, field by field, without
// touching the library and without building the whole file in memory first.
class SongFileWriter
{
public:
    explicit SongFileWriter(const QString& name) : m_name(name), m_out(name) {}

    void write(const platform::TextTable2& table, float counter)
    {
        m_out.append(platform::numbers::wholeText(counter).toLatin1());
        m_out.append('\n');
        const int last = lastIndex(counter);
        for (int i = 0; i <= last; ++i) {
            for (int f = 0; f < kSongFields; ++f) {
                // A field still as read is written from its bytes, without decoding it.
                const std::optional<QByteArrayView> stored = table.storedUtf8(f, i, m_stored);
                if (isMultiLine(f) && stored)
                    putBase64(*stored);
                else if (isMultiLine(f))
                    putMultiLine(table(f, i));
                else if (stored && !stored->contains(platform::textcodec::kFileCr))
                    m_out.append(*stored);
                else
                    putSingleLine(table(f, i));
                m_out.append('\n');
            }
        }
        // Words or chords that could not be read back as they were are written empty: every file
        // that may still hold them is kept aside first, and the save does not claim to be whole.
        if (!table.storedIntact()) {
            keepAsideForLoss();
            if (!mayWriteOverLoss(m_name))
                return;
            m_out.setNotWhole();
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
        m_out.advance(platform::base64::encodeInto(m_out.room(platform::base64::encodedSize(utf8.size())),
                                                   utf8.data(), utf8.size()));
    }

    // A stray CR or LF in a single-line field would shift every line after it.
    void putSingleLine(const QString& text)
    {
        if (text.contains(platform::textcodec::kCr) || text.contains(QChar(10))) {
            QString line = text;
            line.remove(platform::textcodec::kCr);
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

    QString m_name;
    store::datafiles::FileWriter m_out;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_scratch;
    QByteArray m_stored; // a field still as read, from the song file left open
};

// Nothing, with the person told why, when the file is left as it is after a failed read.
void writeSongFile(const QString& name)
{
    if (!store::heldfiles::mayWrite(name))
        return;
    if (!mayWriteOverLoss(name))
        return;
    // The placeholder is no song: the file holds none, and the next start has none to show.
    SongFileWriter(name).write(lyrics, isPlaceholder(Records::Songs) ? -1.0f : songs);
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
    platform::TextTable2 table{kSongFields - 1, 0};
    float counter = 0;
    std::vector<Fault> faults;       // in song order
    std::optional<QStringList> rows; // the title list's, when made as the file was read
};

// The block a library's fields are kept in, given back with the last table that uses it.
struct BlockRelease
{
    std::size_t bytes;
    void operator()(char* block) const { platform::fileMemory().give(block, bytes); }
};
using Block = std::unique_ptr<char, BlockRelease>;

// Every byte the reader keeps of a library's fields comes from here. Raises std::bad_alloc.
Block takeBlock(std::size_t bytes)
{
    return Block(static_cast<char*>(platform::fileMemory().take(bytes)), BlockRelease{bytes});
}

struct KeptBytes
{
    Block block;
    QByteArray bytes; // the block's used part
};

// The count line's last song index: a whole number of at least -1, in decimal, with nothing else
// on the line but blanks around it and an editor's byte-order mark; nothing for any other line.
std::optional<qint64> lastIndexOf(QByteArrayView line)
{
    const QByteArrayView text = platform::textcodec::withoutSignature(line).trimmed();
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < -1)
        return std::nullopt;
    return value;
}

// A line kept as text, not as a slice: too long for one, or lying too far in the block.
struct AsText
{
    size_t line; // after the count line
    qint64 offset;
    qsizetype length;
};

// What the lines of a file, or of a part of it, leave beside their bytes in the block.
struct Kept
{
    std::vector<AsText> asText;
    std::vector<Fault> faults; // in song order
    QStringList rows;          // the title list's, in song order, when they are made
    QByteArray compact;        // room to take the line ends out of Base64
    QByteArray checked;        // room to decode Base64 that is left in the file

    // What the next part of the file kept, after this part's.
    void add(Kept&& next)
    {
        asText.insert(asText.end(), next.asText.begin(), next.asText.end());
        faults.insert(faults.end(), next.faults.begin(), next.faults.end());
        rows.append(std::move(next.rows));
    }
};

// What a song file's lines must be, and how each is kept; the same whether the file is read
// line after line or in parts on several threads. Every field stays as read, in one block of
// bytes, until it is first used (TextTable2 decodes it then, one field at a time: UTF-8 when it
// is, Mac Roman otherwise): a library in memory needs its titles at once, not every song's words
// and chord versions. Base64 fields go into the block decoded, so no field outgrows its line. The
// file must be what it says it is: a count line of a whole number, as many whole songs after it
// as that says, and words and chord versions of whole Base64 in the current format; anything else
// is damage.
class SongLines
{
public:
    // At start-up, the lost characters are looked for and the title list's rows made as the
    // titles are read.
    SongLines(const QString& name, Layout layout, bool atStartUp)
        : m_name(name), m_layout(layout), m_fields(layout == Layout::Oldest ? kOldestFields : kSongFields),
          m_checkFaults(atStartUp && layout != Layout::Oldest), m_rows(atStartUp)
    {
    }

    // The count line of a file of `size` bytes.
    void count(QByteArrayView raw, qint64 size)
    {
        const std::optional<qint64> last = lastIndexOf(raw);
        // A song takes a line end at least for each of its fields; the counter is a single.
        if (!last || *last + 1 > (size + 1) / m_fields || *last >= (qint64(1) << 24))
            store::datafiles::damaged(m_name, "song count");
        m_last = int(*last);
        m_lineCount = (*last + 1) * m_fields;
    }
    qint64 lineCount() const { return m_lineCount; }

    // A line past the last song, `blank` lines past it with this one: blank lines an editor left
    // at the end, but never a song more.
    void pastTheEnd(QByteArrayView raw, qint64 blank) const
    {
        if (!raw.isEmpty() || blank >= m_fields)
            store::datafiles::damaged(m_name, "more songs than the count says");
    }

    // Keeps line n after the count line at `used` in the block, which has room for the line, and
    // gives its cell. Words or a chord version in Base64 are kept decoded, line ends within
    // passed over; or, when the file is left open to read them from (`proofs`, two for each song;
    // `at`: where the line lies in the file), only looked at, the digest of their bytes taken, and
    // left there.
    void keep(qint64 n, QByteArrayView raw, qint64 at, char* block, qint64& used, platform::StoredSlice& cell,
              Kept& kept, FieldProof* proofs = nullptr) const
    {
        using platform::StoredSlice;
        const int f = int(n % m_fields);
        char* const out = block + used;
        qsizetype length = raw.size();
        if (m_layout == Layout::Current && isMultiLine(f)) {
            // Where the file is left open to read them from, each song's words and chord version
            // have their proof, in file order.
            FieldProof* const proof = proofs ? &proofs[size_t(n / m_fields) * 2 + (f == fChords)] : nullptr;
            if (proof)
                *proof = {quint64(std::min(at, kMostProofOffset)), 0, 0, 0};
            if (proof && raw.size() <= qsizetype(StoredSlice::kMostLength) &&
                at <= StoredSlice::kMostOffset - StoredSlice::kInFile) {
                kept.checked.resize(raw.size() / 4 * 3);
                decoded(raw, kept.checked.data(), kept.compact);
                cell = {StoredSlice::kInFile + at, quint64(raw.size()), StoredSlice::Stored};
                *proof = {quint64(at), quint64(raw.size()), 1, platform::files::keyedDigest(raw)};
                return;
            }
            length = decoded(raw, out, kept.compact);
        } else {
            // Lost characters show as "?" in the text as read; a chord version that starts with
            // "?" is the new-song placeholder, whatever follows. Base64 holds no "?".
            if (m_checkFaults && f == fWords && raw.contains('?'))
                kept.faults.push_back({n / m_fields, false});
            if (m_checkFaults && f == fChords && raw.indexOf('?') >= 1)
                kept.faults.push_back({n / m_fields, true});
            if (m_rows && f == fTitle)
                kept.rows.append(songRow(int(n / m_fields), platform::textcodec::decode(raw)));
            if (!raw.isEmpty())
                std::memcpy(out, raw.data(), size_t(raw.size()));
        }
        // A line too long or too far in for a slice is decoded once the block is whole.
        if (length <= qsizetype(StoredSlice::kMostLength) && used < StoredSlice::kInFile) {
            cell = {used, quint64(length), StoredSlice::Stored};
        } else {
            kept.asText.push_back({size_t(n), used, length});
            cell = {};
        }
        used += length;
    }

    // The library of the lines kept: one cell for each (in file order, the lines kept as text left
    // empty in it), what they are kept in, and the bytes of the block used. The fields the oldest
    // files lack are put in the block at `defaultsAt`, which has room for them.
    ParsedLibrary library(platform::StoredSlices lines, Kept&& kept, Block block, qint64 defaultsAt,
                          std::shared_ptr<const platform::StoredFile> words = nullptr) const
    {
        ParsedLibrary lib;
        lib.counter = float(m_last);
        lib.table = platform::TextTable2(kSongFields - 1, m_last);
        // The fields the oldest files lack, each song's the same bytes.
        qint64 defaults[kSongFields - kOldestFields] = {};
        qint64 used = defaultsAt;
        if (m_fields < kSongFields) {
            for (int f = m_fields; f < kSongFields; ++f) {
                const QByteArrayView text(kOldestDefaults[f - kOldestFields]);
                std::memcpy(block.get() + used, text.data(), size_t(text.size()));
                defaults[f - kOldestFields] = used;
                used += text.size();
            }
        }
        platform::StoredSlices cells;
        if (m_fields == kSongFields) {
            cells = std::move(lines); // a song's fields are its lines in order
        } else {
            const auto songCount = size_t(m_last + 1);
            cells.resize(songCount * kSongFields);
            for (size_t i = 0; i < songCount; ++i) {
                for (int f = 0; f < m_fields; ++f)
                    cells[i * kSongFields + size_t(f)] = lines[i * size_t(m_fields) + size_t(f)];
                for (int f = m_fields; f < kSongFields; ++f) {
                    const qint64 at = defaults[f - kOldestFields];
                    cells[i * kSongFields + size_t(f)] = {
                        at, quint64(std::strlen(kOldestDefaults[f - kOldestFields])),
                        platform::StoredSlice::Stored};
                }
            }
        }
        auto bytes = std::make_shared<KeptBytes>();
        bytes->block = std::move(block);
        bytes->bytes = QByteArray::fromRawData(bytes->block.get(), used);
        lib.table.keepStored(std::shared_ptr<const QByteArray>(bytes, &bytes->bytes), std::move(cells),
                             std::move(words));
        for (const AsText& line : kept.asText) {
            const size_t song = line.line / size_t(m_fields);
            const int field = int(line.line % size_t(m_fields));
            lib.table(field, int(song)) = platform::textcodec::decode(
                QByteArray::fromRawData(bytes->bytes.constData() + line.offset, line.length));
        }
        lib.faults = std::move(kept.faults);
        if (m_rows)
            lib.rows = std::move(kept.rows);
        return lib;
    }

    // The room the fields the oldest files lack take in the block.
    static qint64 defaultsBytes()
    {
        qint64 bytes = 0;
        for (const char* text : kOldestDefaults)
            bytes += qint64(std::strlen(text));
        return bytes;
    }

    const QString& name() const { return m_name; }
    // Whether words and chord versions are in Base64.
    bool hasBase64() const { return m_layout == Layout::Current; }

private:
    qsizetype decoded(QByteArrayView raw, char* out, QByteArray& compact) const
    {
        const qsizetype length = decodeField(raw, out, compact);
        if (length < 0)
            store::datafiles::damaged(m_name, "words or chords that are not Base64");
        return length;
    }

    QString m_name;
    Layout m_layout;
    int m_fields;
    bool m_checkFaults;
    bool m_rows;
    int m_last = -1;
    qint64 m_lineCount = 0; // after the count line
};

// Reads a song file line after line, its fields one after the other into the block. The file
// itself is never held whole. Nothing outside is changed, so a damaged file leaves the library in
// memory as it was.
class SongFileReader
{
public:
    explicit SongFileReader(const SongLines& rules) : m_rules(rules) {}

    ParsedLibrary read(store::datafiles::ReadFile& file)
    {
        m_size = std::max<qint64>(file.identity().size, 0);
        m_block = takeBlock(size_t(m_size));
        m_ahead = {m_block.get(), size_t(m_size)};
        store::datafiles::forEachLine(file, [this](QByteArrayView raw) { line(raw); });
        if (!m_counted)
            store::datafiles::damaged(m_rules.name(), "no song count");
        if (qint64(m_lines.size()) != m_rules.lineCount())
            store::datafiles::damaged(m_rules.name(), "fewer songs than the count says");
        room(SongLines::defaultsBytes());
        return m_rules.library(std::move(m_lines), std::move(m_kept), std::move(m_block), m_used);
    }

private:
    void line(QByteArrayView raw)
    {
        if (!m_counted) {
            m_counted = true;
            m_rules.count(raw, m_size);
            m_lines.reserve(size_t(m_rules.lineCount()));
            return;
        }
        const auto n = qint64(m_lines.size());
        if (n == m_rules.lineCount()) {
            m_rules.pastTheEnd(raw, ++m_blankAfter);
            return;
        }
        room(raw.size());
        m_ahead.reach(size_t(m_used + raw.size()));
        m_rules.keep(n, raw, -1, m_block.get(), m_used, m_lines.emplace_back(), m_kept);
    }

    // Room for n more bytes in the block. No field grows as it is kept, so the file's size is
    // room enough, unless the file grew while it was read.
    char* room(qsizetype n)
    {
        const auto had = qint64(m_block.get_deleter().bytes);
        if (m_used + n > had) {
            Block block = takeBlock(size_t(std::max<qint64>(m_used + n, had * 2)));
            if (m_used > 0)
                std::memcpy(block.get(), m_block.get(), size_t(m_used));
            m_ahead = {block.get(), block.get_deleter().bytes, size_t(m_used)};
            m_block = std::move(block);
        }
        return m_block.get() + m_used;
    }

    SongLines m_rules;
    qint64 m_size = 0;
    bool m_counted = false;
    int m_blankAfter = 0;
    Block m_block{nullptr, BlockRelease{0}};
    platform::bulk::FillAhead m_ahead{nullptr, 0};
    qint64 m_used = 0;
    platform::StoredSlices m_lines; // one per line after the count line, in file order
    Kept m_kept;
};

// Reads a large song file in parts, each on a thread of its own (datafiles::LinesInParts): a
// part's fields go into the block from where its lines start in the file, as no field outgrows
// its line, and the block's pages past a part's last field are never touched. Nothing when the
// file is small, or changed while read, or its lines end at CR: SongFileReader reads it then.
std::optional<ParsedLibrary> readInParts(store::datafiles::ReadFile& file, SongLines& rules)
{
    std::optional<store::datafiles::LinesInParts> lines = store::datafiles::LinesInParts::count(file);
    if (!lines)
        return std::nullopt;
    const qint64 size = file.identity().size;
    rules.count(lines->firstLine(), size);
    // Words and chord versions in Base64 stay in the file while it is leased: only looked at now,
    // and proved when they are read back.
    std::shared_ptr<platform::LeasedFile> leased = rules.hasBase64() ? file.lease() : nullptr;
    FieldProofs proofs(leased ? size_t(rules.lineCount() / kSongFields * 2) : 0);
    const auto blockBytes = size_t(size + SongLines::defaultsBytes());
    Block block = takeBlock(blockBytes);
    // A file of fewer lines than the count says is damaged: its lines are read for damage before.
    // Lines counted before are as many cells; those of a file read once come in order, each
    // taking the next cell, and the room the count line asks for is only kept free for them.
    platform::StoredSlices cells;
    if (lines->counted())
        cells.resize(size_t(std::min(rules.lineCount(), lines->lines() - 1)));
    else
        cells.reserve(size_t(rules.lineCount()));
    struct Part
    {
        qint64 used;                     // where the part's next field goes in the block
        platform::bulk::FillAhead ahead; // its pages made ready ahead of `used`
        Kept kept;
    };
    std::vector<Part> parts;
    parts.reserve(size_t(lines->parts()));
    for (int p = 0; p < lines->parts(); ++p)
        parts.push_back({lines->partStart(p), {block.get(), blockBytes, size_t(lines->partStart(p))}, {}});
    const bool read = lines->forEachLine([&](int p, qint64 number, qint64 at, QByteArrayView raw) {
        if (number == 0)
            return; // the count line, read first
        const qint64 n = number - 1;
        if (n >= rules.lineCount()) {
            rules.pastTheEnd(raw, n - rules.lineCount() + 1);
            return;
        }
        Part& part = parts[size_t(p)];
        if (!lines->counted())
            cells.emplace_back();
        part.ahead.reach(size_t(part.used + raw.size()));
        rules.keep(n, raw, at, block.get(), part.used, cells[size_t(n)], part.kept,
                   leased ? proofs.data() : nullptr);
    });
    if (!read)
        return std::nullopt;
    if (lines->lines() - 1 < rules.lineCount())
        store::datafiles::damaged(rules.name(), "fewer songs than the count says");
    Kept kept;
    for (Part& part : parts)
        kept.add(std::move(part.kept));
    std::shared_ptr<const platform::StoredFile> words;
    if (leased)
        words = SongFileWords::make(std::move(leased), std::move(proofs), rules.name());
    return rules.library(std::move(cells), std::move(kept), std::move(block), size, std::move(words));
}

ParsedLibrary readSongFile(store::datafiles::ReadFile& file, const QString& name, Layout layout,
                           bool atStartUp)
{
    SongLines rules(name, layout, atStartUp);
    if (std::optional<ParsedLibrary> lib = readInParts(file, rules))
        return std::move(*lib);
    return SongFileReader(rules).read(file);
}

struct SongFileChoice
{
    QString name;
    Layout layout;
};

// The newest song file of a set that is present; nothing when none of the three is.
std::optional<SongFileChoice> chooseSongFile(const SongFileNames& names)
{
    if (platform::AppFolder::exists(names.current))
        return SongFileChoice{names.current, Layout::Current};
    if (platform::AppFolder::exists(names.previous))
        return SongFileChoice{names.previous, Layout::Previous};
    if (platform::AppFolder::exists(names.oldest))
        return SongFileChoice{names.oldest, Layout::Oldest};
    return std::nullopt;
}

// The song file read on a thread of its own while the program starts, for loadsongs to take.
struct ReadAhead
{
    SongFileChoice choice;
    store::datafiles::FileIdentity identity;
    std::future<ParsedLibrary> library;
};

std::optional<ReadAhead>& readAhead()
{
    static std::optional<ReadAhead> ahead;
    return ahead;
}

// The library read ahead, when it was read from the very file chosen now, as that file still is;
// otherwise nothing, and the file is read again (once the read ahead has finished).
std::optional<ParsedLibrary> takeReadAhead(std::optional<ReadAhead> ahead, const SongFileChoice& choice)
{
    if (!ahead || ahead->choice.name != choice.name || ahead->choice.layout != choice.layout ||
        store::datafiles::identityOf(choice.name) != ahead->identity)
        return std::nullopt;
    return ahead->library.get();
}

struct ReadResult
{
    ParsedLibrary lib;
    Layout layout;
    QString name; // the file read
};

// Finds and reads the newest song file of a set: nothing when none of the three exists. `coded`
// is set as the choice of file says; the library and the rest are left to the caller. `savedTo`:
// the files the library read is written to, held with the file read when that fails for want of
// memory or by an error (heldfiles::HeldFileError).
std::optional<ReadResult> readSongFiles(const SongFileNames& names, const QStringList& savedTo,
                                        bool atStartUp)
{
    // Taken whatever follows, so that a read ahead is never left for a later read.
    std::optional<ReadAhead> ahead = atStartUp ? std::exchange(readAhead(), std::nullopt) : std::nullopt;
    const std::optional<SongFileChoice> choice = chooseSongFile(names);
    coded = choice && choice->layout == Layout::Current;
    if (!choice)
        return std::nullopt;
    // A damaged file, or one that cannot be opened, is told with the nil-object message and kept
    // aside before anything writes over it.
    try {
        return store::heldfiles::read(choice->name, savedTo, [&] {
            std::optional<ParsedLibrary> lib = takeReadAhead(std::move(ahead), *choice);
            if (!lib) {
                store::datafiles::ReadFile file(platform::AppFolder::child(choice->name));
                lib = readSongFile(file, choice->name, choice->layout, atStartUp);
            }
            return ReadResult{std::move(*lib), choice->layout, choice->name};
        });
    } catch (const platform::NilObjectError&) {
        store::datafiles::noteUnreadable(choice->name);
        throw;
    }
}

void commit(ReadResult& result)
{
    ParsedLibrary& lib = result.lib;
    lossKeeping() = LossKeeping();
    lossKeeping().source = result.name;
    lyrics = std::move(lib.table);
    // Words lost while the file was still being read are told now.
    if (const auto* words = dynamic_cast<const SongFileWords*>(lyrics.storedFile()))
        words->tellIfLost();
    songs = lib.counter;
    filledFromFile(Records::Songs);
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
        auto file = std::make_shared<store::datafiles::ReadFile>(platform::AppFolder::child(choice->name));
        const store::datafiles::FileIdentity identity = file->identity();
        readAhead() = ReadAhead{*choice, identity, std::async(std::launch::async, [file, choice] {
                                    return readSongFile(*file, choice->name, choice->layout, true);
                                })};
    } catch (...) {
        // Not read ahead (the file cannot be opened, or there is no thread to read on): loadsongs
        // reads the file in its place, and meets the same fault there.
    }
}

bool songFileHeld()
{
    return store::heldfiles::isHeld(mainFiles().current);
}

QStringList songFileNames()
{
    QStringList names;
    for (const SongFileNames* set : {&mainFiles(), &backupFiles()})
        names << set->current << set->previous << set->oldest;
    return names;
}

void loadsongs()
{
    const bool wasCoded = coded;
    std::optional<ReadResult> result;
    try {
        result = readSongFiles(mainFiles(), {mainFiles().current, backupFiles().current}, true);
    } catch (const store::heldfiles::HeldFileError& held) {
        coded = wasCoded;
        platform::messages().show(held.message());
        store::storeHooks().hideSongWindow();
        return;
    } catch (...) {
        coded = wasCoded; // a damaged file changes nothing
        // The library in memory is not the one the folder holds, so the song backup, perhaps the
        // last good copy, is kept aside too before a backup first writes over it.
        store::datafiles::noteUnreadable(backupFiles().current);
        throw;
    }
    if (result) {
        commit(*result);
        if (result->layout != Layout::Oldest)
            fault = faultList(result->lib.faults);
    }
    if (!fault.isEmpty()) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("These songs may have missing Lyrics: ") + QChar(10) +
                                  platform::textcodec::toWidget(fault) +
                                  QStringLiteral("Look for a ? in the lyrics."));
    }
    if (result) {
        // The rows made ahead are for this library alone.
        offerSongRows(std::move(result->lib.rows));
        const auto withdraw = qScopeGuard([] { offerSongRows(std::nullopt); });
        store::storeHooks().popup();
    } else if (store::firststart::isFirstStart()) {
        // A first start has no song file yet. The empty library is marked for saving, so that the
        // end of this first run makes the file and the next start, no longer a first one, does not
        // warn of it as lost.
        SongHasChanged = true;
    } else {
        platform::messages().beep();
        platform::messages().show(
            QStringLiteral("The lyrics file (lyrics6.svd or lyrics5.svd) is missing.\n"
                           "please locate it and put it in the same folder as Selvane.\n"
                           "Else create a new one by enetring some data in the songs page and saving."));
    }
    store::storeHooks().hideSongWindow();
}

// A song file left as it is after a failed read is never written over: the writer says so instead.
// The person now knows that this run's changes cannot reach the file, so the flag is cleared too:
// the saves that follow it (closing, deactivating, the end of the program) would only say it again.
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
        result = readSongFiles(backupFiles(), {backupFiles().current}, false);
    } catch (const store::heldfiles::HeldFileError& held) {
        coded = wasCoded;
        platform::messages().show(held.message());
        return;
    } catch (...) {
        coded = wasCoded;
        throw;
    }
    if (!result) {
        coded = wasCoded; // nothing was read, so the library in memory stays as it was
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Sorry no songs bakup file exists"));
        return;
    }
    const QStringList titlesBefore = songTitles();
    commit(*result);
    // The library now differs from the song file; the next save must write it.
    SongHasChanged = true;
    songsReplaced(titlesBefore);
    store::storeHooks().popup();
}

} // namespace SVmodule
