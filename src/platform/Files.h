#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

struct stat;

namespace platform {

// Whole-file reads and writes. Every failure raises NilObjectError.
namespace files {

// A file that could not be written, and the system's reason (an errno value): a missing object to
// every caller, and what the person is told of it (message()): a full disk is no program error.
class WriteError : public NilObjectError
{
public:
    // `what` was being done ("cannot write", "cannot replace"), for the record.
    WriteError(const QString& path, int error, const char* what = "cannot write");
    const QString& path() const { return m_path; }
    int error() const { return m_error; }
    // What was being saved, in the person's words ("The meeting list"); empty: a file.
    const QString& subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    QString message() const; // writeFailure

private:
    QString m_path;
    int m_error;
    QString m_subject;
};

// Why a file could not be written, in plain words that follow "could not be written: " ("the
// disk is full", "you have no permission to write there").
QString reasonOf(int error);

// The one message of a file that could not be written, naming the file and the reason:
// "The meeting list could not be written to the file "PATH": the disk is full.", or without a
// subject "The file "PATH" could not be written: the disk is full.".
QString writeFailure(const QString& subject, const QString& path, int error);

// The message of a file that was written and put in place, but whose folder the disk could not
// sync, so that it cannot say the file would outlast a power loss: "The meeting list was written to
// the file "PATH", but the disk could not confirm that it is kept: the disk reported an error.", or
// without a subject "The file "PATH" was written, but ...".
QString unconfirmedWrite(const QString& subject, const QString& path, int error);

// What a name stands for when it is neither a regular file (or a link to one) nor a new name: "a
// pipe", "a device", "a folder", "a socket"; empty otherwise. Only looked at, never opened: opening
// a pipe waits for a reader, and a device may wait for its line.
QString otherThanAFile(const QString& path);

// Who a file is: where it lies on the disk, its size, and when its contents and its attributes last
// changed. A file replaced, written to, or copied over (even with its times kept) is another file
// from then on; a file that is only read stays the same.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;  // of the attributes too, which no program can set back
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const struct stat& st);
std::optional<FileIdentity> identityOf(const QString& path); // nothing when there is no such file

// A digest of a file's bytes, added in pieces of any size: the same bytes give the same digest
// within one run of the program, however they were cut. It tells a file whose metadata changed
// (touched, or written again with the same bytes) from one whose content did.
class ContentDigest
{
public:
    void add(QByteArrayView bytes);
    quint64 value() const; // of every byte added so far

    // Bytes read on several threads at once: each whole block of kBlock bytes from the start has
    // its digest taken wherever it was read (blockDigest), and the digests are added in order, in
    // place of the blocks, while no part of a block is pending; what follows the last whole block
    // goes through add().
    static constexpr qsizetype kBlock = 64 * 1024;
    static quint64 blockDigest(const char* block);
    void addBlockDigest(quint64 digest);

private:
    size_t m_hash = 0x5e1a4e;
    QByteArray m_pending; // what is added beyond the last whole block
};
quint64 digestOf(QByteArrayView bytes);

// The digest of a run of bytes (a field of a file as it was read), fast and keyed at random once in
// each run of the program, so that no file can be made to give the digest of other bytes.
quint64 keyedDigest(QByteArrayView bytes);

// Which kind of disk a file lies on, by the file system the kernel names for it (fstatfs, through
// the file-system seam): the one list of the disks this machine's kernel keeps.
enum class DiskKind {
    Local,   // written by this machine's kernel alone (ext4, xfs, btrfs, tmpfs and the like)
    Stacked, // laid by the kernel over another file system (overlayfs, ecryptfs): the kernel keeps
             // its locks, but the layer beneath can be written without passing through it
    Other,   // written from elsewhere, or not known: a network disk, FUSE (sshfs, bindfs, rclone,
             // gvfs, virtiofs), a virtual machine's shared folder
};
DiskKind diskKindOf(int fd);

// Every file the program reads is opened here: only a regular file, and without waiting. A pipe
// (whose opening would wait for a writer for ever), a device (which may never end), a folder or
// a socket raises NilObjectError, as a file that cannot be opened does. Returns the descriptor,
// open for reading, and fills `st` with what the file is.
int openRegular(const QString& path, struct stat& st);

// A regular file of at most maxBytes, whole; a larger one raises NilObjectError. Files a person
// drops (kMaxDropBytes) or chooses in an open dialog (kMaxOpenedBytes) are read this way, so that
// neither a pipe nor a link to an endless device nor a huge file can stall the program.
// `opened`, when given, receives who the file was when it was opened (identityOf).
QByteArray readRegular(const QString& path, qint64 maxBytes = std::numeric_limits<qint64>::max(),
                       FileIdentity* opened = nullptr);
// A regular file, whole.
inline QByteArray readAll(const QString& path)
{
    return readRegular(path);
}

// Remembers that a file exists but could not be read, or did not fit its format, so that the
// first write over it (AtomicFile) keeps its old bytes beside it as "NAME.unreadable" first.
// Nothing the person had is lost because the program could not make sense of it.
void noteUnreadable(const QString& path);
bool isNotedUnreadable(const QString& path);
// Every note of this run forgotten (files noted unreadable, files read, files kept aside and told of
// for shortened texts), as when the program starts: a test harness runs many inputs in one folder.
void forgetNotes();

// Remembers who a data file was when the program read it (nothing: there was none where it
// looked), and the digest of the bytes read, once they all were. When a write (AtomicFile) comes to
// replace a remembered file that has become another since (replaced, edited or copied in by another
// program), that one is first kept beside it as "NAME.changed" (keepAside) and the person is told,
// so that neither version is lost (unless what is written is not whole: AtomicFile::setNotWhole);
// the file the write puts in place is remembered in turn. A file whose metadata changed but whose
// bytes are those read (touched, or the same bytes written back) has not changed; without a digest,
// other metadata count as a change. Files never remembered are written over as they are.
void noteRead(const QString& path, const std::optional<FileIdentity>& identity,
              std::optional<quint64> digest = std::nullopt);
// Remembers the file as it is now (or that there is none), unless it is remembered already: what
// the program found in its place when it started, for a file it did not read.
void noteAsFound(const QString& path);
// Whether a file remembered as read (noteRead) has become another since, as a write over it would
// find (its bytes compared where its metadata differ); false for a file never remembered, and for
// one that is gone.
bool changedSinceRead(const QString& path);
inline const QString kChangedSuffix = QStringLiteral(".changed");

// Keeps a copy of the file beside it, named the file's name and the suffix (".unreadable"), or
// that name and "-2", "-3" and so on when earlier copies are there (the file's name shortened
// where the folder allows no longer name): a copy kept once is never replaced. A file that cannot
// be read (or held in memory) is kept under the new name as well, or moved there on a disk that
// allows a file no second name. Returns the copy's path; empty when there is no file.
// NilObjectError when it can be neither copied nor moved.
QString keepAside(const QString& path, const QString& suffix);

// A file written through a temporary file beside it, which commit() renames into place before it
// syncs the folder: a write that fails or is cut short leaves the old file whole, and a saved file
// survives a power loss just after the save. Without commit() the temporary file is thrown away.
// The temporary file has no name until the rename where the file system allows; where it must
// have one ("NAME.saving-", four random letters and four that check the rest, the name shortened
// as the folder's longest name requires), one left by a save that was killed is removed at the next save
// of the file, and at the program's start (removeStaleTemporaries). A save holds its temporary
// file (flock) until it has taken the file's place, so that no removal takes it for a stale one.
// A symbolic link is followed, so it stays a link. A file noted unreadable is kept aside before
// anything else is done; a file changed since it was read (noteRead), just before the new one takes
// its place. The new file takes the permissions of the regular file it replaces. Every failure
// raises WriteError. A folder whose sync fails after the rename holds the new file: the save is
// made, and the person is told that the disk could not confirm it is kept (unconfirmedWrite).
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, qsizetype size);
    void commit();
    // Whether the file replaced could not be read and was kept aside first: it lent no texts.
    bool keptUnreadable() const { return m_keptUnreadable; }
    // What is saved, in the person's words ("The rota"), for a message of the save; empty: a file.
    void setSubject(const QString& subject) { m_subject = subject; }
    // What is written lacks some of what was read (parts that could not be read back as they
    // were): a file changed outside is kept aside all the same, but the message no longer says that
    // neither version is lost.
    void setNotWhole() { m_whole = false; }

private:
    [[noreturn]] void fail(const char* what) const;
    void replace();
    int openNamedTemporary();
    QByteArray newTemporaryName() const;
    void nameTemporary();
    int syncFolder() const;
    QByteArray m_path;      // the file replaced
    QByteArray m_folder;    // its folder
    QByteArray m_stem;      // of its temporary files' names
    QByteArray m_temporary; // the temporary file's name, once it has one
    QString m_noted;        // the file replaced as noteRead knows it
    QString m_subject;
    ContentDigest m_digest; // of the bytes written
    int m_fd = -1;
    bool m_keptUnreadable = false;
    bool m_committed = false;
    bool m_whole = true;
};

// Removes from the folder what saves that were killed left there: regular files named as a save
// names its temporary file, which no save holds. Links, folders, pipes and files of any other name,
// however alike, stay as they are.
void removeStaleTemporaries(const QString& folder);

// Puts a save in place (`commit`) that had to shorten texts to fit its layout, each named in
// plain words ("the note of 12 March"): texts read from an older file (Mac Roman grows as UTF-8)
// may be longer than a text of a binary file holds. Unless `keepOld` is false, the file replaced
// is first kept beside it as "NAME.unshortened" (keepAside), and so is `readFrom`, the other file
// the texts were read from (the older format's file of a set), each once in a run; after the save
// the person is told once which texts were shortened. Without shortened texts it only commits.
inline const QString kShortenedSuffix = QStringLiteral(".unshortened");
void commitShortening(const QString& path, const QStringList& shortened, bool keepOld,
                      const std::function<void()>& commit, const QString& readFrom = {});

// A text as such a message names it: in quotes, its first characters, on one line.
QString quoted(const QString& text);

// Writes through AtomicFile at once, with the texts the bytes shortened (commitShortening). A
// failure is told as a save of `subject` ("The rota"), when one is given (WriteError::subject).
void writeAtomically(const QString& path, const QByteArray& bytes, const QStringList& shortened = {},
                     const QString& subject = {});

// Puts `bytes` where `path` names: a regular file, or none, is replaced whole (writeAtomically, a
// save of `subject`); anything else (a device, a pipe) is written in place and never replaced, and
// a pipe without a reader fails at once. 0 when every byte was written, else why not (an errno
// value, reasonOf).
int writeFileOrDevice(const QString& path, const QByteArray& bytes, const QString& subject = {});

// The path ending in the extension (".lst"): added when the name does not end in it already,
// letter case ignored.
QString withExtension(const QString& path, const QString& extension);

// The name a save dialog settles on when its files carry an extension: each name the person
// chooses gets the extension when it lacks it, and a file of that final name is replaced only when
// the person agrees; otherwise the dialog is shown again with that name. `choose` shows the dialog
// (with the name last refused, empty at first) and returns the name chosen, or an empty text when
// cancelled. Empty when the person cancels.
QString finalSaveName(const std::function<QString(const QString& refused)>& choose, const QString& extension,
                      const std::function<bool(const QString& path)>& replaceAllowed);

// A file name made from data that cannot leave its folder: "/" and NUL become "-"; returns an
// empty text when the name is empty, "." or "..".
QString safeChildName(const QString& name);

// A dropped file is read only when it is a regular file of at most 1 MiB (kMaxDropBytes).
bool isReadableDrop(const QString& path);

// The drops themselves are the GUI part's (platformgui/Drops.h).
inline constexpr qint64 kMaxDropBytes = 1024 * 1024;
// Meeting lists, rotas and help files: far more than any of them holds, far less than memory.
inline constexpr qint64 kMaxOpenedBytes = 16 * 1024 * 1024;

} // namespace files

} // namespace platform
