#include "DeviceWatch.h"

#include <QHostAddress>
#include <QTcpSocket>

DeviceWatch::DeviceWatch(quint16 port, int serverVersion, std::chrono::milliseconds startTimeout,
                         QObject* parent)
    : QObject(parent), m_port(port), m_serverVersion(serverVersion), m_startTimeout(startTimeout) {
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        if (!m_alive)
            finish(QStringLiteral("连接组件服务未在 %1 秒内报告手机列表")
                       .arg(double(m_startTimeout.count()) / 1000.0));
    });
}

DeviceWatch::~DeviceWatch() {
    stop();
}

void DeviceWatch::start() {
    if (m_phase != Phase::idle)
        return;
    m_startTimer.start(m_startTimeout);
    open(Phase::version);
}

void DeviceWatch::open(Phase phase) {
    dropSocket();
    m_phase = phase;
    m_reader.emplace(phase == Phase::version ? HostReplyReader::Expect::payload
                                             : HostReplyReader::Expect::frames);
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this, phase] {
        m_socket->write(
            hostRequest(phase == Phase::version ? "host:version" : "host:track-devices-l"));
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &DeviceWatch::readReply);
    connect(m_socket, &QTcpSocket::disconnected, this, &DeviceWatch::closed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A server that closes the connection is reported as disconnected; the rest here.
        if (m_socket && m_socket->state() != QAbstractSocket::ConnectedState)
            closed();
    });
    m_socket->connectToHost(QHostAddress::LocalHost, m_port);
}

void DeviceWatch::readReply() {
    if (!m_socket || !m_reader)
        return;
    const Phase phase = m_phase;
    const HostReplyReader::Result result = m_reader->feed(m_socket->readAll());
    if (result.refused)
        return finish(QStringLiteral("连接组件服务拒绝了请求：") + *result.refused);
    if (phase == Phase::version && result.payload) {
        const std::optional<qsizetype> version = hexLength(*result.payload);
        if (!version)
            return finish(QStringLiteral("连接组件服务的版本无法识别：") +
                          QString::fromLatin1(result.payload->toPercentEncoding()));
        if (*version != m_serverVersion)
            return finish(QStringLiteral("连接组件服务的版本 %1 与随附连接组件的版本 %2 不同")
                              .arg(*version)
                              .arg(m_serverVersion));
        open(Phase::tracking);
        return;
    }
    for (const QList<PhoneDevice>& devices : result.frames) {
        m_alive = true;
        m_startTimer.stop();
        emit frame(devices);
        // A listener may have stopped the watch.
        if (m_phase != Phase::tracking)
            return;
    }
    if (result.error)
        finish(QStringLiteral("无法读取连接组件服务的回答：") + *result.error);
}

void DeviceWatch::closed() {
    if (m_phase == Phase::idle || !m_socket)
        return;
    // What came with the close is read first.
    if (m_socket->bytesAvailable() > 0) {
        readReply();
        if (m_phase == Phase::idle || !m_socket)
            return;
    }
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        finish(QStringLiteral("连接组件服务关闭了连接"));
    else
        finish(QStringLiteral("无法连接连接组件服务（端口 %1）：").arg(m_port) +
               m_socket->errorString());
}

void DeviceWatch::finish(const QString& reason) {
    if (m_phase == Phase::idle)
        return;
    stop();
    emit ended(reason);
}

void DeviceWatch::stop() {
    m_startTimer.stop();
    m_phase = Phase::idle;
    m_alive = false;
    m_reader.reset();
    dropSocket();
}

void DeviceWatch::dropSocket() {
    QTcpSocket* const socket = m_socket;
    if (!socket)
        return;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    // Not deleted here: this may run inside one of its own signals.
    socket->deleteLater();
}
