/*
 * Runs two TCP servers on the loopback address over one shared phone state: one hands each adb
 * connection to an AdbTransport, the other reads text requests line by line and answers them. The
 * transports call back into openService, which records the command, decides whether the connection
 * is to be cut, and otherwise answers through PhoneServices after the configured delay. Control
 * requests that alter the scenario go through applyPatch, which compares the state before and
 * after and then releases, authorizes or drops the open connections to match. The work is done in
 * event loop callbacks without locks, and nothing is accepted until listen has succeeded.
 */
#include "PhoneSimulator.h"

#include "AdbTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// A control request longer than this is garbage, not a command.
constexpr qsizetype maxControlLine = 64 * 1024;

// Goes to standard error because standard output carries the JSON line with the ports, which a
// parent process may be parsing.
void logLine(const QString& text) {
    std::fprintf(stderr, "phone-simulator: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// The count tells a client how many lines follow, so no element may contain a line feed. Two lines
// give "OK 2" and then both; none give "OK 0" alone.
QStringList ok(const QStringList& lines = {}) {
    return QStringList{QStringLiteral("OK %1").arg(lines.size())} + lines;
}

QStringList failed(const QString& reason) {
    return {QStringLiteral("ERR ") + reason};
}

// Matches exactly: "True", "1" and the empty string of a missing argument give nullopt, which the
// callers turn into a usage error rather than take for false.
std::optional<bool> parseBool(const QString& text) {
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// Text for the help request only. The verbs are matched in control(), so a new request needs an
// entry in both places.
const char* const controlHelp[] = {
    "commands                 the shell commands received, one a line",
    "clear-commands           forget them",
    "state                    the phone's state as scenario JSON",
    "set {JSON}               change scenario keys, e.g. set {\"delayMs\": 500}",
    "user N                   current Android user",
    "granted N true|false     permission state for user N",
    "installed N true|false   app installed for user N",
    "authorized true|false    USB debugging allowed (false cuts the connections)",
    "release-handshake        a stalled handshake goes on (handshake back to answers)",
    "drop                     cut the adb connections now",
    "unplug | plug            stop or resume answering on the adb port",
};

} // namespace

// Works on its own copy of the scenario, so the caller's object is untouched by later patches. The
// signals are connected here, before listen, so that no connection can arrive without a handler.
PhoneSimulator::PhoneSimulator(const PhoneScenario& scenario, QObject* parent)
    : QObject(parent), m_phone(scenario) {
    connect(&m_adbServer, &QTcpServer::newConnection, this, &PhoneSimulator::acceptAdbConnection);
    connect(&m_controlServer, &QTcpServer::newConnection, this,
            &PhoneSimulator::acceptControlConnection);
}

bool PhoneSimulator::listen(quint16 adbPort, quint16 controlPort, QString* error) {
    if (!m_adbServer.listen(QHostAddress::LocalHost, adbPort)) {
        *error = QStringLiteral("adb port: ") + m_adbServer.errorString();
        return false;
    }
    // Holds the real number where port 0 asked for a free one. It is kept separately because a
    // closed server reports port 0, while plug has to listen on the same port again for the serial
    // to stay valid.
    m_adbPort = m_adbServer.serverPort();
    if (!m_controlServer.listen(QHostAddress::LocalHost, controlPort)) {
        *error = QStringLiteral("control port: ") + m_controlServer.errorString();
        return false;
    }
    return true;
}

void PhoneSimulator::acceptAdbConnection() {
    // One newConnection signal can stand for several waiting sockets, so the queue is emptied each
    // time.
    while (QTcpSocket* socket = m_adbServer.nextPendingConnection()) {
        if (!m_plugged) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        AdbTransport::Device device;
        // These callbacks read m_phone when they are called, not now, so a control request also
        // changes the answers on connections that are already open.
        device.banner = [this] { return m_phone.banner(); };
        device.authorized = [this] { return m_phone.authorized; };
        device.stallsAtConnect = [this] {
            return m_phone.handshake == PhoneScenario::Handshake::stallsAtConnect;
        };
        device.stallsAtAuth = [this] {
            return m_phone.handshake == PhoneScenario::Handshake::stallsAtAuth;
        };
        device.open = [this](AdbTransport* t, quint32 id, const QByteArray& service) {
            return openService(t, id, service);
        };
        auto* transport = new AdbTransport(socket, device, this);
        m_transports.append(transport);
        logLine(QStringLiteral("adb connected"));
        // The transport is still emitting this signal, so its deletion is left to the event loop;
        // a direct delete would destroy it under its own running code.
        connect(transport, &AdbTransport::closed, this, [this, transport] {
            logLine(QStringLiteral("adb connection closed"));
            m_transports.removeAll(transport);
            transport->deleteLater();
        });
    }
}

// Returns false to refuse the service and true once it is taken, even if the connection is about
// to be cut. The output follows later through write and finish.
bool PhoneSimulator::openService(AdbTransport* transport, quint32 streamId,
                                 const QByteArray& service) {
    const auto request = PhoneServices::parseService(service);
    if (!request) {
        logLine(QStringLiteral("refused service: ") + QString::fromUtf8(service.left(200)));
        return false;
    }
    const QString command = PhoneServices::normalizedCommand(request->command);
    if (!command.isEmpty())
        m_commands.append(command);
    logLine(QStringLiteral("command: ") + command);

    // A negative dropAfterCommands means that no drop is armed. With dropAfterCommands 2 and
    // dropCount 2, commands 1 and 2 are answered, 3 and 4 are cut off, and the fourth sets the
    // value to -1, so 5 is answered again. The first counter stays at 2 during the drops, which is
    // why the next command after a reconnect fails too.
    if (m_phone.dropAfterCommands >= 0) {
        if (m_commandsSinceDropArmed >= m_phone.dropAfterCommands) {
            // The command has reached the phone, then the cable goes: it never answers.
            if (++m_dropsSinceArmed >= m_phone.dropCount)
                m_phone.dropAfterCommands = -1;
            logLine(QStringLiteral("dropping the connection"));
            if (m_phone.dropPoint == PhoneScenario::DropPoint::beforeAccept) {
                transport->drop(); // the transport sends nothing more, not even the OKAY
            } else {
                // Runs only after this function has returned true and the event loop has control
                // again, which lets the transport accept the stream before the connection goes.
                QTimer::singleShot(0, transport, [transport] { transport->drop(); });
            }
            return true;
        }
        ++m_commandsSinceDropArmed;
    }

    QPointer<AdbTransport> target = transport;
    const PhoneServices::ShellRequest shell = *request;
    // The command runs when the delay is over, so a state change made in the meantime shows in its
    // output. The transport is also the timer's context object: once it is deleted, the callback
    // no longer fires. The request is captured by value because the local one is gone by then.
    QTimer::singleShot(m_phone.delayMs, transport, [this, target, streamId, shell] {
        if (!target)
            return;
        const PhoneServices::ShellResult result = m_services.run(shell.command);
        target->write(streamId, PhoneServices::encode(shell, result));
        target->finish(streamId);
    });
    return true;
}

void PhoneSimulator::dropConnections() {
    // Loops over a copy, because the closed handler removes entries from m_transports and must not
    // do so under a running loop.
    const auto transports = m_transports;
    for (const auto& t : transports) {
        if (t)
            t->drop();
    }
}

bool PhoneSimulator::applyPatch(const QJsonObject& patch, QString* error) {
    // The old values have to be read before apply overwrites them. Trust and handshake are acted
    // on only if they really changed, so setting authorized to its present value leaves the
    // connections alone.
    const bool wasAuthorized = m_phone.authorized;
    const PhoneScenario::Handshake handshake = m_phone.handshake;
    if (!m_phone.apply(patch, error))
        return false;
    if (m_phone.handshake != handshake) {
        for (const auto& t : std::as_const(m_transports)) {
            if (t)
                t->release();
        }
    }
    // Here the presence of a key counts, not a change of value: sending {"dropAfterCommands": 3} a
    // second time starts a fresh count of three.
    if (patch.contains(QStringLiteral("dropAfterCommands")) ||
        patch.contains(QStringLiteral("dropCount"))) {
        m_commandsSinceDropArmed = 0;
        m_dropsSinceArmed = 0;
    }
    if (!wasAuthorized && m_phone.authorized) {
        for (const auto& t : std::as_const(m_transports)) {
            if (t)
                t->authorize();
        }
    } else if (wasAuthorized && !m_phone.authorized) {
        // Withdrawn trust restarts the phone's adb daemon: adb reconnects and meets AUTH.
        dropConnections();
    }
    return true;
}

QStringList PhoneSimulator::control(const QString& request) {
    const QString trimmed = request.trimmed();
    // Only the first space separates the verb. The rest keeps its inner spacing, which strings in
    // the JSON of set depend on, while args holds the same text cut into words.
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString verb = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    auto patchReply = [this](const QJsonObject& patch) {
        QString error;
        return applyPatch(patch, &error) ? ok() : failed(error);
    };
    auto userStateChange = [this, &args, &patchReply](bool installed) {
        bool isNumber = false;
        const int user = args.value(0).toInt(&isNumber);
        const auto value = parseBool(args.value(1));
        if (args.size() != 2 || !isNumber || user < 0 || !value)
            return failed(
                QStringLiteral("usage: %1 N true|false")
                    .arg(installed ? QStringLiteral("installed") : QStringLiteral("granted")));
        // Builds the complete new list from a copy and sends it as a patch, so the change takes
        // the same path as set. With grantedUsers {0}, "granted 10 true" yields
        // {"app":{"grantedUsers":[0,10]}}, in no fixed order because a QSet has none.
        QSet<int> users = installed ? m_phone.installedUsers : m_phone.grantedUsers;
        if (*value)
            users.insert(user);
        else
            users.remove(user);
        QJsonArray list;
        for (int u : users)
            list.append(u);
        const QString key =
            installed ? QStringLiteral("installedUsers") : QStringLiteral("grantedUsers");
        return patchReply(QJsonObject{{QStringLiteral("app"), QJsonObject{{key, list}}}});
    };

    // Recorded commands contain no line feeds, since normalizedCommand splits at white space, so
    // the announced count equals the lines sent.
    if (verb == QLatin1String("commands"))
        return ok(m_commands);
    if (verb == QLatin1String("clear-commands")) {
        m_commands.clear();
        return ok();
    }
    // The compact form has no line breaks, which keeps the reply to the single data line that "OK
    // 1" announces.
    if (verb == QLatin1String("state"))
        return ok(
            {QString::fromUtf8(QJsonDocument(m_phone.toJson()).toJson(QJsonDocument::Compact))});
    if (verb == QLatin1String("set")) {
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(rest.toUtf8(), &parseError);
        if (!doc.isObject())
            return failed(QStringLiteral("set needs a JSON object: ") + parseError.errorString());
        return patchReply(doc.object());
    }
    if (verb == QLatin1String("user")) {
        bool isNumber = false;
        const int user = rest.toInt(&isNumber);
        if (!isNumber)
            return failed(QStringLiteral("usage: user N"));
        return patchReply(QJsonObject{{QStringLiteral("currentUser"), user}});
    }
    if (verb == QLatin1String("granted"))
        return userStateChange(false);
    if (verb == QLatin1String("installed"))
        return userStateChange(true);
    if (verb == QLatin1String("authorized")) {
        const auto value = parseBool(rest);
        if (!value)
            return failed(QStringLiteral("usage: authorized true|false"));
        return patchReply(QJsonObject{{QStringLiteral("authorized"), *value}});
    }
    if (verb == QLatin1String("release-handshake"))
        return patchReply(QJsonObject{{QStringLiteral("handshake"), QStringLiteral("answers")}});
    if (verb == QLatin1String("drop")) {
        dropConnections();
        return ok();
    }
    // Closing the server only stops new connections; the open ones have to be dropped separately.
    if (verb == QLatin1String("unplug")) {
        m_plugged = false;
        m_adbServer.close();
        dropConnections();
        return ok();
    }
    if (verb == QLatin1String("plug")) {
        m_plugged = true;
        // The isListening test lets a repeated plug answer OK without binding the port twice.
        if (!m_adbServer.isListening() && !m_adbServer.listen(QHostAddress::LocalHost, m_adbPort))
            return failed(QStringLiteral("cannot listen again: ") + m_adbServer.errorString());
        return ok();
    }
    if (verb == QLatin1String("help")) {
        QStringList lines;
        for (const char* line : controlHelp)
            lines << QString::fromLatin1(line);
        return ok(lines);
    }
    return failed(QStringLiteral("unknown request: ") + verb + QStringLiteral(" (try help)"));
}

void PhoneSimulator::acceptControlConnection() {
    while (QTcpSocket* socket = m_controlServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // TCP may deliver a request in pieces or several at once, so each connection collects its
        // bytes in a buffer of its own, which lives as long as the handler that captures it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            qsizetype end;
            // Lines are cut out as bytes and decoded afterwards, so a UTF-8 character split
            // between two reads arrives whole.
            while ((end = buffer->indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(buffer->left(end));
                buffer->remove(0, end + 1);
                const QStringList reply = control(line);
                socket->write((reply.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            }
            // Only the unfinished rest is measured, as complete lines have already left the
            // buffer; many short requests in one batch therefore pass.
            if (buffer->size() > maxControlLine) {
                socket->write("ERR request too long\n");
                socket->disconnectFromHost();
                buffer->clear();
            }
        });
    }
}
