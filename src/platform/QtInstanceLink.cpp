#include "platform/QtInstanceLink.h"

#include "app/HandOverCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace marlinde {

namespace {

// A command longer than any path is no command.
constexpr qsizetype kMaxCommand = 16 * 1024;
constexpr char kAccepted = '1';
constexpr char kRefused = '0';

// Whether the other end of a connected local socket runs as this user.
bool PeerIsUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

// The lock that makes "is one running? else serve" one step.
class StartLock {
public:
    explicit StartLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StartLock() {
        if (fd_ >= 0)
            ::close(fd_); // drops the lock
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_ = -1;
};

// A socket file of this user that no one serves any more.
void RemoveStaleSocket(const QString& name) {
    struct stat st {};
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0)
        return;
    if (S_ISSOCK(st.st_mode) && st.st_uid == getuid())
        QLocalServer::removeServer(name);
}

} // namespace

QtInstanceLink::QtInstanceLink(QObject* parent) : QObject(parent) {}

QtInstanceLink::~QtInstanceLink() = default;

QString QtInstanceLink::ServerName() {
    const QString base = QStringLiteral("MARLINDE%1").arg(getuid());
    // The runtime directory is the user's alone; the temporary directory is
    // shared, so there the socket's access mode and the peer checks count.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat st {};
        if (::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
            (st.st_mode & 077) == 0)
            return QFile::decodeName(runtime) + QLatin1Char('/') + base;
    }
    return QDir::tempPath() + QLatin1Char('/') + base;
}

int QtInstanceLink::Send(const QString& serverName, const std::string& command, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return -1;
    if (!PeerIsUser(socket.socketDescriptor()))
        return -1;
    QByteArray message(command.data(), static_cast<qsizetype>(command.size()));
    message.append('\0');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return -1;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return -1;
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    return answer == kAccepted ? 1 : 0;
}

QtInstanceLink::Role QtInstanceLink::Start(const std::string& command, int timeoutMs) {
    const QString name = ServerName();
    StartLock lock(name + QStringLiteral(".lock"));
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        const bool running = probe.waitForConnected(timeoutMs);
        probe.abort();
        if (running) {
            switch (Send(name, command, timeoutMs)) {
            case 1:
                return Role::HandedOver;
            case 0:
                return Role::Refused;
            default:
                return Role::NoAnswer;
            }
        }
    }
    RemoveStaleSocket(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &QtInstanceLink::OnConnection);
    if (!server_->listen(name)) {
        delete server_;
        server_ = nullptr;
        return Role::Alone;
    }
    return Role::Server;
}

void QtInstanceLink::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        // A client that never finishes its command is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            OnReadable(socket);
    }
}

void QtInstanceLink::OnReadable(QLocalSocket* socket) {
    // The command so far is kept with its connection until its NUL arrives.
    QByteArray command = socket->property("command").toByteArray();
    command.append(socket->readAll());
    const qsizetype end = command.indexOf('\0');
    if (end < 0) {
        if (command.size() > kMaxCommand) {
            socket->write(QByteArray(1, kRefused));
            socket->disconnectFromServer();
        } else {
            socket->setProperty("command", command);
        }
        return;
    }
    socket->setProperty("command", QVariant());
    const auto path = ParseOpenCommand(std::string_view(command.constData(), std::size_t(end)));
    socket->write(QByteArray(1, path ? kAccepted : kRefused));
    socket->flush();
    socket->disconnectFromServer();
    // The client has its answer before the path is acted on (which may ask
    // the user something).
    if (path && handler_)
        QTimer::singleShot(0, this, [this, p = *path] { handler_(p); });
}

} // namespace marlinde
