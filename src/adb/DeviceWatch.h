#pragma once

#include "AdbServerReply.h"
#include "PhoneDevice.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

class QTcpSocket;

// adb's own report of every change of its device list, read straight from the adb server on
// the loopback address: no child process, so nothing that could outlive the assistant.
//
// It first asks the server's version (`host:version`): a server of another version is one that
// the bundled adb would replace at its next run, so the watch ends instead of following it.
// Then `host:track-devices-l`: the server sends the whole list at once and again at every
// change. A watch whose first list has not come within `startTimeout` is ended and reported.
class DeviceWatch : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultStartTimeout{8000};

    // `serverVersion`: the version that the bundled adb's children expect of their server.
    DeviceWatch(quint16 port, int serverVersion, std::chrono::milliseconds startTimeout,
                QObject* parent = nullptr);
    ~DeviceWatch() override;

    void start();
    // Closes the connection. Emits nothing. Safe to call from a slot of this object's signals.
    void stop();

    // The first list has come: from now on each frame is one change of adb's list.
    bool alive() const { return m_alive; }
    bool running() const { return m_phase != Phase::idle; }

signals:
    // adb's whole list after a change; the first one is the list at the start.
    void frame(const QList<PhoneDevice>& devices);
    // Once, when the watch ends by itself: no connection, the server refused the service or
    // is of another version, closed the connection (it went away), sent no first list in time,
    // or sent something that is not its protocol. `reason` says which, for the diagnostics log.
    void ended(const QString& reason);

private:
    enum class Phase { idle, version, tracking };

    void open(Phase phase);
    void readReply();
    void closed();
    void finish(const QString& reason);
    void dropSocket();

    quint16 m_port;
    int m_serverVersion;
    std::chrono::milliseconds m_startTimeout;
    Phase m_phase = Phase::idle;
    QTcpSocket* m_socket = nullptr; // owned
    std::optional<HostReplyReader> m_reader;
    QTimer m_startTimer;
    bool m_alive = false;
};
