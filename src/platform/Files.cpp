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
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace files {

namespace {

// A save's temporary file is named the file's name (its stem), the mark, random letters, and
// letters computed from all of these: a name of this form that a person gave a file of their own
// ("money.saving-tips2024") fails the check, so it is never taken for a save's.
constexpr char kTemporaryMark[] = ".saving-";
constexpr qsizetype kRandomLetters = 4;
constexpr qsizetype kCheckLetters = 4;
constexpr qsizetype kTemporaryEnd = qsizetype(sizeof kTemporaryMark) - 1 + kRandomLetters + kCheckLetters;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters) - 1;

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

// The letters that check the start of a temporary file's name: its FNV-1a hash, the same in every
// run, so that a later run recognises what an earlier one left.
QByteArray checkLetters(QByteArrayView named)
{
    quint32 hash = 2166136261u;
    for (const char c : named) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    QByteArray letters;
    for (qsizetype i = 0; i < kCheckLetters; ++i, hash /= kLetterCount)
        letters += kLetters[hash % kLetterCount];
    return letters;
}

// Whether a name in a folder is that of a save's temporary file; of the file whose temporary
// files have the stem `stem`, when one is given.
bool isTemporaryName(QByteArrayView name, std::optional<QByteArrayView> stem = std::nullopt)
{
    if (name.size() < kTemporaryEnd || !name.sliced(name.size() - kTemporaryEnd).startsWith(kTemporaryMark))
        return false;
    if (stem && name.first(name.size() - kTemporaryEnd) != *stem)
        return false;
    const QByteArrayView letters = name.last(kRandomLetters + kCheckLetters);
    const auto isLetter = [](char c) { return c != 0 && std::strchr(kLetters, c) != nullptr; };
    return std::all_of(letters.begin(), letters.end(), isLetter) &&
           name.last(kCheckLetters) == checkLetters(name.first(name.size() - kCheckLetters));
}

// The longest name a file of the folder may have; the usual limit where the system does not say.
qsizetype longestName(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : 255;
}

// The start of `name` that leaves room for `room` bytes more in a name of at most `longest` bytes:
// the whole name where it fits, else cut where a character begins, so that a name stays readable
// in a listing and is shortened the same way every time.
QByteArray stemFor(const QByteArray& name, qsizetype room, qsizetype longest)
{
    qsizetype size = std::clamp<qsizetype>(longest - room, 0, name.size());
    while (size > 0 && size < name.size() && (quint8(name[size]) & 0xC0) == 0x80)
        --size;
    return name.first(size);
}

// Holds a save's temporary file: whoever would take it for a stale one looks for this lock first.
// Where the disk keeps no locks, nothing is held, and nothing is ever taken for stale either.
// False when a removal has it in hand (or removed it already): it is no place to save to.
bool holdTemporary(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    struct stat st;
    return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// Temporary files that no save holds are what a killed save left behind; only those of the file
// whose temporary files have the stem `stem`, when one is given.
void removeStale(const QByteArray& folder, std::optional<QByteArrayView> stem = std::nullopt)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir)
        return;
    FileSystemCalls& fs = fileSystemCalls();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isTemporaryName(entry->d_name, stem))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        // Not through a link, and never waiting on a pipe.
        const int fd = fs.open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // A shared lock, which a file open only for reading can take on a network disk too; a
        // save's own lock keeps it out, and it keeps a new save out of this file.
        struct stat st;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            fs.unlink(path.constData());
        fs.close(fd);
    }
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

// `whole`: what Selvane saves holds all it read; otherwise some of it could not be read back as it
// was, and is in neither file.
QString changedMessage(const QString& path, const QString& keptAs, bool whole)
{
    if (!whole)
        return QStringLiteral(
                   "The file %1 was changed outside Selvane while Selvane was running. The changed "
                   "file is kept beside it as \"%2\", and Selvane's own data is saved as %1, but "
                   "without what Selvane could not read back from the file as it was: that is in "
                   "neither version.")
            .arg(QFileInfo(path).fileName(), QFileInfo(keptAs).fileName());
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

QString unconfirmedWrite(const QString& subject, const QString& path, int error)
{
    if (subject.isEmpty())
        return QStringLiteral(
                   "The file \"%1\" was written, but the disk could not confirm that it is kept: %2.")
            .arg(path, reasonOf(error));
    return QStringLiteral(
               "%1 was written to the file \"%2\", but the disk could not confirm that it is kept: %3.")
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
            addBlockDigest(blockDigest(bytes.data()));
            bytes = bytes.sliced(kBlock);
            continue;
        }
        const qsizetype take = std::min(kBlock - m_pending.size(), bytes.size());
        m_pending.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (m_pending.size() == kBlock) {
            addBlockDigest(blockDigest(m_pending.constData()));
            m_pending.clear();
        }
    }
}

// Qt's hash of each block of bytes, and of the blocks' hashes in order, seeded with the digest so
// far: fast, and keyed afresh in every run of the program, so that no file can be made to look like
// another.
quint64 ContentDigest::blockDigest(const char* block)
{
    return qHashBits(block, size_t(kBlock), 0x5e1a4e);
}

void ContentDigest::addBlockDigest(quint64 digest)
{
    m_hash = qHashBits(&digest, sizeof digest, m_hash | 1);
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

quint64 keyedDigest(QByteArrayView bytes)
{
    // Qt's hash, with a key of our own beside the one Qt draws for each run.
    static const size_t key = size_t(QRandomGenerator::system()->generate64()) | 1;
    return qHashBits(bytes.data(), size_t(bytes.size()), key);
}

DiskKind diskKindOf(int fd)
{
    struct statfs disk;
    if (fileSystemCalls().fstatfs(fd, &disk) != 0)
        return DiskKind::Other;
    switch (static_cast<unsigned long>(disk.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0x3434:     // nilfs
    case 0x4D44:     // fat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x7366746E: // ntfs3
    case 0x482B:     // hfs+
        return DiskKind::Local;
    case 0x794C7630: // overlayfs
    case 0xF15F:     // ecryptfs
        return DiskKind::Stacked;
    default:
        return DiskKind::Other;
    }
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

bool changedSinceRead(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<Seen> read = lastSeen(absolute);
    const std::optional<FileIdentity> now = identityOf(absolute);
    return read && now && changedSince(*read, absolute, *now);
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
    // A name as long as the folder allows saves too: its temporary files' names are shortened.
    m_stem = stemFor(QFile::encodeName(target.fileName()), kTemporaryEnd, longestName(m_folder));
    removeStale(m_folder, m_stem);
    m_fd = fileSystemCalls().open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX | LOCK_NB); // nobody else can see it yet
    else
        m_fd = openNamedTemporary(); // where the file system has no files without names
    if (m_fd < 0)
        fail("cannot create");
    // The new file keeps the old one's permissions; a folder, a pipe or a device in its place has
    // none a data file should take (a folder's would make it executable).
    struct stat old;
    if (::stat(m_path.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
}

// A temporary file named at once, held from the start.
int AtomicFile::openNamedTemporary()
{
    FileSystemCalls& fs = fileSystemCalls();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = newTemporaryName();
        const int fd = fs.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd < 0)
            continue;
        if (holdTemporary(fd)) {
            m_temporary = name;
            return fd;
        }
        fs.close(fd); // a removal of stale files has it: it goes, and another name is taken
    }
    errno = EEXIST;
    return -1;
}

void removeStaleTemporaries(const QString& folder)
{
    removeStale(QFile::encodeName(folder));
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
    // The lock on the temporary file lasts while a descriptor of it is open: this one keeps it
    // held until it has taken the file's place.
    const int holding = ::dup(m_fd);
    const auto letGo = qScopeGuard([holding] {
        if (holding >= 0)
            ::close(holding);
    });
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
            messages().show(changedMessage(m_noted, keptAs, m_whole));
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
    // The new file is in place and holds what was saved: the save is made, and saving it again
    // would change nothing the disk could not confirm then either. The person is told, so that
    // what the disk may lose at a power cut is looked after.
    if (const int error = syncFolder())
        tellFailure(unconfirmedWrite(m_subject, QFile::decodeName(m_path), error));
}

void AtomicFile::replace()
{
    if (fileSystemCalls().rename(m_temporary.constData(), m_path.constData()) != 0)
        fail("cannot replace");
    m_committed = true;
}

void AtomicFile::fail(const char* what) const
{
    throw WriteError(QFile::decodeName(m_path), errno, what);
}

QByteArray AtomicFile::newTemporaryName() const
{
    QByteArray name = m_stem + kTemporaryMark;
    for (qsizetype i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(kLetterCount)];
    return m_folder + '/' + name + checkLetters(name);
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
// old file, or none. 0, or why the disk could not sync it.
int AtomicFile::syncFolder() const
{
    FileSystemCalls& fs = fileSystemCalls();
    const int fd = fs.open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return 0; // a folder that may be written but not read cannot be synced
    const int error = fs.fsync(fd) == 0 || syncUnsupported(errno) ? 0 : errno;
    fs.close(fd);
    return error;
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

namespace {
// The path of a copy kept beside a file: its name and the suffix, the name shortened where both
// would be longer than the folder allows.
QString besideName(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray end = QFile::encodeName(suffix);
    const QByteArray stem = stemFor(name, end.size(), longestName(QFile::encodeName(info.absolutePath())));
    return path.chopped(info.fileName().size()) + QFile::decodeName(stem + end);
}
} // namespace

QString keepAside(const QString& path, const QString& suffix)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QString aside = besideName(path, suffix);
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = besideName(path, suffix + QLatin1Char('-') + QString::number(n));
    std::optional<QByteArray> bytes;
    try {
        bytes = readAll(path);
    } catch (const NilObjectError&) {
        // What cannot be read (a pipe, a device, a file without permission to read) is kept aside
        // whole instead.
    } catch (const std::bad_alloc&) {
        // Nor can a file too large to hold in memory: it too is kept aside whole.
    }
    if (bytes) {
        writeAtomically(aside, *bytes);
        return aside;
    }
    // A file is kept under both names, which takes no memory: it stays where it was until a write
    // puts a new one in its place, also when no write ever comes. It is moved aside on a disk that
    // has no such second names, and so is anything else (a pipe, a link), which a write would
    // otherwise go through.
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(aside);
    if ((!S_ISREG(st.st_mode) || ::link(from.constData(), to.constData()) != 0) &&
        ::rename(from.constData(), to.constData()) != 0)
        throw WriteError(aside, errno, "cannot keep");
    return aside;
}

void writeAtomically(const QString& path, const QByteArray& bytes, const QStringList& shortened,
                     const QString& subject)
{
    try {
        AtomicFile file(path);
        file.setSubject(subject);
        file.write(bytes.constData(), bytes.size());
        commitShortening(path, shortened, !file.keptUnreadable(), [&] { file.commit(); });
    } catch (WriteError& error) {
        if (error.subject().isEmpty())
            error.setSubject(subject);
        throw;
    }
}

int writeFileOrDevice(const QString& path, const QByteArray& bytes, const QString& subject)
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
        writeAtomically(path, bytes, {}, subject);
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
