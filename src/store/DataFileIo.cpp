#include "store/DataFileIo.h"

#include "platform/AppFolder.h"
#include "platform/BulkMemory.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <system_error>
#include <thread>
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

qint64 ReadFile::readAt(char* to, qint64 most, qint64 offset) const
{
    for (;;) {
        const ssize_t got = ::pread(m_fd, to, size_t(most), offset);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw platform::NilObjectError(QStringLiteral("cannot read ") + m_path);
    }
}

bool ReadFile::unchanged() const
{
    struct stat st = {};
    return ::fstat(m_fd, &st) == 0 && platform::files::identityOf(st) == m_identity;
}

void ReadFile::noteReadWhole(quint64 digest) const
{
    platform::files::noteRead(m_path, m_identity, digest);
}

std::shared_ptr<platform::LeasedFile> ReadFile::lease() const
{
    return platform::LeasedFile::take(m_fd, m_identity);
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

namespace {

// A file of less than kLeastFile is read line after line; a larger one in parts of at least
// kLeastPart, on no more threads than it fills, since their reading slows the thread that builds
// the windows meanwhile (one part of 10,000 songs, read on one thread, slows it least and is read
// long before the person can ask for the songs).
constexpr qint64 kLeastFile = 24 << 20;
constexpr qint64 kLeastPart = 32 << 20;
// Each part is read in pieces of this size, on whole blocks of the digest.
constexpr qint64 kPartPiece = 64 * 1024;
static_assert(kPartPiece % platform::files::ContentDigest::kBlock == 0);
std::atomic<qint64> g_partBytes = 0;

// The file changed size while its parts were read.
struct FileMoved
{
};

// Runs work(0) to work(parts - 1), on as many threads as the processor runs at once (this one
// among them), each taking the next part not yet taken. Once a part has raised an error, the parts
// after it are not started; the error of the first part that raised one travels on.
void onThreads(int parts, const std::function<void(int part, const std::atomic<int>& failed)>& work)
{
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    std::atomic<int> next = 0;
    std::atomic<int> failed = parts; // the first part that raised an error
    const auto run = [&] {
        for (int part; (part = next++) < parts;) {
            if (part > failed)
                continue;
            try {
                work(part, failed);
            } catch (...) {
                errors[size_t(part)] = std::current_exception();
                for (int was = failed; part < was && !failed.compare_exchange_weak(was, part);) {
                }
            }
        }
    };
    const int threads = std::min(parts, std::max(1, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> others;
    others.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t) {
        try {
            others.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones there are take every part
        }
    }
    run();
    for (std::thread& thread : others)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

// Reads the part's bytes, in pieces that end on the piece size's edges in the file (so the digest's
// blocks are never cut), counts its LFs and takes the digest of its whole blocks, keeping the bytes
// before the first and after the last. FileMoved when the file ends before the part does.
void countPart(const ReadFile& file, auto& part)
{
    using platform::files::ContentDigest;
    constexpr qint64 block = ContentDigest::kBlock;
    const qint64 wholeFrom = std::min(part.end, (part.begin + block - 1) / block * block);
    const qint64 wholeTo = std::max(wholeFrom, part.end / block * block);
    QByteArray buffer(qsizetype(std::min(kPartPiece, part.end - part.begin)), Qt::Uninitialized);
    for (qint64 at = part.begin; at < part.end;) {
        const qint64 end =
            std::min({part.end, (at / kPartPiece + 1) * kPartPiece, at + qint64(buffer.size())});
        for (qint64 got = 0; got < end - at;) {
            const qint64 n = file.readAt(buffer.data() + got, end - at - got, at + got);
            if (n == 0)
                throw FileMoved();
            got += n;
        }
        const char* const data = buffer.constData();
        const qsizetype size = qsizetype(end - at);
        for (const char* lf = data;
             (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(data + size - lf)))); ++lf) {
            if (part.firstLineEnd < 0)
                part.firstLineEnd = at + (lf - data);
            part.lastLineEnd = at + (lf - data);
            ++part.lineEnds;
        }
        for (qint64 b = std::max(at, wholeFrom); b + block <= std::min(end, wholeTo); b += block)
            part.blocks.push_back(ContentDigest::blockDigest(data + (b - at)));
        if (at < wholeFrom)
            part.head.append(data, std::min(end, wholeFrom) - at);
        if (end > wholeTo)
            part.tail.append(data + (std::max(at, wholeTo) - at), end - std::max(at, wholeTo));
        at = end;
    }
}

} // namespace

std::optional<LinesInParts> LinesInParts::count(const ReadFile& file)
{
    const qint64 size = file.identity().size;
    const qint64 asked = g_partBytes;
    qint64 partBytes = asked;
    if (asked == kOnePart)
        return onePart(file);
    if (asked <= 0) {
        // Parts of one size, one for each thread there is room for: one processor is left to the
        // thread that builds the windows meanwhile.
        const int threads = std::max(1, int(std::thread::hardware_concurrency()) - 1);
        if (size < kLeastFile)
            return std::nullopt;
        const qint64 parts = std::clamp<qint64>(size / kLeastPart, 1, threads);
        if (parts == 1)
            return onePart(file);
        partBytes = (size + parts - 1) / parts;
    } else if (size / 2 < asked) {
        return std::nullopt; // one part
    }
    LinesInParts lines(file);
    for (qint64 begin = 0; begin < size; begin += partBytes) {
        Part& part = lines.m_parts.emplace_back();
        part.begin = begin;
        part.end = std::min(size, begin + partBytes);
    }
    try {
        onThreads(lines.parts(),
                  [&](int part, const std::atomic<int>&) { countPart(file, lines.m_parts[size_t(part)]); });
    } catch (const FileMoved&) {
        return std::nullopt;
    }
    platform::files::ContentDigest digest;
    qint64 number = 0;
    qint64 lastEnd = -1;
    for (Part& part : lines.m_parts) {
        digest.add(part.head);
        for (const quint64 block : part.blocks)
            digest.addBlockDigest(block);
        digest.add(part.tail);
        part.head = part.tail = QByteArray();
        part.blocks = {};
        part.from = lastEnd + 1;
        part.firstNumber = number;
        number += part.lineEnds;
        if (part.lineEnds > 0)
            lastEnd = part.lastLineEnd;
        part.to = lastEnd + 1;
    }
    if (lastEnd < 0)
        return std::nullopt; // no LF: its lines end at CR
    // A last line without an end.
    lines.m_parts.back().to = size;
    lines.m_lines = number + (lastEnd + 1 < size ? 1 : 0);
    lines.m_digest = digest.value();
    return lines;
}

// The whole file as one part, its lines counted as they are handed out. Nothing when its first
// line does not end at an LF within the first piece: a file whose lines end at CR is read line
// after line.
std::optional<LinesInParts> LinesInParts::onePart(const ReadFile& file)
{
    const qint64 size = file.identity().size;
    QByteArray first(qsizetype(std::min(kPartPiece, size)), Qt::Uninitialized);
    qint64 got = 0;
    while (got < first.size()) {
        const qint64 n = file.readAt(first.data() + got, first.size() - got, got);
        if (n == 0)
            return std::nullopt; // cut short since it was opened
        got += n;
    }
    const qsizetype lf = first.indexOf('\n');
    if (lf < 0)
        return std::nullopt;
    LinesInParts lines(file);
    Part& part = lines.m_parts.emplace_back();
    part.end = part.to = size;
    part.firstLineEnd = lf;
    lines.m_counted = false;
    lines.m_lines = -1;
    return lines;
}

QByteArray LinesInParts::firstLine() const
{
    qint64 end = -1;
    for (const Part& part : m_parts)
        if ((end = part.firstLineEnd) >= 0)
            break;
    QByteArray line(end, Qt::Uninitialized);
    qint64 got = 0;
    while (got < end) {
        const qint64 n = m_file->readAt(line.data() + got, end - got, got);
        if (n == 0)
            break;
        got += n;
    }
    line.truncate(got);
    if (line.endsWith(platform::textcodec::kFileCr))
        line.chop(1);
    return line;
}

bool LinesInParts::forEachLine(
    const std::function<void(int part, qint64 number, qint64 at, QByteArrayView line)>& onLine) const
{
    try {
        onThreads(parts(), [&](int p, const std::atomic<int>& failed) {
            const Part& part = m_parts[size_t(p)];
            if (part.from >= part.to)
                return; // within a line that a later part ends
            QByteArray buffer(qsizetype(std::min(kPartPiece, part.to - part.from)), Qt::Uninitialized);
            qsizetype kept = 0;                    // a line not yet ended, at the start of the buffer
            qint64 bufferAt = part.from;           // where the buffer's first byte lies in the file
            platform::files::ContentDigest digest; // of a part not counted before: its bytes in order
            qint64 number = part.firstNumber;
            for (qint64 at = part.from; at < part.to;) {
                if (kept == buffer.size())
                    buffer.resize(buffer.size() * 2); // a line longer than the piece
                const qint64 got = m_file->readAt(buffer.data() + kept,
                                                  std::min(qint64(buffer.size() - kept), part.to - at), at);
                if (got == 0)
                    throw FileMoved();
                if (!m_counted)
                    digest.add(QByteArrayView(buffer.constData() + kept, qsizetype(got)));
                at += got;
                const QByteArrayView bytes(buffer.constData(), kept + qsizetype(got));
                qsizetype start = 0;
                qsizetype from = kept; // the kept bytes hold no LF
                for (qsizetype lf; (lf = bytes.indexOf('\n', from)) >= 0; start = from = lf + 1) {
                    if (failed < p)
                        return;
                    onLine(p, number++, bufferAt + start,
                           bytes.sliced(start, platform::textcodec::lineTextEnd(bytes, start, lf) - start));
                }
                kept = bytes.size() - start;
                bufferAt += start;
                if (start > 0 && kept > 0)
                    std::memmove(buffer.data(), bytes.data() + start, size_t(kept));
            }
            if (kept > 0) // the last line, without an end
                onLine(p, number++, bufferAt, QByteArrayView(buffer.constData(), kept));
            if (!m_counted) {
                m_lines = number;
                m_digest = digest.value();
            }
        });
    } catch (const FileMoved&) {
        return false;
    } catch (...) {
        if (!m_file->unchanged())
            return false; // what was found may not be in the file as it is
        throw;
    }
    if (!m_file->unchanged())
        return false;
    m_file->noteReadWhole(m_digest);
    return true;
}

void LinesInParts::setPartBytes(qint64 bytes)
{
    g_partBytes = bytes;
}

void damaged(const QString& name, const char* what)
{
    throw platform::NilObjectError(QStringLiteral("damaged file ") + name + QStringLiteral(": ") +
                                   QLatin1String(what));
}

} // namespace datafiles

} // namespace store
