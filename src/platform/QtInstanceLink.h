#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace marlinde {

// The hand-over between instances: the first instance of a user serves on a
// local socket; a second one hands its command to it and ends. Only the
// user's own processes may connect, and a client talks only to a server of
// its own user.
class QtInstanceLink : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Server,     // no instance was running: this one now serves
        HandedOver, // a running instance accepted the command
        Refused,    // a running instance refused it
        NoAnswer,   // an instance holds the socket but did not answer in time
        Alone,      // no instance runs and this one could not serve (it runs on alone)
    };

    explicit QtInstanceLink(QObject* parent = nullptr);
    ~QtInstanceLink() override;

    // "MARLINDE" and the user id, in the user's runtime directory when there
    // is a private one, else in the temporary directory.
    static QString ServerName();

    // Offers `command` to a running instance, or becomes the server when none
    // answers; a socket left by an instance that died is removed first. Under
    // a lock, so that of two instances starting together exactly one serves.
    Role Start(const std::string& command, int timeoutMs = 5000);

    // Each accepted command's path, once the client has its answer.
    void SetHandler(std::function<void(const std::string&)> handler) {
        handler_ = std::move(handler);
    }

    // Sends one command to the server and returns its answer: 1 accepted,
    // 0 refused, -1 no server or no answer.
    static int Send(const QString& serverName, const std::string& command, int timeoutMs);

private:
    void OnConnection();
    void OnReadable(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    std::function<void(const std::string&)> handler_;
};

} // namespace marlinde
