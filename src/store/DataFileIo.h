#pragma once

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/LeasedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace store {

// Whole-file reads and writes of the data files in the application's folder, by file name.
namespace datafiles {

// Remembers that a file exists but could not be read, or did not fit its format, so that the
// first write over it keeps the old bytes as "NAME.unreadable" (files::noteUnreadable). Nothing
// the user had is lost because the program could not make sense of it.
void noteUnreadable(const QString& name);
bool isNotedUnreadable(const QString& name);

// The file's bytes; a file that cannot be opened or read raises NilObjectError. Who the file was
// is remembered (files::noteRead), as for every data file read: a later write over it keeps it
// aside first if another program has changed it since.
QByteArray read(const QString& name);

// Reads the file and hands its bytes to parse. Any NilObjectError on the way (the file cannot be
// read, or parse finds it damaged) marks the file unreadable before it travels on.
template <typename Parse> auto readWith(const QString& name, Parse parse)
{
    try {
        return parse(read(name));
    } catch (const platform::NilObjectError&) {
        noteUnreadable(name);
        throw;
    }
}

// Who a file is: the same identity later means the same file, unchanged since.
using FileIdentity = platform::files::FileIdentity;

// The identity of a file in the application's folder; nothing when there is no such file.
std::optional<FileIdentity> identityOf(const QString& name);

// A file opened for reading, by its full path, and who it was when it was opened (remembered, as
// read() remembers it, with the digest of its bytes once it has been read to its end).
class ReadFile
{
public:
    // NilObjectError when it cannot be opened, or is not a regular file (files::openRegular).
    explicit ReadFile(const QString& path);
    ~ReadFile();
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    const FileIdentity& identity() const { return m_identity; }
    // Up to `most` bytes from where the last read ended; 0 at the end. NilObjectError when the
    // file cannot be read.
    qint64 read(char* to, qint64 most);
    // The same from `offset`, on any thread, leaving where read() goes on as it is.
    qint64 readAt(char* to, qint64 most, qint64 offset) const;
    // Whether the file is still who it was when it was opened.
    bool unchanged() const;
    // Remembered as read whole, with the digest of its bytes, when they were read by readAt().
    void noteReadWhole(quint64 digest) const;
    // The file leased to be read from later, while it is still who it was when it was opened;
    // nothing when its disk grants no lease (platform::LeasedFile).
    std::shared_ptr<platform::LeasedFile> lease() const;

private:
    QString m_path;
    int m_fd = -1;
    FileIdentity m_identity;
    platform::files::ContentDigest m_digest; // of the bytes read so far
};

// Hands the file's lines to onLine one by one, split as textcodec::forEachLine splits a text, while
// the file is read in pieces: a large file is never held whole in memory. A line's bytes are valid
// until onLine returns. A file that cannot be read raises NilObjectError.
void forEachLine(ReadFile& file, const std::function<void(QByteArrayView)>& onLine);
// The same for a file of the application's folder, by name.
void forEachLine(const QString& name, const std::function<void(QByteArrayView)>& onLine);

// The lines of a large file, read on as many threads as it has parts: the file is cut into parts, whose
// line ends are first counted each on a thread of its own (count), so that every part knows the
// number of its first line; then each part's lines are handed out on a thread of their own
// (forEachLine). Lines split as forEachLine splits them, and the file is never held whole.
class LinesInParts
{
public:
    // Nothing when the file is too small to gain by parts, or it holds no LF (its lines end at
    // CR), or it changed while read: forEachLine reads it then. NilObjectError when it cannot be
    // read.
    static std::optional<LinesInParts> count(const ReadFile& file);

    int parts() const { return int(m_parts.size()); }
    // Whether the lines were counted before they are handed out. A file of one part is read once:
    // its lines are counted as they are handed out, and lines() is -1 until they all were.
    bool counted() const { return m_counted; }
    qint64 lines() const { return m_lines; }
    // Where the part's first line starts in the file; lines of a part come before the next part's.
    qint64 partStart(int part) const { return m_parts[size_t(part)].from; }
    // The first line, without its end.
    QByteArray firstLine() const;
    // Hands every line to onLine(part, number, at, line) on the part's thread, the parts' lines in
    // order, each with its number in the file (0 is the first) and where it starts in the file
    // (`at`, in bytes); a line's bytes are valid until
    // onLine returns. What onLine raises travels on: for the first line, in the file's order, that
    // raised it, once no part before it is left (the parts after it stop). False, with nothing
    // raised, when the file changed while it was read: forEachLine reads it again then. Once it
    // is read whole, the file is remembered with the digest of its bytes (noteReadWhole).
    bool forEachLine(
        const std::function<void(int part, qint64 number, qint64 at, QByteArrayView line)>& onLine) const;

    // For tests: parts of this many bytes, however small the file (0: as large files are cut;
    // kOnePart: the whole file as one part, read once).
    static void setPartBytes(qint64 bytes);
    static constexpr qint64 kOnePart = -1;

private:
    struct Part
    {
        qint64 begin = 0; // the bytes counted here, up to the next part's begin
        qint64 end = 0;
        qint64 lineEnds = 0;     // LFs
        qint64 lastLineEnd = -1; // where the last LF stands
        qint64 firstLineEnd = -1;
        qint64 from = 0; // the part's lines: from the first after the LF before begin,
        qint64 to = 0;   // to the last LF of the part, or to the end for the last part
        qint64 firstNumber = 0;
        QByteArray head; // the bytes before the first whole block of the digest, and after the last
        QByteArray tail;
        std::vector<quint64> blocks; // the digest of each whole block between
    };
    explicit LinesInParts(const ReadFile& file) : m_file(&file) {}
    static std::optional<LinesInParts> onePart(const ReadFile& file);
    const ReadFile* m_file;
    std::vector<Part> m_parts;
    bool m_counted = true;
    mutable qint64 m_lines = 0;
    mutable quint64 m_digest = 0;
};

// Writes a file in pieces through files::AtomicFile: on any failure, or when commit() is never
// reached, the old file stays whole. A failure raises NilObjectError. A file noted unreadable is first copied
// aside. The pieces go out in chunks, so a large file is never held whole in memory. When texts were
// shortened to fit (noteShortened), commit() keeps the old file aside first and tells the person
// (files::commitShortening).
class FileWriter
{
public:
    // `readFrom`: the file of the application's folder the texts written were read from, when it
    // is not `name` itself (the older file of a set); a save that shortens texts keeps that one aside too.
    explicit FileWriter(const QString& name, const QString& readFrom = {});
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Room for at least `bytes` more bytes; advance() says how many were used.
    char* room(qsizetype bytes)
    {
        if (m_used + bytes > m_buffer.size())
            makeRoom(bytes);
        return m_buffer.data() + m_used;
    }
    void advance(char* end) { m_used = end - m_buffer.data(); }
    void append(QByteArrayView bytes);
    void append(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    // A text the layout could not hold whole, in plain words ("the note of 12 March").
    void noteShortened(const QString& what);
    // What is written lacks some of what was read (files::AtomicFile::setNotWhole).
    void setNotWhole() { m_file.setNotWhole(); }
    void commit();

private:
    void makeRoom(qsizetype bytes);
    void flush();
    QString m_name;
    QString m_path;
    QString m_readFrom; // a path; empty when the texts came from m_path
    QStringList m_shortened;
    platform::files::AtomicFile m_file;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

// The whole file at once, as FileWriter does it, with the texts it shortened.
void write(const QString& name, const QByteArray& bytes, const QStringList& shortened = {},
           const QString& readFrom = {});

// A count read from a binary file: it must be a finite whole number of at least -1.
inline bool isLastIndex(float value)
{
    return std::isfinite(value) && value == std::trunc(value) && value >= -1.0f;
}

// A whole number read from a binary file as an int, saturating; not a number gives 0.
inline int toInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

[[noreturn]] void damaged(const QString& name, const char* what);

} // namespace datafiles

} // namespace store
