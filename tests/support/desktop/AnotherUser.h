#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// Processes of another user (nobody) at a local socket: a socket file's path, or a name in the
// abstract namespace (any name that does not begin with "/"), where any user may listen or connect.
namespace anotheruser {

constexpr uid_t kUser = 65534;
bool possible(); // only root can become another user

// Another user's process that listens at the name and answers every connection at once with
// `reply`, for as long as this lives; listens() says whether it could. Its socket file goes with it.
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
    QByteArray m_file; // the socket file it made
};

// What the listener at the name answers `request` sent by `user` (this one, or another): the last
// byte it sends before it closes the connection (a copy of the program first says it heard), or
// nothing when it sent none, or did not close within the time a start waits for an answer.
std::optional<char> ask(uid_t user, const QString& name, const QByteArray& request);

} // namespace anotheruser
