#include "store/DataFileIo.h"

#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace datafiles {

namespace {
// Full paths, so that a change of application folder (tests) never confuses two files.
QSet<QString>& unreadable()
{
    static QSet<QString> paths;
    return paths;
}

constexpr qsizetype kChunk = 1 << 20;
// Song files are read in larger pieces: their Base64 fields are decoded a piece at a time.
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
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            files::writeAtomically(aside, bytes);
            return;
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

void forEachLine(const QString& name, const std::function<void(QByteArrayView)>& onLine,
                 const std::function<void()>& onPiece)
{
    const auto pieceDone = [&] {
        if (onPiece)
            onPiece();
    };
    const QString path = AppFolder::child(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw NilObjectError(QStringLiteral("cannot open ") + path);
    QByteArray buffer; // a line not yet ended, then the bytes just read
    qsizetype kept = 0;
    bool lf = false;
    for (;;) {
        buffer.resize(kept + kLinePiece);
        const qint64 got = file.read(buffer.data() + kept, kLinePiece);
        if (got < 0)
            throw NilObjectError(QStringLiteral("cannot read ") + path);
        if (got == 0)
            break;
        const char* const data = buffer.constData();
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
        pieceDone();
        kept = size - start;
        if (start > 0 && kept > 0)
            std::memmove(buffer.data(), data + start, size_t(kept));
    }
    buffer.resize(kept);
    if (lf) {
        if (kept > 0)
            onLine(buffer);
    } else {
        // No LF anywhere: the whole file was kept, and its lines end at CR.
        for (const QByteArrayView line : splitLines(buffer))
            onLine(line);
    }
    pieceDone();
}

void damaged(const QString& name, const char* what)
{
    throw NilObjectError(QStringLiteral("damaged file ") + name + QStringLiteral(": ") + QLatin1String(what));
}

} // namespace datafiles
