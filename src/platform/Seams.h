#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <sys/types.h>

struct statfs;

namespace platform {

// The places where the program meets the person or the machine. Each has a real implementation
// and a test one (TestSeams.h), so that no test opens a modal window or blocks. These are the ones
// the data files need; dialogs, printing, keys and the web are the GUI part's (platformgui/Seams.h).

class Messages
{
public:
    virtual ~Messages() = default;
    virtual void show(const QString& text) = 0; // a modal message box
    virtual void beep() = 0;
    // A modal message box with a stop icon and the buttons OK and Cancel; true on OK.
    virtual bool stopOkCancel(const QString& text) = 0;
};

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual int inRange(int low, int high) = 0; // uniform, both ends included
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() = 0;
    // Milliseconds on a clock that only goes forward (no change of the date or time moves it).
    virtual qint64 msecsNow() = 0;
};

// The file-system calls behind every save, the folder's lock and the song file kept open, each
// returning what the system call of its name returns (errno set on a failure). These are the real
// ones; a test puts in one that fails where a full disk, a read-only folder or a failing device
// would, or locks as a network disk does.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    // Gives a file opened without a name (O_TMPFILE) the name `path`.
    virtual int link(int fd, const char* path);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int flock(int fd, int operation);
    virtual int fstatfs(int fd, struct statfs* out); // which kind of disk a file is on
    // fcntl(F_SETLEASE): a network disk grants none.
    virtual int setLease(int fd, int type);
    // The reads of a leased file, kept open to be read from later: a test makes one fail, or give
    // other bytes, as a failing disk or one written from elsewhere would.
    virtual ssize_t pread(int fd, void* to, size_t size, off_t offset);
    // Whether this process may reach `path` as `mode` asks (W_OK: write in it), by its effective
    // user, as faccessat(AT_EACCESS) tells.
    virtual int access(const char* path, int mode);
};

// The seams in use. Each starts as the real one; install() puts another in place (nullptr puts
// the real one back).
Messages& messages();
RandomSource& randomSource();
Clock& systemClock();
FileSystemCalls& fileSystemCalls();

void install(std::unique_ptr<Messages> seam);
void install(std::unique_ptr<RandomSource> seam);
void install(std::unique_ptr<Clock> seam);
void install(std::unique_ptr<FileSystemCalls> seam);

// The real messages are message boxes, which only the GUI part can show: it makes them the real
// ones at start-up (useMessageBoxes). Until then, and in a program without the GUI, a message goes
// to the error output, a beep is silent and a stop box is cancelled, so that nothing waits for a
// person who is not there.
// Returns the maker it replaces.
using MessagesMaker = std::unique_ptr<Messages> (*)();
MessagesMaker setRealMessages(MessagesMaker make);

} // namespace platform
