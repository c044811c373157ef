#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace files {

namespace {

constexpr int kTemporaryLetters = 6;

// The file a save replaces: a symbolic link's target, so that the link stays a link. A loop of
// links is replaced itself.
QString finalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            return path;
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTemporaryName(const char* name, const QByteArray& prefix)
{
    const QByteArrayView n(name);
    if (n.size() != prefix.size() + kTemporaryLetters || !n.startsWith(prefix))
        return false;
    return std::all_of(n.begin() + prefix.size(), n.end(), isLetterOrDigit);
}

// A file system that cannot sync a file or folder says so with one of these; the save stands.
bool syncUnsupported(int error)
{
    return error == EINVAL || error == EROFS || error == ENOSYS || error == EOPNOTSUPP;
}

// Full paths of the files noted unreadable.
QSet<QString>& unreadable()
{
    static QSet<QString> paths;
    return paths;
}

// Who a data file was when the program read or last wrote it (nothing: it was not there), and the
// digest of its bytes when they were all read or written.
struct Seen
{
    std::optional<FileIdentity> identity;
    std::optional<quint64> digest;
};

// By full path.
struct ReadNotes
{
    QMutex mutex; // the song file is opened where it is read ahead
    QHash<QString, Seen> files;
};
ReadNotes& readNotes()
{
    static ReadNotes notes;
    return notes;
}

// Who the file was last seen as, when it is one the program read.
std::optional<Seen> lastSeen(const QString& path)
{
    ReadNotes& notes = readNotes();
    const QMutexLocker locked(&notes.mutex);
    const auto it = notes.files.constFind(path);
    if (it == notes.files.constEnd())
        return std::nullopt;
    return *it;
}

QString changedMessage(const QString& path, const QString& keptAs)
{
    return QStringLiteral(
               "The file %1 was changed outside Selvane while Selvane was running. So that neither "
               "version is lost, the changed file is kept beside it as \"%2\", and Selvane's own "
               "data is saved as %1.")
        .arg(QFileInfo(path).fileName(), QFileInfo(keptAs).fileName());
}

} // namespace

WriteError::WriteError(const QString& path, int error, const char* what)
    : NilObjectError(QLatin1String(what) + QLatin1Char(' ') + path + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(error))),
      m_path(path), m_error(error)
{
}

QString WriteError::message() const
{
    return writeFailure(m_subject, m_path, m_error);
}

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("the disk is full");
    case EDQUOT:
        return QStringLiteral("your share of the disk is used up");
    case EACCES:
    case EPERM:
        return QStringLiteral("you have no permission to write there");
    case EROFS:
        return QStringLiteral("the disk can only be read, not written");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("its folder is not there");
    case EISDIR:
        return QStringLiteral("it is a folder");
    case ENXIO:
        return QStringLiteral("nothing is reading from it");
    case EFBIG:
        return QStringLiteral("it would be larger than the disk allows");
    case ENOMEM:
        return QStringLiteral("there was not enough memory");
    case ENAMETOOLONG:
        return QStringLiteral("its name is too long");
    case EIO:
        return QStringLiteral("the disk reported an error");
    case EMFILE:
        return QStringLiteral("Selvane has too many files open");
    case ENFILE:
        return QStringLiteral("the computer has too many files open");
    case ENOLCK:
        return QStringLiteral("the disk cannot lock files");
    case 0:
        return QStringLiteral("it could not be written whole");
    default: {
        QString text = QString::fromLocal8Bit(std::strerror(error));
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    }
    }
}

QString writeFailure(const QString& subject, const QString& path, int error)
{
    if (subject.isEmpty())
        return QStringLiteral("The file \"%1\" could not be written: %2.").arg(path, reasonOf(error));
    return QStringLiteral("%1 could not be written to the file \"%2\": %3.")
        .arg(subject, path, reasonOf(error));
}

QString otherThanAFile(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no ordinary file");
}

FileIdentity identityOf(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec),
            qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec)};
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

void ContentDigest::add(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (m_pending.isEmpty() && bytes.size() >= kBlock) {
            addBlock(bytes.data());
            bytes = bytes.sliced(kBlock);
            continue;
        }
        const qsizetype take = std::min(kBlock - m_pending.size(), bytes.size());
        m_pending.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (m_pending.size() == kBlock) {
            addBlock(m_pending.constData());
            m_pending.clear();
        }
    }
}

// Qt's hash of a block of bytes, seeded with the digest so far: fast, and keyed afresh in every run
// of the program, so that no file can be made to look like another.
void ContentDigest::addBlock(const char* block)
{
    m_hash = qHashBits(block, size_t(kBlock), m_hash | 1);
}

quint64 ContentDigest::value() const
{
    return qHashBits(m_pending.constData(), size_t(m_pending.size()), m_hash | 1);
}

quint64 digestOf(QByteArrayView bytes)
{
    ContentDigest digest;
    digest.add(bytes);
    return digest.value();
}

namespace {
// The digest of what the file holds now; nothing when it cannot be read whole.
std::optional<quint64> digestOfFile(const QString& path)
{
    try {
        struct stat st;
        const int fd = openRegular(path, st);
        const auto closing = qScopeGuard([fd] { ::close(fd); });
        ContentDigest digest;
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                return digest.value();
            digest.add(QByteArrayView(buffer.constData(), got));
        }
    } catch (const NilObjectError&) {
        return std::nullopt;
    }
}

// Whether the file has become another since it was seen: its metadata differ, and so do its bytes
// where the digest of what was seen tells.
bool changedSince(const Seen& seen, const QString& path, const FileIdentity& now)
{
    if (seen.identity == now)
        return false;
    if (!seen.identity || !seen.digest || seen.identity->size != now.size)
        return true;
    return digestOfFile(path) != seen.digest;
}
} // namespace

void noteRead(const QString& path, const std::optional<FileIdentity>& identity, std::optional<quint64> digest)
{
    ReadNotes& notes = readNotes();
    const QMutexLocker locked(&notes.mutex);
    notes.files.insert(QFileInfo(path).absoluteFilePath(), {identity, digest});
}

void noteAsFound(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    ReadNotes& notes = readNotes();
    const QMutexLocker locked(&notes.mutex);
    if (!notes.files.contains(absolute))
        notes.files.insert(absolute, {identityOf(absolute), std::nullopt});
}

AtomicFile::AtomicFile(const QString& path) : m_noted(QFileInfo(path).absoluteFilePath())
{
    if (isNotedUnreadable(path)) {
        keepAside(path, QStringLiteral(".unreadable"));
        unreadable().remove(m_noted);
        m_keptUnreadable = true;
    }
    const QFileInfo target(finalPath(path));
    m_path = QFile::encodeName(target.filePath());
    m_folder = QFile::encodeName(target.absolutePath());
    m_prefix = QFile::encodeName(target.fileName()) + ".saving-";
    FileSystemCalls& fs = fileSystemCalls();
    removeStaleTemporaries();
    m_fd = fs.open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Where the file system has no files without names, the temporary file is named at once.
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        const QByteArray name = newTemporaryName();
        m_fd = fs.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        fail("cannot create");
    // Held while the save lasts, so that no other save takes the temporary file for a stale one.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new file keeps the old one's permissions; a folder, a pipe or a device in its place has
    // none a data file should take (a folder's would make it executable).
    struct stat old;
    if (::stat(m_path.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    FileSystemCalls& fs = fileSystemCalls();
    if (m_fd >= 0)
        fs.close(m_fd);
    if (!m_committed && !m_temporary.isEmpty())
        fs.unlink(m_temporary.constData());
}

namespace {

// Writes all of `data`, again after an interrupted call: 0, or the reason of any other failure.
int writeWhole(int fd, const char* data, qsizetype size)
{
    FileSystemCalls& fs = fileSystemCalls();
    while (size > 0) {
        const ssize_t n = fs.write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC; // a device that takes no more
        data += n;
        size -= n;
    }
    return 0;
}

} // namespace

void AtomicFile::write(const char* data, qsizetype size)
{
    if (const int error = writeWhole(m_fd, data, size)) {
        errno = error;
        fail("cannot write");
    }
    m_digest.add(QByteArrayView(data, size));
}

void AtomicFile::commit()
{
    FileSystemCalls& fs = fileSystemCalls();
    // A full disk may show only now, when the file system places what it was given.
    if (fs.fsync(m_fd) != 0 && !syncUnsupported(errno))
        fail("cannot write");
    if (m_temporary.isEmpty())
        nameTemporary();
    const int fd = m_fd;
    m_fd = -1;
    if (fs.close(fd) != 0 && errno != EINTR)
        fail("cannot write");
    // The file replaced is looked at last, just before the new one takes its place. A file kept
    // aside already, as unreadable, is not kept again.
    const std::optional<Seen> read = lastSeen(m_noted);
    const std::optional<FileIdentity> now = identityOf(m_noted);
    const QString keptAs = read && !m_keptUnreadable && now && changedSince(*read, m_noted, *now)
                               ? keepAside(m_noted, kChangedSuffix)
                               : QString();
    const auto tell = [&] {
        if (!keptAs.isEmpty())
            messages().show(changedMessage(m_noted, keptAs));
    };
    try {
        replace();
    } catch (...) {
        tell();
        throw;
    }
    if (read)
        noteRead(m_noted, identityOf(m_noted), m_digest.value()); // the program's own file
    tell();
}

void AtomicFile::replace()
{
    if (fileSystemCalls().rename(m_temporary.constData(), m_path.constData()) != 0)
        fail("cannot replace");
    m_committed = true;
    syncFolder();
}

void AtomicFile::fail(const char* what) const
{
    throw WriteError(QFile::decodeName(m_path), errno, what);
}

// Temporary files of this file that no save holds are what a killed save left behind.
void AtomicFile::removeStaleTemporaries() const
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(m_folder.constData()), ::closedir);
    if (!dir)
        return;
    FileSystemCalls& fs = fileSystemCalls();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isTemporaryName(entry->d_name, m_prefix))
            continue;
        const QByteArray path = m_folder + '/' + entry->d_name;
        const int fd = fs.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        struct stat st;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            fs.unlink(path.constData());
        fs.close(fd);
    }
}

QByteArray AtomicFile::newTemporaryName() const
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = m_folder + '/' + m_prefix;
    for (int i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

// A file without a name is given one beside the file it replaces, as rename needs.
void AtomicFile::nameTemporary()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = newTemporaryName();
        if (fileSystemCalls().link(m_fd, name.constData()) == 0) {
            m_temporary = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    fail("cannot name the new");
}

// The rename lives in the folder: until the folder is synced, a power loss could bring back the
// old file, or none.
void AtomicFile::syncFolder() const
{
    FileSystemCalls& fs = fileSystemCalls();
    const int fd = fs.open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return; // a folder that may be written but not read cannot be synced
    const int error = fs.fsync(fd) == 0 || syncUnsupported(errno) ? 0 : errno;
    fs.close(fd);
    if (error) {
        errno = error;
        fail("cannot keep");
    }
}

int openRegular(const QString& path, struct stat& st)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    throw NilObjectError(QStringLiteral("cannot open ") + path);
}

QByteArray readRegular(const QString& path, qint64 maxBytes, FileIdentity* opened)
{
    struct stat st;
    const int fd = openRegular(path, st);
    if (opened)
        *opened = identityOf(st);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    if (st.st_size > maxBytes)
        throw NilObjectError(QStringLiteral("too large to read: ") + path);
    // Room for what the file held when it was opened and one byte more, to meet its end; more
    // only when it has grown since.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw NilObjectError(QStringLiteral("cannot read ") + path);
        if (got == 0)
            break;
        size += got;
        if (size > maxBytes)
            throw NilObjectError(QStringLiteral("too large to read: ") + path);
    }
    bytes.truncate(size);
    return bytes;
}

void noteUnreadable(const QString& path)
{
    unreadable().insert(QFileInfo(path).absoluteFilePath());
}

bool isNotedUnreadable(const QString& path)
{
    return unreadable().contains(QFileInfo(path).absoluteFilePath());
}

namespace {
// Full paths of the files already kept aside, and already told of, for texts a save shortened.
QSet<QString>& keptShortened()
{
    static QSet<QString> paths;
    return paths;
}
QSet<QString>& toldShortened()
{
    static QSet<QString> paths;
    return paths;
}

// At most this many shortened texts are named in one message.
constexpr int kNamedShortened = 10;

QString shortenedMessage(const QString& path, const QStringList& what, const QString& keptAs,
                         const QString& sourceKeptAs)
{
    QString text = QStringLiteral("Some texts were longer than the file %1 can hold, and were shortened "
                                  "when it was saved:")
                       .arg(QFileInfo(path).fileName());
    for (qsizetype i = 0; i < what.size() && i < kNamedShortened; ++i)
        text += QLatin1Char('\n') + what[i];
    if (what.size() > kNamedShortened)
        text += QStringLiteral("\nand %1 more.").arg(what.size() - kNamedShortened);
    if (!keptAs.isEmpty())
        text += QStringLiteral("\nThe file as it was is kept beside it as \"%1\".")
                    .arg(QFileInfo(keptAs).fileName());
    if (!sourceKeptAs.isEmpty())
        text += QStringLiteral("\nThe file they were read from is kept as \"%1\".")
                    .arg(QFileInfo(sourceKeptAs).fileName());
    return text;
}
} // namespace

QString quoted(const QString& text)
{
    constexpr qsizetype kShown = 30;
    QString shown = text.left(kShown);
    shown.replace(textcodec::kCr, QLatin1Char(' ')).replace(QChar(10), QLatin1Char(' '));
    if (text.size() > kShown)
        shown += QChar(0x2026);
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

void forgetNotes()
{
    unreadable().clear();
    {
        const QMutexLocker locked(&readNotes().mutex);
        readNotes().files.clear();
    }
    keptShortened().clear();
    toldShortened().clear();
}

void commitShortening(const QString& path, const QStringList& shortened, bool keepOld,
                      const std::function<void()>& commit, const QString& readFrom)
{
    if (shortened.isEmpty()) {
        commit();
        return;
    }
    const auto keepOnce = [](const QString& file) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (keptShortened().contains(absolute))
            return QString();
        keptShortened().insert(absolute);
        return keepAside(file, kShortenedSuffix);
    };
    const QString keptAs = keepOld ? keepOnce(path) : QString();
    const QString sourceKeptAs = readFrom.isEmpty() ? QString() : keepOnce(readFrom);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    commit();
    if (!toldShortened().contains(absolute)) {
        toldShortened().insert(absolute);
        messages().show(shortenedMessage(path, shortened, keptAs, sourceKeptAs));
    }
}

QString keepAside(const QString& path, const QString& suffix)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const QString base = path + suffix;
    QString aside = base;
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    std::optional<QByteArray> bytes;
    try {
        bytes = readAll(path);
    } catch (const NilObjectError&) {
        // What cannot be read (a pipe, a device, a file without permission to read) is moved
        // aside whole; the write then puts a new file in its place.
    } catch (const std::bad_alloc&) {
        // Nor can a file too large to hold in memory: it too is moved aside whole.
    }
    if (bytes) {
        writeAtomically(aside, *bytes);
        return aside;
    }
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        throw WriteError(aside, errno, "cannot keep");
    return aside;
}

void writeAtomically(const QString& path, const QByteArray& bytes, const QStringList& shortened,
                     const QString& subject)
{
    try {
        AtomicFile file(path);
        file.write(bytes.constData(), bytes.size());
        commitShortening(path, shortened, !file.keptUnreadable(), [&] { file.commit(); });
    } catch (WriteError& error) {
        if (error.subject().isEmpty())
            error.setSubject(subject);
        throw;
    }
}

int writeFileOrDevice(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Non-blocking to open, so that a pipe without a reader fails at once instead of waiting.
        FileSystemCalls& fs = fileSystemCalls();
        const int fd = fs.open(name.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0)
            return errno;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const int written = writeWhole(fd, bytes.constData(), bytes.size());
        const int closed = fs.close(fd) == 0 ? 0 : errno;
        return written ? written : closed;
    }
    try {
        writeAtomically(path, bytes);
    } catch (const WriteError& error) {
        return error.error();
    } catch (const NilObjectError&) {
        return EIO; // the file in its place could not be kept aside
    }
    return 0;
}

QString withExtension(const QString& path, const QString& extension)
{
    if (path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

QString finalSaveName(const std::function<QString(const QString& refused)>& choose, const QString& extension,
                      const std::function<bool(const QString& path)>& replaceAllowed)
{
    QString refused;
    for (;;) {
        const QString chosen = choose(refused);
        if (chosen.isEmpty())
            return {};
        const QString path = withExtension(chosen, extension);
        if (!QFileInfo::exists(path) || replaceAllowed(path))
            return path;
        refused = path;
    }
}

QString safeChildName(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-'));
    safe.replace(QChar(0), QLatin1Char('-'));
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return {};
    return safe;
}

bool isReadableDrop(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() <= kMaxDropBytes;
}

} // namespace files

} // namespace platform
