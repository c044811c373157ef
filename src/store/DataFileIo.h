#pragma once

#include "platform/Errors.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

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
