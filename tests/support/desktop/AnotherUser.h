#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// Processes of another user (nobody) at a local socket's name in the abstract namespace, where any
// user may listen or connect: what the program must not take for itself.
namespace anotheruser {

constexpr uid_t kUser = 65534;
bool possible(); // only root can become another user

// Another user's process that listens at the name and answers every connection at once with
// `reply`, for as long as this lives.
class Listener
{
public:
    Listener(const QString& name, char reply);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool listens() const { return m_listens; }

private:
    pid_t m_pid = -1;
    bool m_listens = false;
};

// What the listener at the name answers `request` sent by `user` (this one, or another): its first
// byte, or nothing when it closed the connection or did not answer in a few seconds.
std::optional<char> ask(uid_t user, const QString& name, const QByteArray& request);

} // namespace anotheruser
