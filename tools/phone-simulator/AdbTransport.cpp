/*
 * Plays the phone's end of the adb protocol on one TCP socket. Incoming bytes collect in m_buffer,
 * readMessages cuts whole messages out of it, and handle moves the handshake state and the stream
 * table on, asking the Device callbacks for each decision. Output runs the other way: write cuts
 * data into chunks on a stream's queue, and pump sends one chunk at a time, the next after the
 * host's OKAY. A callback may call back into this object, even drop the connection, so state is
 * checked again after the open callback.
 */
#include "AdbTransport.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int tokenSize = 20;
// What adb assumes before a CNXN says otherwise.
constexpr quint32 defaultPayloadLimit = 4096;
// How long a dropped connection may take to deliver what was already sent.
constexpr int dropGraceMs = 2000;

// handle silently ignores a command it does not know, so this test is what lets readMessages treat
// one as broken framing.
bool isKnownCommand(quint32 command) {
    switch (command) {
    case AdbTransport::cnxn:
    case AdbTransport::auth:
    case AdbTransport::open:
    case AdbTransport::okay:
    case AdbTransport::clse:
    case AdbTransport::wrte:
        return true;
    default:
        return false;
    }
}

} // namespace

AdbTransport::AdbTransport(QTcpSocket* socket, Device device, QObject* parent)
    : QObject(parent), m_socket(socket), m_device(std::move(device)) {
    // The socket now lives and dies with this object; m_socket turns null by itself if the socket
    // goes first.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &AdbTransport::readMessages);
    // Runs whichever side ended the connection. m_closedReported limits closed() to one emission.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_state = State::closed;
        m_streams.clear();
        if (!m_closedReported) {
            m_closedReported = true;
            emit closed();
        }
    });
}

QByteArray AdbTransport::message(quint32 command, quint32 arg0, quint32 arg1,
                                 const QByteArray& payload) {
    quint32 checksum = 0;
    // The cast matters where char is signed: byte 0xff must add 255, not subtract 1. The payload
    // "ab" gives 97 + 98 = 195.
    for (char c : payload)
        checksum += static_cast<quint8>(c);
    const quint32 words[6] = {
        command, arg0, arg1, static_cast<quint32>(payload.size()), checksum, command ^ 0xffffffffu};
    // Left uninitialized because the loop fills it completely: 6 words of 4 bytes are the 24 of
    // headerSize.
    QByteArray bytes(headerSize, Qt::Uninitialized);
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<quint32>(words[i], bytes.data() + 4 * i);
    return bytes + payload;
}

void AdbTransport::authorize() {
    // Before the host's CNXN there is nothing to answer, and an online connection must not get a
    // second CNXN.
    if (m_state == State::authenticating || m_state == State::waitingForUser)
        sendConnect();
}

void AdbTransport::release() {
    if (!m_held || m_state == State::closed)
        return;
    // Emptied before the replay: handle may hold the same message again if the device still
    // stalls, and clearing afterwards would lose it.
    const Message held = *std::exchange(m_held, std::nullopt);
    handle(held.command, held.arg0, held.arg1, held.payload);
}

void AdbTransport::write(quint32 streamId, const QByteArray& data) {
    auto it = m_streams.find(streamId);
    if (it == m_streams.end())
        return;
    // With a limit of 4096, 10000 bytes become chunks of 4096, 4096 and 1808. Empty data queues
    // nothing.
    for (qsizetype offset = 0; offset < data.size(); offset += m_payloadLimit)
        it->queue.append(data.mid(offset, m_payloadLimit));
    pump(streamId);
}

void AdbTransport::finish(quint32 streamId) {
    auto it = m_streams.find(streamId);
    if (it == m_streams.end())
        return;
    // Only a mark: pump closes the stream once the queue is empty and the last chunk acknowledged,
    // which may be at once.
    it->finishing = true;
    pump(streamId);
}

void AdbTransport::drop() {
    if (m_state == State::closed)
        return;
    // Set first, so that a second drop does nothing and the loop in readMessages stops. The
    // closed() signal comes from the disconnected handler, not from here.
    m_state = State::closed;
    m_streams.clear();
    if (!m_socket)
        return;
    // What was already sent still arrives, then the connection ends: adb sees the phone
    // vanish at one well-defined point instead of losing a message at random.
    m_socket->disconnectFromHost();
    // With nothing left to send the socket can disconnect within the call above, hence the second
    // look at the pointer and the state.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        QTimer::singleShot(dropGraceMs, m_socket, [socket = m_socket] {
            if (socket)
                socket->abort();
        });
    }
}

void AdbTransport::fail(const char* reason) {
    std::fprintf(stderr, "phone-simulator: dropping connection: %s\n", reason);
    drop();
}

void AdbTransport::readMessages() {
    if (!m_socket || m_state == State::closed)
        return;
    m_buffer += m_socket->readAll();
    while (m_state != State::closed && m_buffer.size() >= headerSize) {
        const char* h = m_buffer.constData();
        const quint32 command = qFromLittleEndian<quint32>(h);
        const quint32 arg0 = qFromLittleEndian<quint32>(h + 4);
        const quint32 arg1 = qFromLittleEndian<quint32>(h + 8);
        const quint32 length = qFromLittleEndian<quint32>(h + 12);
        const quint32 magic = qFromLittleEndian<quint32>(h + 20);
        // The checksum word is not checked: since protocol version 0x01000001 adb sends 0.
        if (magic != (command ^ 0xffffffffu))
            return fail("bad magic");
        if (!isKnownCommand(command))
            return fail("unknown command");
        // Checked before waiting for the payload, so a bogus length cannot make the buffer grow
        // without end.
        if (length > maxPayload)
            return fail("payload too long");
        // The rest has not arrived yet: the header stays in the buffer and is parsed again on the
        // next readyRead.
        if (static_cast<quint64>(m_buffer.size()) < headerSize + static_cast<quint64>(length))
            return;
        const QByteArray payload = m_buffer.mid(headerSize, length);
        // Removed before handling, so the buffer already starts at the next message whatever
        // handle sets off.
        m_buffer.remove(0, headerSize + length);
        handle(command, arg0, arg1, payload);
    }
}

void AdbTransport::handle(quint32 command, quint32 arg0, quint32 arg1, const QByteArray& payload) {
    switch (command) {
    case cnxn:
        if (m_device.stallsAtConnect()) {
            m_held = Message{command, arg0, arg1, payload};
            return;
        }
        // A (re)connect starts a new session.
        m_held.reset();
        m_streams.clear();
        m_hostVersion = arg0;
        // A host offering 1 MiB gets chunks of at most 256 KiB, one offering 100 bytes gets 256.
        // The result is never 0, which write needs for its loop to advance.
        m_payloadLimit =
            arg1 == 0 ? defaultPayloadLimit : std::clamp<quint32>(arg1, 256, maxPayload);
        // As a real phone does, every connection starts with a token to sign, so that adb
        // goes through its own "authorizing" step; an allowed computer's signature is then
        // accepted whatever it is (no key is checked).
        m_state = State::authenticating;
        sendToken();
        return;
    case auth:
        if (m_state != State::authenticating && m_state != State::waitingForUser)
            return;
        if (arg0 == authSignature && m_device.stallsAtAuth()) {
            m_held = Message{command, arg0, arg1, payload};
            return;
        }
        // Asked anew at every AUTH, so permission given between two signatures takes effect at the
        // next one.
        if (m_device.authorized()) {
            sendConnect();
        } else if (arg0 == authSignature) {
            // This simulator trusts no key: every signature gets a fresh token until the host
            // runs out of keys and offers its public key.
            sendToken();
        } else if (arg0 == authPublicKey) {
            // Nothing is sent: the host waits until authorize() answers with a CNXN.
            m_state = State::waitingForUser;
        }
        return;
    case open: {
        if (m_state != State::online || arg0 == 0 || arg1 != 0)
            return;
        if (m_streams.size() >= maxStreams) {
            send(clse, 0, arg0);
            return;
        }
        QByteArray service = payload;
        while (service.endsWith('\0'))
            service.chop(1);
        // Id 0 is skipped when the counter wraps, because a CLSE that refuses a stream carries 0
        // as the phone's id.
        const quint32 id = m_nextStreamId++;
        if (m_nextStreamId == 0)
            m_nextStreamId = 1;
        // Inserted before the device is asked, so that write and finish called from inside the
        // callback find the stream.
        m_streams.insert(id, Stream{arg0, {}, true, false});
        // awaitingOkay holds output back until the OKAY below is on its way.
        if (!m_device.open(this, id, service)) {
            m_streams.remove(id);
            if (m_state != State::closed)
                send(clse, 0, arg0);
            return;
        }
        // The callback may have accepted the stream and still dropped the connection, which clears
        // the table.
        if (m_state == State::closed || !m_streams.contains(id))
            return;
        send(okay, id, arg0);
        m_streams[id].awaitingOkay = false;
        pump(id);
        return;
    }
    case okay: {
        auto it = m_streams.find(arg1);
        // Both ids must match, so a late OKAY for a stream already gone is ignored.
        if (it == m_streams.end() || it->remoteId != arg0)
            return;
        it->awaitingOkay = false;
        pump(arg1);
        return;
    }
    case wrte: {
        // Standard input and window sizes are accepted and ignored.
        auto it = m_streams.find(arg1);
        // Acknowledged although the data is discarded, since the host holds back its next write
        // until the OKAY.
        if (it != m_streams.end() && it->remoteId == arg0)
            send(okay, arg1, arg0);
        return;
    }
    case clse: {
        auto it = m_streams.find(arg1);
        // Output still queued is discarded with the stream, and no CLSE goes back.
        if (it != m_streams.end() && it->remoteId == arg0)
            m_streams.erase(it);
        return;
    }
    default:
        return;
    }
}

void AdbTransport::sendConnect() {
    m_state = State::online;
    send(cnxn, std::min(m_hostVersion, protocolVersion), maxPayload, m_device.banner());
}

void AdbTransport::sendToken() {
    QByteArray token(tokenSize, Qt::Uninitialized);
    // The token is not stored, as no signature is ever compared with it.
    for (char& c : token)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    send(auth, authToken, 0, token);
}

void AdbTransport::send(quint32 command, quint32 arg0, quint32 arg1, const QByteArray& payload) {
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(message(command, arg0, arg1, payload));
}

void AdbTransport::pump(quint32 streamId) {
    auto it = m_streams.find(streamId);
    if (it == m_streams.end() || it->awaitingOkay)
        return;
    if (!it->queue.isEmpty()) {
        // Two queued chunks and a finish go out as WRTE, then WRTE after the first OKAY, then CLSE
        // after the second.
        it->awaitingOkay = true;
        const QByteArray chunk = it->queue.takeFirst();
        send(wrte, streamId, it->remoteId, chunk);
    } else if (it->finishing) {
        // Copied first, because erase invalidates the iterator.
        const quint32 remote = it->remoteId;
        m_streams.erase(it);
        send(clse, streamId, remote);
    }
}
