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

namespace {

// A broken lease is told by a signal, whose handler may only write the file's descriptor into a
// pipe; a thread of its own reads it there and keeps that file's bytes in memory at once, whatever
// the windows are doing meanwhile, so that the program that asked to write waits no longer than
// the reading takes.
constexpr int kBrokenSignal = SIGIO;
int g_broken[2] = {-1, -1};

struct Leased
{
    int fd;
    std::weak_ptr<LeasedFile> file;
};

std::mutex& leasedMutex()
{
    static auto* const mutex = new std::mutex;
    return *mutex;
}

std::vector<Leased>& leased()
{
    static auto* const files = new std::vector<Leased>;
    return *files;
}

void onBroken(int, siginfo_t* info, void*)
{
    const int saved = errno;
    const int fd = info->si_fd;
    [[maybe_unused]] const ssize_t n = ::write(g_broken[1], &fd, sizeof fd);
    errno = saved;
}

void keepBroken()
{
    for (;;) {
        int fd = -1;
        const ssize_t n = ::read(g_broken[0], &fd, sizeof fd);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != sizeof fd)
            return;
        std::vector<std::shared_ptr<LeasedFile>> files;
        {
            const std::lock_guard lock(leasedMutex());
            for (const Leased& l : leased())
                if (l.fd == fd)
                    if (std::shared_ptr<LeasedFile> file = l.file.lock())
                        files.push_back(std::move(file));
        }
        for (const std::shared_ptr<LeasedFile>& file : files)
            file->keepInMemory();
    }
}

// Whether broken leases are heard: the pipe, the handler and the thread, made once.
bool listening()
{
    static const bool ready = [] {
        if (::pipe2(g_broken, O_CLOEXEC) != 0)
            return false;
        struct sigaction action = {};
        action.sa_sigaction = onBroken;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (::sigaction(kBrokenSignal, &action, nullptr) != 0)
            return false;
        try {
            std::thread(keepBroken).detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }();
    return ready;
}

bool readWhole(int fd, char* to, qint64 length, qint64 offset)
{
    for (qint64 got = 0; got < length;) {
        const ssize_t n = ::pread(fd, to + got, size_t(length - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

} // namespace

std::shared_ptr<LeasedFile> LeasedFile::take(int fd, const files::FileIdentity& identity)
{
    if (!listening())
        return nullptr;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return nullptr;
    struct stat st = {};
    // Taken first, then the file looked at: a write before the lease shows in who it is now. The
    // lease is told to the thread that takes it, which may end long before the lease does (the
    // song file is read on threads of their own): it is told to the whole program instead.
    if (::fcntl(own, F_SETSIG, kBrokenSignal) != 0 || fileSystemCalls().setLease(own, F_RDLCK) != 0 ||
        ::fcntl(own, F_SETOWN, ::getpid()) != 0 || ::fstat(own, &st) != 0 ||
        files::identityOf(st) != identity) {
        ::close(own);
        return nullptr;
    }
    std::shared_ptr<LeasedFile> file(new LeasedFile(own, identity.size));
    const std::lock_guard lock(leasedMutex());
    auto& all = leased();
    std::erase_if(all, [](const Leased& l) { return l.file.expired(); });
    all.push_back({own, file});
    return file;
}

LeasedFile::~LeasedFile()
{
    if (m_fd >= 0)
        ::close(m_fd); // gives the lease back
    if (m_memory)
        fileMemory().give(m_memory, size_t(std::max<qint64>(m_size, 1)));
}

bool LeasedFile::readAt(char* to, qint64 length, qint64 offset) const
{
    if (length < 0 || offset < 0 || offset > m_size || length > m_size - offset)
        return false;
    const std::lock_guard lock(m_mutex);
    if (m_memory) {
        std::memcpy(to, m_memory + offset, size_t(length));
        return true;
    }
    return m_fd >= 0 && readWhole(m_fd, to, length, offset);
}

void LeasedFile::keepInMemory()
{
    const std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return;
    const auto bytes = size_t(std::max<qint64>(m_size, 1));
    try {
        m_memory = static_cast<char*>(fileMemory().take(bytes));
        if (!readWhole(m_fd, m_memory, m_size, 0)) {
            fileMemory().give(m_memory, bytes);
            m_memory = nullptr;
        }
    } catch (const std::bad_alloc&) {
        m_memory = nullptr;
    }
    ::close(m_fd); // the lease given back: the program that asked goes on
    m_fd = -1;
}

bool LeasedFile::inMemory() const
{
    const std::lock_guard lock(m_mutex);
    return m_memory != nullptr;
}

} // namespace platform
