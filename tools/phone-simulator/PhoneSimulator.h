#pragma once

#include "PhoneScenario.h"
#include "PhoneServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class AdbTransport;

// The phone as a whole: the adb port it listens on, its connections, the commands it has
// received, and the control port through which tests change its state while it runs.
class PhoneSimulator : public QObject {
    Q_OBJECT
public:
    explicit PhoneSimulator(const PhoneScenario& scenario, QObject* parent = nullptr);

    bool listen(quint16 adbPort, quint16 controlPort, QString* error);
    quint16 adbPort() const { return m_adbPort; }
    quint16 controlPort() const { return m_controlServer.serverPort(); }

    // One control request (a line without its line feed) → the reply: "OK <n>" followed by n
    // data lines, or one "ERR <reason>" line.
    QStringList control(const QString& request);

private:
    void acceptAdbConnection();
    void acceptControlConnection();
    bool openService(AdbTransport* transport, quint32 streamId, const QByteArray& service);
    bool applyPatch(const QJsonObject& patch, QString* error);
    void dropConnections();

    PhoneScenario m_phone;
    PhoneServices m_services{m_phone};
    QTcpServer m_adbServer;
    QTcpServer m_controlServer;
    quint16 m_adbPort = 0;
    bool m_plugged = true;
    QList<QPointer<AdbTransport>> m_transports;
    QStringList m_commands;
    int m_commandsSinceDropArmed = 0;
    int m_dropsSinceArmed = 0;
};
