#include "app/OneCopy.h"

#include "app/goodbye.h"
#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platformgui/Seams.h"
#include "shell/TopHooks.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace app::onecopy {

namespace {

// The whole request: what it is, and which folder it is for (its device and inode), so that only a
// copy on that very folder answers it.
constexpr qsizetype kRequestSize = 24;
QByteArray requestFor(const platform::files::FileIdentity& folder)
{
    QByteArray request("Selvane?", 8);
    for (const quint64 number : {folder.device, folder.inode}) {
        char bytes[8];
        qToBigEndian(number, bytes);
        request.append(bytes, 8);
    }
    return request;
}

std::optional<platform::files::FileIdentity> theFolder()
{
    return platform::files::identityOf(platform::AppFolder::path());
}

// The replies, one byte each: that the request was heard (the copy may be starting still), then
// the answer.
constexpr char kHeard = 'W';
constexpr char kBroughtForward = 'F';
constexpr char kEnding = 'E';

QByteArray nameFor(const platform::files::FileIdentity& folder)
{
    // A copy on another display (a second session of the same user) is not one the person sees:
    // the start there says the folder is in use instead of bringing forward a window out of sight.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(requestFor(folder));
    hash.addData(QByteArray::number(::getuid()) + '\n');
    hash.addData(QGuiApplication::platformName().toUtf8() + '\n' + qgetenv("DISPLAY") + '\n' +
                 qgetenv("WAYLAND_DISPLAY"));
    return "selvane-" + hash.result().toHex().left(32);
}

// Whether the other end of the connection is a process of this user. The folder keeps everyone
// else from the name; this keeps them out should it not (root may put anything anywhere).
bool ofThisUser(int socket)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

// A folder where a copy may listen: only this user may open it, so no one else can make a socket
// there, nor take one away.
struct Place
{
    QByteArray folder;
    bool ours = false; // the program's own, made when missing; else $XDG_RUNTIME_DIR
};

QList<Place> places()
{
    QList<Place> found;
    // A relative one is to be ignored, as the desktop's rules say.
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); runtime.startsWith('/'))
        found.append({runtime, false});
    found.append({QFile::encodeName(QDir::tempPath()) + "/selvane-" + QByteArray::number(::getuid()), true});
    return found;
}

// Why the folder is no place to listen, in plain words ("it belongs to another user"), looked at
// without following a link; empty when it is one. A folder of the program's own is made first
// where there is none.
QString unfit(const Place& place)
{
    bool made = false;
    if (place.ours) {
        made = ::mkdir(place.folder.constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            return platform::files::reasonOf(errno);
    }
    struct stat item = {};
    if (::lstat(place.folder.constData(), &item) != 0)
        return errno == ENOENT ? QStringLiteral("it is not there") : platform::files::reasonOf(errno);
    if (S_ISLNK(item.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(item.st_mode))
        return QStringLiteral("it is not a folder");
    const int fd = ::open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return platform::files::reasonOf(errno);
    struct stat st = {};
    // Made now, it is this user's alone whatever the umask.
    const bool looked = (!made || ::fchmod(fd, 0700) == 0) && ::fstat(fd, &st) == 0;
    const int error = errno;
    ::close(fd);
    if (!looked)
        return platform::files::reasonOf(error);
    if (st.st_dev != item.st_dev || st.st_ino != item.st_ino)
        return QStringLiteral("it was changed while it was looked at");
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("other users may open it");
    if ((st.st_mode & 0700) != 0700)
        return QStringLiteral("you may not write in it");
    return {};
}

// A socket's path must fit its address, ending NUL included; so must the name it listens at first
// (the path, a process id and a count).
constexpr qsizetype kTemporaryRoom = 24;
bool fits(const QByteArray& path)
{
    return size_t(path.size() + kTemporaryRoom) < sizeof(sockaddr_un::sun_path);
}

sockaddr_un addressOf(const QByteArray& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Whether no one but this user could have put a socket in the folder (looked at, never made).
bool isPrivate(const QByteArray& folder)
{
    struct stat st;
    return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0777) == 0700;
}

// How many later starts are heard at once; more wait in the queue the system keeps.
constexpr size_t kMostAsking = 64;

// Answers later starts on a thread of its own: it hears each request at once, whatever the main
// thread is doing (reading a large library, a start slowed down by a busy machine), and says so;
// the main thread brings the window forward once its events run, and the answer goes to every start
// that asked meanwhile.
class Listener
{
public:
    Listener(int socket, QByteArray path, const struct stat& file, QByteArray request)
        : m_socket(socket), m_path(std::move(path)), m_file(file), m_request(std::move(request)),
          m_stop(::eventfd(0, EFD_CLOEXEC))
    {
        if (m_stop < 0 || ::pipe2(m_answered, O_CLOEXEC | O_NONBLOCK) != 0) {
            m_error = errno;
            return;
        }
        // The signals the program handles (an ending, a broken lease) go to its other threads.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
            sigdelset(&all, fault);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error& e) {
            m_error = e.code().value();
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    ~Listener()
    {
        if (m_thread.joinable()) {
            const quint64 one = 1;
            (void)!::write(m_stop, &one, sizeof one);
            m_thread.join();
        }
        // Gone with the thread: nothing the thread asked is answered any more.
        m_main.reset();
        closeIfOpen(m_socket);
        // The name is this copy's as long as it holds the folder, which it still does.
        struct stat st;
        if (::lstat(m_path.constData(), &st) == 0 && st.st_dev == m_file.st_dev && st.st_ino == m_file.st_ino)
            ::unlink(m_path.constData());
        closeIfOpen(m_stop);
        for (const int end : m_answered)
            closeIfOpen(end);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool runs() const { return m_thread.joinable(); }
    int error() const { return m_error; } // why it does not run

private:
    struct Asking
    {
        int socket;
        QByteArray request;
        QDeadlineTimer deadline; // for the whole request
        bool heard = false;
    };

    void run()
    {
        std::vector<Asking> asking;
        bool askedMain = false;
        const auto drop = [&](size_t i) {
            ::close(asking[i].socket);
            asking.erase(asking.begin() + qsizetype(i));
        };
        for (;;) {
            std::vector<pollfd> watched = {
                {m_stop, POLLIN, 0}, {m_socket, POLLIN, 0}, {m_answered[0], POLLIN, 0}};
            int timeoutMs = -1;
            for (const Asking& a : asking) {
                watched.push_back({a.socket, POLLIN, 0});
                if (!a.heard) {
                    const int left = int(std::max<qint64>(0, a.deadline.remainingTime()));
                    timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
                }
            }
            if (::poll(watched.data(), watched.size(), timeoutMs) < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                break;
            }
            if (watched[0].revents)
                break;
            // From the last, so that those before keep their place beside what the poll said.
            for (size_t i = asking.size(); i-- > 0;) {
                Asking& a = asking[i];
                if (!(watched[i + 3].revents & (POLLIN | POLLHUP | POLLERR))) {
                    if (!a.heard && a.deadline.hasExpired())
                        drop(i); // the request comes at once or not at all
                    continue;
                }
                // A start that was heard says nothing more: anything now is that it went.
                char bytes[kRequestSize];
                const ssize_t got =
                    a.heard ? 0 : ::recv(a.socket, bytes, size_t(kRequestSize - a.request.size()), 0);
                if (got < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                if (got <= 0) {
                    drop(i);
                    continue;
                }
                a.request.append(bytes, got);
                if (a.request.size() < kRequestSize)
                    continue;
                if (a.request != m_request) {
                    drop(i);
                    continue;
                }
                a.heard = true;
                (void)!::send(a.socket, &kHeard, 1, MSG_NOSIGNAL);
                if (!askedMain) {
                    askedMain = true;
                    QMetaObject::invokeMethod(
                        m_main.get(), [this] { answer(); }, Qt::QueuedConnection);
                }
            }
            if (watched[2].revents & POLLIN) {
                char answer = 0;
                if (::read(m_answered[0], &answer, 1) == 1) {
                    askedMain = false;
                    for (size_t i = asking.size(); i-- > 0;)
                        if (asking[i].heard) {
                            (void)!::send(asking[i].socket, &answer, 1, MSG_NOSIGNAL);
                            drop(i);
                        }
                }
            }
            if (watched[1].revents & POLLIN)
                for (;;) {
                    const int s = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                    if (s < 0)
                        break;
                    if (!ofThisUser(s) || asking.size() >= kMostAsking) {
                        ::close(s);
                        continue;
                    }
                    asking.push_back({s, {}, QDeadlineTimer(kHeardWaitMs)});
                }
        }
        for (const Asking& a : asking)
            ::close(a.socket);
    }

    // On the main thread, once its events run.
    void answer()
    {
        // Saying goodbye, the program ends in a moment: the start that asked waits for the folder.
        char reply = kEnding;
        if (!goodbye::exists() || !goodbye::get().isVisible()) {
            bringForward();
            reply = kBroughtForward;
        }
        (void)!::write(m_answered[1], &reply, 1);
    }

    int m_socket;
    QByteArray m_path;
    struct stat m_file;
    QByteArray m_request;
    int m_stop;
    int m_answered[2] = {-1, -1};
    int m_error = 0;
    // What the thread asks the main thread through; made there.
    std::unique_ptr<QObject> m_main = std::make_unique<QObject>();
    std::thread m_thread;
};

// A socket made before the folder is taken, listening at a name of its own beside the one it takes
// once the folder is held; or why there is none.
struct Prepared
{
    int socket = -1;
    QByteArray temporary;
    QByteArray path;
    struct stat file = {};
    QByteArray request;
    QString folder; // where it could not be made, and why
    QString reason;
    bool folderAtFault = false; // the folder is no place to listen: removed, it is made again
};

std::optional<Prepared>& prepared()
{
    static std::optional<Prepared> p;
    return p;
}

std::unique_ptr<Listener>& listener()
{
    static std::unique_ptr<Listener> l;
    return l;
}

void letPreparedGo()
{
    if (std::optional<Prepared>& p = prepared(); p) {
        if (p->socket >= 0) {
            ::close(p->socket);
            ::unlink(p->temporary.constData());
        }
        p.reset();
    }
}

Prepared prepareIn(const QList<Place>& where, const platform::files::FileIdentity& folder)
{
    static int made = 0; // each of this process's sockets has a name of its own
    Prepared p;
    p.request = requestFor(folder);
    const QByteArray name = nameFor(folder);
    for (const Place& place : where) {
        p.folder = QFile::decodeName(place.folder);
        p.reason = unfit(place);
        p.folderAtFault = !p.reason.isEmpty();
        if (p.folderAtFault)
            continue;
        p.path = place.folder + '/' + name;
        p.temporary = p.path + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(++made);
        if (!fits(p.path)) {
            p.reason = QStringLiteral("its name is too long to hold a socket");
            p.folderAtFault = false;
            continue;
        }
        // A name of this process's own: what stands there was left by one that was killed.
        ::unlink(p.temporary.constData());
        const sockaddr_un address = addressOf(p.temporary);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(s, SOMAXCONN) == 0 && ::lstat(p.temporary.constData(), &p.file) == 0) {
            p.socket = s;
            p.reason.clear();
            return p;
        }
        p.reason = platform::files::reasonOf(errno);
        if (s >= 0) {
            ::close(s);
            ::unlink(p.temporary.constData());
        }
    }
    return p;
}

int g_unansweredMs = 0;

// Reads one reply byte within the time; nothing when the time ran out, '\0' when the connection
// was closed.
std::optional<char> replyWithin(int socket, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd readable = {socket, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char reply = 0;
        const ssize_t got = ::recv(socket, &reply, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return got == 1 ? reply : '\0';
    }
}

} // namespace

QString socketPath()
{
    const std::optional<platform::files::FileIdentity> folder = theFolder();
    if (!folder)
        return {};
    for (const Place& place : places()) {
        const QByteArray path = place.folder + '/' + nameFor(*folder);
        // The program's own folder is made as it is first needed.
        struct stat st;
        if (fits(path) && (isPrivate(place.folder) ||
                           (place.ours && ::lstat(place.folder.constData(), &st) != 0 && errno == ENOENT)))
            return QFile::decodeName(path);
    }
    return {};
}

void prepare()
{
    letPreparedGo();
    if (const std::optional<platform::files::FileIdentity> folder = theFolder())
        prepared() = prepareIn(places(), *folder);
}

QString listen()
{
    listener().reset();
    if (!prepared())
        prepare();
    if (!prepared())
        return {}; // the folder cannot be looked at: no start can ask for it either
    Prepared p = std::move(*prepared());
    prepared().reset();
    if (p.socket >= 0) {
        // In place of whatever a copy that no longer runs left at the name: only the holder of the
        // folder puts a socket there.
        if (::rename(p.temporary.constData(), p.path.constData()) == 0) {
            auto l = std::make_unique<Listener>(p.socket, p.path, p.file, p.request);
            if (l->runs()) {
                listener() = std::move(l);
                return {};
            }
            p.reason = platform::files::reasonOf(l->error());
        } else {
            p.reason = platform::files::reasonOf(errno);
            ::close(p.socket);
            ::unlink(p.temporary.constData());
        }
        p.folderAtFault = false;
    }
    QString message =
        QStringLiteral("Selvane cannot listen for its later starts in the folder \"%1\" (%2).\n\n"
                       "It will run, but while it runs, starting Selvane again from this folder "
                       "will not bring its window to the front: that start will only say that "
                       "Selvane is already running.")
            .arg(QDir::toNativeSeparators(p.folder), p.reason);
    if (p.folderAtFault)
        message +=
            QStringLiteral("\n\nRemove that folder (the person who looks after this computer may have to "
                           "do it), then start Selvane again.");
    return message;
}

void stopListening()
{
    listener().reset();
    letPreparedGo();
}

Answer askRunningCopy()
{
    const std::optional<platform::files::FileIdentity> folder = theFolder();
    if (!folder)
        return Answer::Unreached;
    const QByteArray name = nameFor(*folder);
    for (const Place& place : places()) {
        const QByteArray path = place.folder + '/' + name;
        // Only a folder that no one else could have put a socket in; nothing is made here.
        if (!fits(path) || !isPrivate(place.folder))
            continue;
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return Answer::Unreached;
        const sockaddr_un address = addressOf(path);
        // Someone else listening at the name is not the copy that holds the folder.
        if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            !ofThisUser(s)) {
            ::close(s);
            continue;
        }
        const QByteArray request = requestFor(*folder);
        if (::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
            ::close(s);
            return Answer::Gone;
        }
        // Heard at once, however busy the copy is; answered once its main thread can.
        std::optional<char> reply = replyWithin(s, QDeadlineTimer(kHeardWaitMs));
        g_unansweredMs = kHeardWaitMs;
        if (reply == kHeard) {
            reply = replyWithin(s, QDeadlineTimer(kAnswerWaitMs));
            g_unansweredMs = kAnswerWaitMs;
        }
        ::close(s);
        if (!reply)
            return Answer::Unanswered;
        switch (*reply) {
        case kBroughtForward:
            return Answer::BroughtForward;
        case kEnding:
            return Answer::Ending;
        case '\0':
            return Answer::Gone;
        default:
            return Answer::Unanswered;
        }
    }
    return Answer::Unreached;
}

int unansweredMs()
{
    return g_unansweredMs;
}

QString unansweredMessage(int waitedMs)
{
    return QStringLiteral("Selvane is already running from this folder, but it did not answer within %1 "
                          "seconds: it may still be starting, or it may have stopped responding.\nUse the "
                          "Selvane that is open once it responds, or quit it before you start Selvane again.")
        .arg(waitedMs / 1000);
}

void bringForward()
{
    QWidget* front = platform::dialogOwner();
    if (!front) {
        shell::navigation::showWelcomeIfNothingOnShow();
        front = platform::dialogOwner();
    }
    if (!front)
        return;
    // A message's window would stay in the task bar under it.
    for (QWidget* w = front; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
}

} // namespace app::onecopy
