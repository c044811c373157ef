#include "platform/LeasedFile.h"

#include "platform/BulkMemory.h"
#include "platform/Seams.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

// Keeps in memory every leased file whose lease the system broke.
void keepBrokenLeases();

namespace {

// A broken lease is told by a signal, whose handler may only write to a pipe; a thread of its own
// wakes there and keeps the bytes of every leased file whose lease is broken in memory at once,
// whatever the windows are doing meanwhile, so that the program that asked to write waits no
// longer than the reading takes. The signal is a real-time one, which the system queues once for
// each broken lease, where SIGIO would stand for all that came while one was pending (two leases
// broken together, or while the program was stopped); should that queue be full, the system sends
// SIGIO instead, which is heard too. Each notice has every leased file looked at, so no lease
// broken goes unheard whichever notice told it.
int brokenSignal()
{
    static const int signal = SIGRTMIN + 3;
    return signal;
}
int g_notices[2] = {-1, -1};

std::mutex& leasedMutex()
{
    static auto* const mutex = new std::mutex;
    return *mutex;
}

std::vector<std::weak_ptr<LeasedFile>>& leased()
{
    static auto* const files = new std::vector<std::weak_ptr<LeasedFile>>;
    return *files;
}

void onNotice(int)
{
    const int saved = errno;
    const char notice = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_notices[1], &notice, 1); // a full pipe has one already
    errno = saved;
}

void listen()
{
    for (;;) {
        char notices[64];
        const ssize_t n = ::read(g_notices[0], notices, sizeof notices);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        keepBrokenLeases();
    }
}

// Whether broken leases are heard: the pipe, the handlers and the thread, made once.
bool listening()
{
    static const bool ready = [] {
        if (::pipe2(g_notices, O_CLOEXEC) != 0 || ::fcntl(g_notices[1], F_SETFL, O_NONBLOCK) != 0)
            return false;
        struct sigaction action = {};
        action.sa_handler = onNotice;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (::sigaction(brokenSignal(), &action, nullptr) != 0 || ::sigaction(SIGIO, &action, nullptr) != 0)
            return false;
        try {
            std::thread(listen).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }();
    return ready;
}

// Up to `length` bytes from `offset` into `to`, `got` of them read.
LeasedFile::Read readWhole(int fd, char* to, qint64 length, qint64 offset, qint64& got, int& error)
{
    FileSystemCalls& fs = fileSystemCalls();
    for (got = 0; got < length;) {
        const ssize_t n = fs.pread(fd, to + got, size_t(length - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return LeasedFile::Read::Failed;
        }
        if (n == 0)
            return LeasedFile::Read::CutShort;
        got += n;
    }
    return LeasedFile::Read::Whole;
}

} // namespace

void keepBrokenLeases()
{
    std::vector<std::shared_ptr<LeasedFile>> files;
    {
        const std::lock_guard lock(leasedMutex());
        for (const std::weak_ptr<LeasedFile>& l : leased())
            if (std::shared_ptr<LeasedFile> file = l.lock())
                files.push_back(std::move(file));
    }
    for (const std::shared_ptr<LeasedFile>& file : files)
        file->keepIfBroken();
}

std::shared_ptr<LeasedFile> LeasedFile::take(int fd, const files::FileIdentity& identity)
{
    // Only where every writer goes through this machine's kernel, which alone makes them wait.
    if (files::diskKindOf(fd) != files::DiskKind::Local || !listening())
        return nullptr;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return nullptr;
    struct stat st = {};
    // Taken first, then the file looked at: a write before the lease shows in who it is now. The
    // kernel tells a broken lease to the process that took it (since Linux 4.19); before, to the
    // thread that took it, which here ends long before the lease does (the song file is read on
    // threads of their own): F_SETOWN names the process, which those kernels read as its first
    // thread, there as long as the program is.
    if (::fcntl(own, F_SETSIG, brokenSignal()) != 0 || fileSystemCalls().setLease(own, F_RDLCK) != 0 ||
        ::fcntl(own, F_SETOWN, ::getpid()) != 0 || ::fstat(own, &st) != 0 ||
        files::identityOf(st) != identity) {
        ::close(own);
        return nullptr;
    }
    std::shared_ptr<LeasedFile> file(new LeasedFile(own, identity.size));
    {
        const std::lock_guard lock(leasedMutex());
        auto& all = leased();
        std::erase_if(all, [](const std::weak_ptr<LeasedFile>& l) { return l.expired(); });
        all.push_back(file);
    }
    // A lease broken before the file was among those looked at had its notice while it was not.
    file->keepIfBroken();
    return file;
}

namespace {
// The lease given back, though the descriptor it was taken on is shared with another (the reader's,
// which may stay open a while longer), and the descriptor closed.
void giveBack(int fd)
{
    fileSystemCalls().setLease(fd, F_UNLCK);
    ::close(fd);
}
} // namespace

LeasedFile::~LeasedFile()
{
    if (m_fd >= 0)
        giveBack(m_fd);
    if (m_memory)
        fileMemory().give(m_memory, size_t(std::max<qint64>(m_size, 1)));
}

LeasedFile::Read LeasedFile::readAt(char* to, qint64 length, qint64 offset) const
{
    if (length < 0 || offset < 0 || offset > m_size || length > m_size - offset)
        return Read::CutShort; // beyond the file as it was leased
    const std::lock_guard lock(m_mutex);
    if (m_fd >= 0) {
        qint64 got = 0;
        return readWhole(m_fd, to, length, offset, got, m_error);
    }
    if (offset + length > m_kept)
        return m_short;
    std::memcpy(to, m_memory + offset, size_t(length));
    return Read::Whole;
}

int LeasedFile::error() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void LeasedFile::keepInMemory()
{
    std::function<void()> kept;
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd < 0 || m_letGo)
            return;
        const auto bytes = size_t(std::max<qint64>(m_size, 1));
        try {
            m_memory = static_cast<char*>(fileMemory().take(bytes));
            m_short = readWhole(m_fd, m_memory, m_size, 0, m_kept, m_error);
            giveBack(m_fd); // the program that asked goes on
            m_fd = -1;
        } catch (const std::bad_alloc&) {
            // The program that asked goes on all the same; what is read from here on is what the
            // file holds then, which its reader proves as it proves every read.
            fileSystemCalls().setLease(m_fd, F_UNLCK);
            m_letGo = true;
        }
        kept = std::exchange(m_whenKept, nullptr);
    }
    if (kept)
        kept();
}

bool LeasedFile::inMemory() const
{
    const std::lock_guard lock(m_mutex);
    return m_memory != nullptr;
}

bool LeasedFile::letGo() const
{
    const std::lock_guard lock(m_mutex);
    return m_letGo;
}

void LeasedFile::whenKept(std::function<void()> kept)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd >= 0 && !m_letGo) {
            m_whenKept = std::move(kept);
            return;
        }
    }
    kept();
}

void LeasedFile::keepIfBroken()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_fd < 0 || m_letGo || ::fcntl(m_fd, F_GETLEASE) == F_RDLCK)
            return;
    }
    keepInMemory();
}

} // namespace platform
