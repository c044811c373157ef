#include "AnotherUser.h"

#include <QFile>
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
// The name as a socket address; its size.
socklen_t addressOf(const QString& name, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(name);
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, encoded.constData(), size_t(encoded.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(encoded.size()));
}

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
}

Listener::~Listener()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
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
            if (::poll(&reply, 1, 5000) == 1 && ::read(s, &answer[1], 1) == 1)
                answer[0] = 1;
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
