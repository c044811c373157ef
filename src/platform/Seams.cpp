/*
 * Provides the real seams, each kept in a slot that lasts for the whole process and makes the real
 * one on first use unless install() put another there. Messages have a slot of their own, so a
 * maker given by setRealMessages can replace the error-output fallback while a seam put in by
 * install() stays. FileSystemCalls is both the interface and the real implementation: each call
 * goes to the system call of its name.
 */
#include "platform/Seams.h"

#include "platform/SeamSlot.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

class ErrorOutputMessages : public Messages
{
public:
    void show(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void beep() override {}
    bool stopOkCancel(const QString& text) override
    {
        show(text);
        return false;
    }
};

class RealRandom : public RandomSource
{
public:
    int inRange(int low, int high) override
    {
        // The upper end becomes 64-bit before 1 is added, because bounded excludes it. So
        // inRange(1, 6) asks bounded(1, 7), and high equal to INT_MAX does not overflow.
        if (high < low)
            std::swap(low, high);
        return int(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
    }
};

class RealClock : public Clock
{
public:
    QDate today() override { return QDate::currentDate(); }
    qint64 msecsNow() override { return m_running.elapsed(); }

private:
    // The timer starts when the real clock is made, so msecsNow counts from its first use, not
    // from a fixed epoch.
    QElapsedTimer m_running = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

} // namespace

int FileSystemCalls::open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

ssize_t FileSystemCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int FileSystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileSystemCalls::close(int fd)
{
    return ::close(fd);
}

int FileSystemCalls::link(int fd, const char* path)
{
    // Through /proc, as an unprivileged process may; linking the descriptor itself needs a
    // privilege, but works where /proc is not mounted.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // A name already taken ends here with errno EEXIST; only other failures try linking the
    // descriptor itself.
    if (errno == EEXIST)
        return -1;
    return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}

int FileSystemCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int FileSystemCalls::unlink(const char* path)
{
    return ::unlink(path);
}

int FileSystemCalls::flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int FileSystemCalls::fstatfs(int fd, struct statfs* out)
{
    return ::fstatfs(fd, out);
}

int FileSystemCalls::setLease(int fd, int type)
{
    return ::fcntl(fd, F_SETLEASE, type);
}

ssize_t FileSystemCalls::pread(int fd, void* to, size_t size, off_t offset)
{
    return ::pread(fd, to, size, offset);
}

int FileSystemCalls::access(const char* path, int mode)
{
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

namespace {

struct MessagesSlot
{
    std::unique_ptr<Messages> seam;
    // Whether the current seam came from install(); setRealMessages must not discard such a seam.
    bool installed = false;
    MessagesMaker makeReal = nullptr;
    Messages& get()
    {
        if (!seam)
            seam = makeReal ? makeReal() : std::make_unique<ErrorOutputMessages>();
        return *seam;
    }
};

// Never destroyed, as seamSlot()'s.
MessagesSlot& messagesSlot()
{
    static auto* const slot = new MessagesSlot;
    return *slot;
}

} // namespace

Messages& messages()
{
    return messagesSlot().get();
}
RandomSource& randomSource()
{
    return seamSlot<RandomSource, RealRandom>().get();
}
Clock& systemClock()
{
    return seamSlot<Clock, RealClock>().get();
}
FileSystemCalls& fileSystemCalls()
{
    return seamSlot<FileSystemCalls, FileSystemCalls>().get();
}

void install(std::unique_ptr<Messages> seam)
{
    // install(nullptr) clears the mark, so the next messages() call makes the real one again.
    messagesSlot().installed = seam != nullptr;
    messagesSlot().seam = std::move(seam);
}
void install(std::unique_ptr<RandomSource> seam)
{
    seamSlot<RandomSource, RealRandom>().seam = std::move(seam);
}
void install(std::unique_ptr<Clock> seam)
{
    seamSlot<Clock, RealClock>().seam = std::move(seam);
}
void install(std::unique_ptr<FileSystemCalls> seam)
{
    seamSlot<FileSystemCalls, FileSystemCalls>().seam = std::move(seam);
}

MessagesMaker setRealMessages(MessagesMaker make)
{
    // A stand-in made before gives way to the real one; a seam put in place stays.
    if (!messagesSlot().installed)
        messagesSlot().seam.reset();
    // The new maker takes effect at the next messages() call, since get() only makes a seam when
    // the slot is empty.
    return std::exchange(messagesSlot().makeReal, make);
}

} // namespace platform
