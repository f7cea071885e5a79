#pragma once

#include "DeviceWatchParser.h"
#include "PhoneDevice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

// The adb server's host protocol, spoken by the assistant itself for device tracking only: a
// request is four hexadecimal digits giving the length and then the service name; the server
// answers "OKAY", or "FAIL" followed by four hexadecimal digits and a message, and after OKAY
// what the service sends.

// The request for `service`, its length in front ("0014host:track-devices-l").
QByteArray hostRequest(QByteArrayView service);

// Four hexadecimal digits as a number; none when any is not one (a sign or a space included,
// which a lenient number parser would accept).
std::optional<qsizetype> hexLength(QByteArrayView digits);

// The server's version in adb's own report of itself ("Android Debug Bridge version 1.0.41"
// gives 41); none when the report does not say.
std::optional<int> serverVersionOfReport(const QString& versionReport);

// Where the server that the bundled adb's children talk to listens, when the assistant can
// reach it itself on the loopback address; otherwise why not.
struct AdbServerPlace {
    std::optional<quint16> port;
    QString reason; // when there is no port
};
// ANDROID_ADB_SERVER_PORT, else 5037. ANDROID_ADB_SERVER_ADDRESS or ADB_SERVER_SOCKET (another
// host or a socket of another kind) and a port that is no port leave nothing to reach here.
AdbServerPlace adbServerPlace(const QProcessEnvironment& environment);

// Reads the server's reply on one connection as it arrives, in reads of any size: the status,
// then either one length-prefixed payload (`host:version`) or device-list frames for as long as
// the connection lasts (`host:track-devices-l`). Anything that breaks the form stops the reader
// for good: nothing after it can be trusted.
class HostReplyReader {
public:
    enum class Expect { payload, frames };
    // A FAIL message or a payload longer than this is not the server speaking.
    static constexpr qsizetype maxMessageLength = 4096;

    explicit HostReplyReader(Expect expect) : m_expect(expect) {}

    struct Result {
        // The server said OKAY at this read.
        bool accepted = false;
        // Expect::payload: the payload, once whole.
        std::optional<QByteArray> payload;
        // Expect::frames: the lists of the frames completed by this read, oldest first.
        QList<QList<PhoneDevice>> frames;
        // The server said FAIL, with its message.
        std::optional<QString> refused;
        // Why the reader stopped: the bytes are not the host protocol.
        std::optional<QString> error;
    };

    Result feed(QByteArrayView bytes);

    bool stopped() const { return m_done; }

private:
    enum class Phase { status, failMessage, payload, frames, done };

    Expect m_expect;
    Phase m_phase = Phase::status;
    bool m_done = false;
    QByteArray m_buffer;
    DeviceWatchParser m_frames;
};
