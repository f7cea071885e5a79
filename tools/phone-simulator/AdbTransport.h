#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <optional>

// One adb connection from the phone's side: message framing, the CNXN/AUTH handshake and
// the streams that OPEN starts, with adb's one-write-in-flight flow control.
class AdbTransport : public QObject {
    Q_OBJECT
public:
    // Message commands: four ASCII letters read as a little-endian word.
    enum Command : quint32 {
        cnxn = 0x4e584e43,
        auth = 0x48545541,
        open = 0x4e45504f,
        okay = 0x59414b4f,
        clse = 0x45534c43,
        wrte = 0x45545257,
    };
    // AUTH arg0.
    enum AuthType : quint32 { authToken = 1, authSignature = 2, authPublicKey = 3 };

    static constexpr int headerSize = 24;
    static constexpr quint32 protocolVersion = 0x01000001;
    static constexpr quint32 maxPayload = 256 * 1024;
    static constexpr int maxStreams = 64;

    struct Device {
        std::function<QByteArray()> banner;
        std::function<bool()> authorized;
        // The phone stops answering at that point of the handshake until release(): adb lists
        // it "connecting" while its CNXN waits, "authorizing" while its key's signature waits.
        std::function<bool()> stallsAtConnect;
        std::function<bool()> stallsAtAuth;
        // Decides on an OPEN: true accepts the stream (OKAY), false refuses it (CLSE).
        std::function<bool(AdbTransport* transport, quint32 streamId, const QByteArray& service)>
            open;
    };

    AdbTransport(QTcpSocket* socket, Device device, QObject* parent = nullptr);

    static QByteArray message(quint32 command, quint32 arg0, quint32 arg1,
                              const QByteArray& payload);

    bool isOnline() const { return m_state == State::online; }
    // The user allowed USB debugging: a connection waiting on the phone's dialog goes online.
    void authorize();
    // The handshake goes on from where it stalls, as the device now decides.
    void release();
    // Queues output on a stream; `finish` closes the stream once everything was acknowledged.
    void write(quint32 streamId, const QByteArray& data);
    void finish(quint32 streamId);
    // Ends the TCP connection, as a pulled cable would; `closed` follows.
    void drop();

signals:
    void closed();

private:
    enum class State { waitingForHost, authenticating, waitingForUser, online, closed };
    struct Message {
        quint32 command = 0;
        quint32 arg0 = 0;
        quint32 arg1 = 0;
        QByteArray payload;
    };
    struct Stream {
        quint32 remoteId = 0;
        QList<QByteArray> queue;
        bool awaitingOkay = false;
        bool finishing = false;
    };

    void readMessages();
    void handle(quint32 command, quint32 arg0, quint32 arg1, const QByteArray& payload);
    void sendConnect();
    void sendToken();
    void send(quint32 command, quint32 arg0, quint32 arg1, const QByteArray& payload = {});
    void pump(quint32 streamId);
    void fail(const char* reason);

    QPointer<QTcpSocket> m_socket;
    Device m_device;
    QByteArray m_buffer;
    State m_state = State::waitingForHost;
    bool m_closedReported = false;
    quint32 m_hostVersion = protocolVersion;
    quint32 m_payloadLimit = 4096;
    quint32 m_nextStreamId = 1;
    QHash<quint32, Stream> m_streams;
    std::optional<Message> m_held; // the host's message a stalled handshake has not answered
};
