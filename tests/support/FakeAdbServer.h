#pragma once

// Stands in for the adb server's host protocol on a loopback port: answers `host:version` with
// the version it is given and `host:track-devices-l` with OKAY and the frames the test
// releases. Until the first release a tracking connection hears nothing after its OKAY.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <optional>

class FakeAdbServer : public QObject {
public:
    explicit FakeAdbServer(int version = 41) : m_version(version) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

    static QByteArray framed(const QByteArray& payload) {
        return QByteArray::number(payload.size(), 16).rightJustified(4, '0') + payload;
    }

    void setVersion(int version) { m_version = version; }
    // Tracking requests get FAIL with this message (none: OKAY).
    void setRefusal(std::optional<QByteArray> message) { m_refusal = std::move(message); }
    // Ends every tracking connection and every later one right after the request, as a server
    // that goes away; false lets later ones run again.
    void setClosing(bool closing) {
        m_closing = closing;
        if (closing) {
            for (const QPointer<QTcpSocket>& socket : std::as_const(m_tracking)) {
                if (socket)
                    socket->disconnectFromHost();
            }
            m_tracking.clear();
        }
    }
    // A new frame of rows for every tracking connection; later ones start with it.
    void release(const QByteArray& rows) {
        m_latest = framed(rows);
        sendRaw(*m_latest);
    }
    // Bytes as they are, to every tracking connection.
    void sendRaw(const QByteArray& bytes) {
        for (const QPointer<QTcpSocket>& socket : std::as_const(m_tracking)) {
            if (socket)
                socket->write(bytes);
        }
    }

    const QStringList& requests() const { return m_requests; }
    int trackingRequests() const {
        return int(m_requests.count(QStringLiteral("host:track-devices-l")));
    }
    // Tracking connections that the other side has not closed.
    int openTrackingConnections() const {
        int open = 0;
        for (const QPointer<QTcpSocket>& socket : m_tracking)
            open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return open;
    }

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("served").toBool()) {
                socket->readAll();
                return;
            }
            // One request per connection: four hex digits of length, then the service.
            const QByteArray pending = socket->peek(socket->bytesAvailable());
            bool ok = false;
            const int length = pending.left(4).toInt(&ok, 16);
            if (pending.size() < 4 || !ok || pending.size() < 4 + length)
                return;
            socket->setProperty("served", true);
            const QString service = QString::fromLatin1(socket->read(4 + length).mid(4));
            m_requests.append(service);
            if (service == QLatin1String("host:version")) {
                socket->write("OKAY" +
                              framed(QByteArray::number(m_version, 16).rightJustified(4, '0')));
                socket->disconnectFromHost();
            } else if (service == QLatin1String("host:track-devices-l")) {
                if (m_closing) {
                    socket->disconnectFromHost();
                } else if (m_refusal) {
                    socket->write("FAIL" + framed(*m_refusal));
                    socket->disconnectFromHost();
                } else {
                    socket->write("OKAY");
                    if (m_latest)
                        socket->write(*m_latest);
                    m_tracking.append(socket);
                }
            } else {
                socket->write("FAIL" + framed("unknown host service"));
                socket->disconnectFromHost();
            }
        });
    }

    QTcpServer m_server;
    int m_version;
    std::optional<QByteArray> m_refusal;
    bool m_closing = false;
    std::optional<QByteArray> m_latest;
    QList<QPointer<QTcpSocket>> m_tracking;
    QStringList m_requests;
};
