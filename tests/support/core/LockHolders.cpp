#include "LockHolders.h"

#include <QFile>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool lockedByAnyone(const QString& path)
{
    // A shared lock is refused while anyone holds the exclusive one; it needs no writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

ChildHolding::ChildHolding(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    const bool folder = ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    int told[2]; // the child says whether it holds the lock
    int stay[2]; // the child holds on until this pipe is closed
    if (::pipe2(told, O_CLOEXEC) != 0)
        return;
    if (::pipe2(stay, O_CLOEXEC) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child of a process with threads: system calls alone until it ends.
        ::close(told[0]);
        ::close(stay[1]);
        const int fd = ::open(name.constData(), (folder ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        (void)!::write(told[1], &held, 1);
        // Never longer than a test may take: a start that waits for this lock ends the wait with
        // the child, and fails its test, instead of hanging the run.
        pollfd until{stay[0], POLLIN, 0};
        for (int left = kLongestHoldMs; left > 0;) {
            timespec before;
            ::clock_gettime(CLOCK_MONOTONIC, &before);
            const int r = ::poll(&until, 1, left);
            if (r != 0 && !(r < 0 && errno == EINTR))
                break; // the pipe closed (or failed)
            timespec after;
            ::clock_gettime(CLOCK_MONOTONIC, &after);
            left -= int((after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000);
        }
        ::_exit(0);
    }
    ::close(told[1]);
    ::close(stay[0]);
    m_stay = stay[1];
    char held = 0;
    ssize_t n;
    while ((n = ::read(told[0], &held, 1)) < 0 && errno == EINTR) {
    }
    m_holds = m_pid > 0 && n == 1 && held == 1;
    ::close(told[0]);
}

ChildHolding::~ChildHolding()
{
    end();
}

void ChildHolding::end()
{
    if (m_stay >= 0)
        ::close(m_stay);
    m_stay = -1;
    if (m_pid > 0)
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    m_pid = -1;
    m_holds = false;
}
