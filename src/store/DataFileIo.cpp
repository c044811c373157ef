#include "store/DataFileIo.h"

#include "platform/AppFolder.h"
#include "platform/BulkMemory.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace datafiles {

namespace {
// Full paths, so that a change of application folder (tests) never confuses two files.
QSet<QString>& unreadable()
{
    static QSet<QString> paths;
    return paths;
}

constexpr qsizetype kChunk = 1 << 20;
// Files are read line by line in pieces of this size.
constexpr qsizetype kLinePiece = 2 << 20;

// "NAME.unreadable", or "NAME.unreadable-2" and so on when earlier copies are kept already: a copy
// kept once is never replaced by a later one.
QString freeAsideName(const QString& path)
{
    const QString base = path + QStringLiteral(".unreadable");
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return aside;
}

void copyAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    const QString aside = freeAsideName(path);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        try {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                files::writeAtomically(aside, bytes);
                return;
            }
        } catch (const std::bad_alloc&) {
            // Too large to hold in memory: moved aside as one that cannot be read.
        }
    }
    // A file that cannot even be read is moved aside whole; the write puts a new one in its place.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(path).toStdString(), QFile::encodeName(aside).toStdString(),
                            error);
    if (error)
        throw NilObjectError(QStringLiteral("cannot keep ") + path);
}
} // namespace

void noteUnreadable(const QString& name)
{
    unreadable().insert(AppFolder::child(name));
}

bool isNotedUnreadable(const QString& name)
{
    return unreadable().contains(AppFolder::child(name));
}

QByteArray read(const QString& name)
{
    return files::readAll(AppFolder::child(name));
}

namespace {
// The file a writer replaces, once a file noted unreadable is kept aside.
QString keepingUnreadable(const QString& name)
{
    const QString path = AppFolder::child(name);
    if (unreadable().contains(path)) {
        copyAside(path);
        unreadable().remove(path);
    }
    return path;
}
} // namespace

FileWriter::FileWriter(const QString& name) : m_file(keepingUnreadable(name))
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

void FileWriter::commit()
{
    flush();
    m_file.commit();
}

void write(const QString& name, const QByteArray& bytes)
{
    FileWriter out(name);
    out.append(bytes);
    out.commit();
}

std::vector<QByteArrayView> splitLines(const QByteArray& bytes)
{
    std::vector<QByteArrayView> lines;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size == 0)
        return lines;
    const bool lf = std::memchr(data, '\n', size_t(size)) != nullptr;
    const char sep = lf ? '\n' : '\r';
    qsizetype start = 0;
    while (start < size) {
        const void* hit = std::memchr(data + start, sep, size_t(size - start));
        const qsizetype end = hit ? static_cast<const char*>(hit) - data : size;
        qsizetype lineEnd = end;
        if (hit && lf && lineEnd > start && data[lineEnd - 1] == '\r')
            --lineEnd;
        lines.emplace_back(data + start, lineEnd - start);
        start = end + 1;
    }
    return lines;
}

namespace {
FileIdentity identityFrom(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec)};
}
} // namespace

std::optional<FileIdentity> identityOf(const QString& name)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(AppFolder::child(name)).constData(), &st) != 0)
        return std::nullopt;
    return identityFrom(st);
}

ReadFile::ReadFile(const QString& path) : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st = {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (m_fd >= 0)
            ::close(m_fd);
        throw NilObjectError(QStringLiteral("cannot open ") + path);
    }
    m_identity = identityFrom(st);
}

ReadFile::~ReadFile()
{
    ::close(m_fd);
}

qint64 ReadFile::read(char* to, qint64 most)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, to, size_t(most));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw NilObjectError(QStringLiteral("cannot read ") + m_path);
    }
}

void forEachLine(ReadFile& file, const std::function<void(QByteArrayView)>& onLine)
{
    // Large pages for the piece too: it is fresh memory, and faults are dear on some machines. A
    // small file is read in one piece of its own size, so the sanitizers see a read past its end.
    std::vector<char, bulk::Allocator<char>> buffer; // a line not yet ended, then the bytes just read
    const auto piece = qsizetype(std::clamp<qint64>(file.identity().size, 1, kLinePiece));
    qsizetype kept = 0;
    bool lf = false;
    for (;;) {
        buffer.resize(size_t(kept + piece));
        const qint64 got = file.read(buffer.data() + kept, piece);
        if (got == 0)
            break;
        const char* const data = buffer.data();
        const qsizetype size = kept + qsizetype(got);
        qsizetype start = 0;
        qsizetype from = kept; // the kept bytes hold no LF
        while (const void* hit = std::memchr(data + from, '\n', size_t(size - from))) {
            lf = true;
            const qsizetype end = static_cast<const char*>(hit) - data;
            qsizetype lineEnd = end;
            if (lineEnd > start && data[lineEnd - 1] == '\r')
                --lineEnd;
            onLine(QByteArrayView(data + start, lineEnd - start));
            start = from = end + 1;
        }
        kept = size - start;
        if (start > 0 && kept > 0)
            std::memmove(buffer.data(), data + start, size_t(kept));
    }
    const QByteArray rest = QByteArray::fromRawData(buffer.data(), kept);
    if (lf) {
        if (kept > 0)
            onLine(rest);
    } else {
        // No LF anywhere: the whole file was kept, and its lines end at CR.
        for (const QByteArrayView line : splitLines(rest))
            onLine(line);
    }
}

void forEachLine(const QString& name, const std::function<void(QByteArrayView)>& onLine)
{
    ReadFile file(AppFolder::child(name));
    forEachLine(file, onLine);
}

void damaged(const QString& name, const char* what)
{
    throw NilObjectError(QStringLiteral("damaged file ") + name + QStringLiteral(": ") + QLatin1String(what));
}

} // namespace datafiles
