#include "app/OneCopy.h"

#include "app/goodbye.h"
#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platformgui/Seams.h"
#include "shell/TopHooks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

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

// The replies, one byte each.
constexpr char kBroughtForward = 'F';
constexpr char kEnding = 'E';

QString nameFor(const platform::files::FileIdentity& folder)
{
    // A copy on another display (a second session of the same user) is not one the person sees:
    // the start there says the folder is in use instead of bringing forward a window out of sight.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(requestFor(folder));
    hash.addData(QByteArray::number(::getuid()) + '\n');
    hash.addData(QGuiApplication::platformName().toUtf8() + '\n' + qgetenv("DISPLAY") + '\n' +
                 qgetenv("WAYLAND_DISPLAY"));
    return QStringLiteral("selvane-") + QString::fromLatin1(hash.result().toHex().left(32));
}

// Whether the other end of the connection is a process of this user: the abstract namespace has no
// permissions of its own, so anyone may listen there, or connect.
bool ofThisUser(const QLocalSocket& socket)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::getuid();
}

// A copy killed a moment ago may hold the name for a moment longer than its lock, while the system
// ends it: the name is tried again a few times.
constexpr int kListenTries = 10;
constexpr int kListenAgainMs = 100;

class Listener : public QObject
{
public:
    Listener(const platform::files::FileIdentity& folder, QObject* parent)
        : QObject(parent), m_server(this), m_request(requestFor(folder)), m_name(nameFor(folder))
    {
        m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        connect(&m_server, &QLocalServer::newConnection, this, &Listener::takeConnections);
        tryListening();
    }

private:
    void tryListening()
    {
        if (m_server.listen(m_name) || ++m_tries >= kListenTries)
            return;
        QTimer::singleShot(kListenAgainMs, this, [this] { tryListening(); });
    }

    void takeConnections()
    {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!ofThisUser(*socket)) {
                socket->abort();
                continue;
            }
            // The request, and nothing more, comes at once or not at all.
            socket->setReadBufferSize(kRequestSize);
            QTimer::singleShot(kAnswerWaitMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(*socket); });
            answer(*socket);
        }
    }

    void answer(QLocalSocket& socket)
    {
        if (socket.state() != QLocalSocket::ConnectedState || socket.bytesAvailable() < kRequestSize)
            return;
        if (socket.read(kRequestSize) != m_request) {
            socket.abort();
            return;
        }
        // Saying goodbye, the program ends in a moment: the start that asked waits for the folder.
        char reply = kEnding;
        if (!goodbye::exists() || !goodbye::get().isVisible()) {
            bringForward();
            reply = kBroughtForward;
        }
        socket.write(&reply, 1);
        socket.disconnectFromServer(); // once the reply is written
    }

    QLocalServer m_server;
    QByteArray m_request;
    QString m_name;
    int m_tries = 0;
};

QPointer<Listener>& listener()
{
    static QPointer<Listener> l;
    return l;
}

} // namespace

QString serverName()
{
    const std::optional<platform::files::FileIdentity> folder = theFolder();
    return folder ? nameFor(*folder) : QString();
}

void listen()
{
    stopListening();
    if (const std::optional<platform::files::FileIdentity> folder = theFolder())
        listener() = new Listener(*folder, QCoreApplication::instance());
}

void stopListening()
{
    delete listener().data();
}

Answer askRunningCopy()
{
    const std::optional<platform::files::FileIdentity> folder = theFolder();
    if (!folder)
        return Answer::Unreached;
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(nameFor(*folder));
    // Someone else listening at the name is not the copy that holds the folder.
    if (!socket.waitForConnected(kAnswerWaitMs) || !ofThisUser(socket))
        return Answer::Unreached;
    socket.write(requestFor(*folder));
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    char reply = 0;
    if (socket.read(&reply, 1) != 1)
        return Answer::Silent;
    return reply == kBroughtForward ? Answer::BroughtForward
           : reply == kEnding       ? Answer::Ending
                                    : Answer::Silent;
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
