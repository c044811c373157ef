#include "store/DataFileIo.h"

#include "platform/AppFolder.h"
#include "platform/BulkMemory.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace datafiles {

namespace {
constexpr qsizetype kChunk = 1 << 20;
// Files are read line by line in pieces of this size.
constexpr qsizetype kLinePiece = 2 << 20;
} // namespace

void noteUnreadable(const QString& name)
{
    platform::files::noteUnreadable(platform::AppFolder::child(name));
}

bool isNotedUnreadable(const QString& name)
{
    return platform::files::isNotedUnreadable(platform::AppFolder::child(name));
}

QByteArray read(const QString& name)
{
    const QString path = platform::AppFolder::child(name);
    FileIdentity identity;
    QByteArray bytes = platform::files::readRegular(path, std::numeric_limits<qint64>::max(), &identity);
    platform::files::noteRead(path, identity, platform::files::digestOf(bytes));
    return bytes;
}

FileWriter::FileWriter(const QString& name, const QString& readFrom)
    : m_name(name), m_path(platform::AppFolder::child(name)),
      m_readFrom(readFrom.isEmpty() || readFrom == name ? QString() : platform::AppFolder::child(readFrom)),
      m_file(m_path)
{
    m_buffer.resize(kChunk);
}

// Without commit() the temporary file is thrown away and the old file stays.
FileWriter::~FileWriter() = default;

void FileWriter::flush()
{
    if (m_used > 0)
        m_file.write(m_buffer.constData(), m_used);
    m_used = 0;
}

void FileWriter::makeRoom(qsizetype bytes)
{
    flush();
    if (bytes > m_buffer.size())
        m_buffer.resize(bytes);
}

void FileWriter::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    char* out = room(bytes.size());
    std::memcpy(out, bytes.data(), size_t(bytes.size()));
    m_used += bytes.size();
}

void FileWriter::noteShortened(const QString& what)
{
    m_shortened.append(what);
}

void FileWriter::commit()
{
    flush();
    platform::files::commitShortening(
        m_path, m_shortened, !m_file.keptUnreadable(), [this] { m_file.commit(); }, m_readFrom);
}

void write(const QString& name, const QByteArray& bytes, const QStringList& shortened,
           const QString& readFrom)
{
    FileWriter out(name, readFrom);
    out.append(bytes);
    for (const QString& what : shortened)
        out.noteShortened(what);
    out.commit();
}

std::optional<FileIdentity> identityOf(const QString& name)
{
    return platform::files::identityOf(platform::AppFolder::child(name));
}

ReadFile::ReadFile(const QString& path) : m_path(path)
{
    struct stat st = {};
    m_fd = platform::files::openRegular(path, st);
    m_identity = platform::files::identityOf(st);
    platform::files::noteRead(path, m_identity);
}

ReadFile::~ReadFile()
{
    ::close(m_fd);
}

qint64 ReadFile::read(char* to, qint64 most)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, to, size_t(most));
        if (got > 0)
            m_digest.add(QByteArrayView(to, got));
        else if (got == 0) // read whole: what it held is known
            platform::files::noteRead(m_path, m_identity, m_digest.value());
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw platform::NilObjectError(QStringLiteral("cannot read ") + m_path);
    }
}

void forEachLine(ReadFile& file, const std::function<void(QByteArrayView)>& onLine)
{
    // One piece of memory, filled again after the line not yet ended: a large file takes one large
    // page. A small file is read into a piece of its own size, so the sanitizers see a read past
    // its end.
    std::vector<char, platform::bulk::Allocator<char>> buffer(
        size_t(std::clamp<qint64>(file.identity().size, 1, kLinePiece)));
    qsizetype kept = 0; // a line not yet ended, at the start of the buffer
    bool lf = false;
    for (;;) {
        if (kept == qsizetype(buffer.size()))
            buffer.resize(buffer.size() * 2); // a line longer than the piece
        const qint64 got = file.read(buffer.data() + kept, qint64(buffer.size()) - kept);
        if (got == 0)
            break;
        const QByteArrayView bytes(buffer.data(), kept + qsizetype(got));
        qsizetype start = 0;
        qsizetype from = kept; // the kept bytes hold no LF
        qsizetype at;
        while ((at = bytes.indexOf('\n', from)) >= 0) {
            lf = true;
            onLine(bytes.sliced(start, platform::textcodec::lineTextEnd(bytes, start, at) - start));
            start = from = at + 1;
        }
        kept = bytes.size() - start;
        if (start > 0 && kept > 0)
            std::memmove(buffer.data(), bytes.data() + start, size_t(kept));
    }
    const QByteArrayView rest(buffer.data(), kept);
    if (lf) {
        if (kept > 0)
            onLine(rest);
    } else {
        // No LF anywhere: the whole file was kept, and its lines end at CR.
        platform::textcodec::forEachLine(rest, onLine);
    }
}

void forEachLine(const QString& name, const std::function<void(QByteArrayView)>& onLine)
{
    ReadFile file(platform::AppFolder::child(name));
    forEachLine(file, onLine);
}

void damaged(const QString& name, const char* what)
{
    throw platform::NilObjectError(QStringLiteral("damaged file ") + name + QStringLiteral(": ") +
                                   QLatin1String(what));
}

} // namespace datafiles

} // namespace store
