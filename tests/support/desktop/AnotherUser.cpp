#include "AnotherUser.h"

#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anotheruser {

namespace {
// The name as a socket address (a name in the abstract namespace begins with a NUL); its size.
socklen_t addressOf(const QString& name, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(name);
    const size_t at = name.startsWith(QLatin1Char('/')) ? 0 : 1;
    address = {};
    address.sun_family = AF_UNIX;
    const size_t size = std::min(size_t(encoded.size()), sizeof address.sun_path - 1 - at);
    std::memcpy(address.sun_path + at, encoded.constData(), size);
    return socklen_t(offsetof(sockaddr_un, sun_path) + at + size);
}

// How long a start of the program waits for an answer, and a little more.
constexpr int kAnswerWaitMs = 35000;

bool become(uid_t user)
{
    return ::setgid(user) == 0 && ::setuid(user) == 0;
}
} // namespace

bool possible()
{
    return ::getuid() == 0;
}

Listener::Listener(const QString& name, char reply)
{
    if (name.startsWith(QLatin1Char('/')))
        m_file = QFile::encodeName(name);
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child of a process with threads: system calls alone, until it is killed.
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const char ready = become(kUser) && s >= 0 &&
                                   ::bind(s, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                                   ::listen(s, 8) == 0
                               ? 1
                               : 0;
        (void)!::write(told[1], &ready, 1);
        for (int n = 0; ready && n < 100; ++n) {
            const int c = ::accept(s, nullptr, nullptr);
            if (c >= 0) {
                (void)!::write(c, &reply, 1);
                ::close(c);
            }
        }
        ::_exit(0);
    }
    ::close(told[1]);
    char ready = 0;
    m_listens = m_pid > 0 && ::read(told[0], &ready, 1) == 1 && ready == 1;
    ::close(told[0]);
    if (!m_listens)
        m_file.clear(); // whatever is there is not its own
}

Listener::~Listener()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_file.isEmpty())
        ::unlink(m_file.constData());
}

std::optional<char> ask(uid_t user, const QString& name, const QByteArray& request)
{
    sockaddr_un address;
    const socklen_t size = addressOf(name, address);
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child of a process with threads: system calls alone.
        char answer[2] = {0, 0}; // whether there was one, and what
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (become(user) && s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
            ::write(s, request.constData(), size_t(request.size())) == request.size()) {
            pollfd reply{s, POLLIN, 0};
            char byte = 0;
            bool closed = false;
            while (!closed && ::poll(&reply, 1, kAnswerWaitMs) == 1) {
                closed = ::read(s, &byte, 1) != 1;
                if (!closed) {
                    answer[0] = 1;
                    answer[1] = byte;
                }
            }
            if (!closed)
                answer[0] = 0; // it never finished answering
        }
        (void)!::write(told[1], answer, 2);
        ::_exit(0);
    }
    ::close(told[1]);
    char answer[2] = {0, 0};
    const bool read = pid > 0 && ::read(told[0], answer, 2) == 2;
    ::close(told[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return read && answer[0] ? std::optional<char>(answer[1]) : std::nullopt;
}

} // namespace anotheruser
