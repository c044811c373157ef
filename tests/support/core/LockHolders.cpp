#include "LockHolders.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char* nameOf(platform::AppFolder::Lock lock)
{
    using Lock = platform::AppFolder::Lock;
    switch (lock) {
    case Lock::Held:
        return "Held";
    case Lock::Taken:
        return "Taken";
    case Lock::Unusable:
        return "Unusable";
    case Lock::Unlockable:
        return "Unlockable";
    case Lock::NotMade:
        return "NotMade";
    case Lock::NotRemovable:
        return "NotRemovable";
    case Lock::FolderInTheWay:
        return "FolderInTheWay";
    case Lock::Unknowable:
        return "Unknowable";
    case Lock::Busy:
        return "Busy";
    case Lock::InTheWay:
        return "InTheWay";
    }
    return "?";
}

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

uid_t StartsTogether::userOf(int start)
{
    return ::geteuid() == 0 ? kFirstUser - uid_t(start) : ::geteuid();
}

namespace {
bool readWhole(int fd, void* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Waits for what the starts answer, never longer than a test may take.
bool readAnswer(int fd, StartsTogether::Answer& answer)
{
    pollfd ready{fd, POLLIN, 0};
    int r;
    while ((r = ::poll(&ready, 1, 60000)) < 0 && errno == EINTR) {
    }
    return r > 0 && readWhole(fd, &answer, sizeof answer);
}
} // namespace

StartsTogether::StartsTogether(int starts)
{
    int go[2];      // closed by the test: all starts go at once
    int answers[2]; // each start's answer
    int stay[2];    // the starts hold on until this pipe is closed
    if (::pipe2(go, O_CLOEXEC) != 0)
        return;
    if (::pipe2(answers, O_CLOEXEC) != 0 || ::pipe2(stay, O_CLOEXEC) != 0) {
        ::close(go[0]);
        ::close(go[1]);
        return;
    }
    for (int i = 0; i < starts; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A child of a test program that runs no other thread: it may run the program's code.
            ::close(go[1]);
            ::close(answers[0]);
            ::close(stay[1]);
            Answer answer;
            answer.pid = ::getpid();
            const uid_t user = userOf(i);
            const bool asUser =
                ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
                                     ::setresuid(user, user, user) == 0);
            char nothing;
            while (::read(go[0], &nothing, 1) < 0 && errno == EINTR) {
            }
            if (asUser) {
                answer.lock = platform::AppFolder::lock();
                answer.error = platform::AppFolder::lockError();
            } else {
                answer.lock = platform::AppFolder::Lock::Unknowable;
                answer.error = errno;
            }
            (void)!::write(answers[1], &answer, sizeof answer);
            while (::read(stay[0], &nothing, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        if (pid > 0)
            m_pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(answers[1]);
    ::close(stay[0]);
    m_stay = stay[1];
    ::close(go[1]); // they go
    for (size_t i = 0; i < m_pids.size(); ++i) {
        Answer answer;
        if (!readAnswer(answers[0], answer))
            break;
        m_answers.push_back(answer);
    }
    ::close(answers[0]);
}

StartsTogether::~StartsTogether()
{
    if (m_stay >= 0)
        ::close(m_stay);
    for (const pid_t pid : m_pids) {
        ::kill(pid, SIGKILL); // one that never answered
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}
