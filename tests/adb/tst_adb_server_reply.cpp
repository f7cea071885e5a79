/*
 * Checks the code that speaks adb's host protocol: building a request, reading a reply that
 * arrives in arbitrary pieces, taking the server version out of adb's report, and choosing the
 * server's port from environment variables. Reply cases go through readAll(), which feeds a fresh
 * HostReplyReader one read at a time and merges its results into a single Read to compare with the
 * row. The tests themselves open no socket and start no adb. QtTest calls a _data slot first, then
 * the slot of the same name once per row.
 */
#include "AdbServerReply.h"

#include <QtTest>

namespace {

const QByteArray redmiRow = "127.0.0.1:37789        device product:tapas_global "
                            "model:Redmi_Note_12 device:tapas transport_id:1\n";

// Puts the payload's size in front as four hex digits, zero-padded: 20 bytes give "0014". A
// payload over 0xffff bytes would need a fifth digit and no longer be a valid frame.
QByteArray framed(const QByteArray& payload) {
    return QByteArray::number(payload.size(), 16).rightJustified(4, '0') + payload;
}

struct Read {
    bool accepted = false;
    std::optional<QByteArray> payload;
    QList<QByteArray> frameSerials; // the first serial of each frame ("" for an empty frame)
    std::optional<QString> refused;
    bool error = false;
};

// Merges the results of all reads. accepted and error stick once set, payload and refused keep the
// last value seen, and frames add up in order. Feeding goes on after an error, so a row can check
// that later bytes change nothing.
Read readAll(HostReplyReader::Expect expect, const QList<QByteArray>& reads) {
    HostReplyReader reader(expect);
    Read read;
    for (const QByteArray& bytes : reads) {
        const HostReplyReader::Result result = reader.feed(bytes);
        read.accepted = read.accepted || result.accepted;
        if (result.payload)
            read.payload = result.payload;
        // One read may complete several frames or none. An empty frame still adds an entry, which
        // keeps "no phones" apart from "no frame yet".
        for (const QList<PhoneDevice>& frame : result.frames)
            read.frameSerials.append(frame.isEmpty() ? QByteArray()
                                                     : frame.first().serial.toUtf8());
        if (result.refused)
            read.refused = result.refused;
        read.error = read.error || result.error.has_value();
    }
    return read;
}

} // namespace

// Allows the enum to be a column type for addColumn() and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(HostReplyReader::Expect)

class TestAdbServerReply : public QObject {
    Q_OBJECT

private slots:
    void requestCarriesItsLength() {
        // The length is hexadecimal and counts the whole service name: 20 characters make 0014,
        // and the 12 of the next request make 000c.
        QCOMPARE(hostRequest("host:track-devices-l"), QByteArray("0014host:track-devices-l"));
        QCOMPARE(hostRequest("host:version"), QByteArray("000chost:version"));
    }

    // The expected columns are independent: a reply can be accepted and still end in an error,
    // because OKAY is reported before the length behind it has been checked.
    void replies_data() {
        using Expect = HostReplyReader::Expect;
        QTest::addColumn<Expect>("expect");
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<std::optional<QByteArray>>("payload");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<std::optional<QString>>("refused");
        QTest::addColumn<bool>("error");
        const std::optional<QByteArray> noPayload;
        const std::optional<QString> notRefused;
        const QByteArray one = framed(redmiRow);

        QTest::newRow("version") << Expect::payload << QList<QByteArray>{"OKAY00040029"} << true
                                 << std::optional<QByteArray>("0029") << QList<QByteArray>{}
                                 << notRefused << false;
        // The same bytes as the row above. The reader must keep partial input between calls, since
        // neither the status, the length nor the payload is complete in one read.
        QTest::newRow("version byte by byte")
            << Expect::payload
            << QList<QByteArray>{"O", "K", "A", "Y", "0", "0", "0", "4", "0", "0", "2", "9"} << true
            << std::optional<QByteArray>("0029") << QList<QByteArray>{} << notRefused << false;
        QTest::newRow("no phone at the start: OKAY0000")
            << Expect::frames << QList<QByteArray>{"OKAY0000"} << true << noPayload
            << QList<QByteArray>{""} << notRefused << false;
        // The first cut falls inside the status. The second, after 7 bytes, leaves the four length
        // digits and "127" in one read and the rest of the row in the next.
        QTest::newRow("OKAY and a frame split across reads")
            << Expect::frames << QList<QByteArray>{"OK", "AY" + one.left(7), one.mid(7)} << true
            << noPayload << QList<QByteArray>{"127.0.0.1:37789"} << notRefused << false;
        QTest::newRow("OKAY alone, frames later")
            << Expect::frames << QList<QByteArray>{"OKAY", "0000", one} << true << noPayload
            << QList<QByteArray>{"", "127.0.0.1:37789"} << notRefused << false;
        QTest::newRow("FAIL with adb's message")
            << Expect::frames << QList<QByteArray>{"FAIL0014unknown host service"} << false
            << noPayload << QList<QByteArray>{}
            << std::optional<QString>(QStringLiteral("unknown host service")) << false;
        QTest::newRow("FAIL's message split")
            << Expect::payload << QList<QByteArray>{"FAIL00", "05nop", "e!"} << false << noPayload
            << QList<QByteArray>{} << std::optional<QString>(QStringLiteral("nope!")) << false;
        QTest::newRow("not a status")
            << Expect::frames << QList<QByteArray>{"HTTP/1.1 200"} << false << noPayload
            << QList<QByteArray>{} << notRefused << true;
        // "+123" would pass a lenient hex parser as 291, and the reader would then wait for bytes
        // that never come. It has to be an error at once.
        QTest::newRow("FAIL with a length that is no number")
            << Expect::payload << QList<QByteArray>{"FAIL+123xyz"} << false << noPayload
            << QList<QByteArray>{} << notRefused << true;
        // The error comes from the announced length alone, 65535, before a single payload byte has
        // arrived.
        QTest::newRow("version payload beyond the limit")
            << Expect::payload << QList<QByteArray>{"OKAYffff"} << true << noPayload
            << QList<QByteArray>{} << notRefused << true;
        // All in one read: the complete frame before the bad length must still be delivered along
        // with the error.
        QTest::newRow("frame beyond the limit ends the watch")
            << Expect::frames << QList<QByteArray>{"OKAY" + one + "ffff"} << true << noPayload
            << QList<QByteArray>{"127.0.0.1:37789"} << notRefused << true;
        // As with the plus sign, number parsers often skip a leading space, so " 12a" must be
        // refused explicitly.
        QTest::newRow("frame length with a space")
            << Expect::frames << QList<QByteArray>{"OKAY 12a"} << true << noPayload
            << QList<QByteArray>{} << notRefused << true;
        // The second read would be a valid empty frame on its own. No frame may come out of it,
        // because the reader has lost its place in the stream.
        QTest::newRow("nothing after a broken length counts")
            << Expect::frames << QList<QByteArray>{"OKAYzzzz", "0000"} << true << noPayload
            << QList<QByteArray>{} << notRefused << true;
    }

    void replies() {
        QFETCH(HostReplyReader::Expect, expect);
        QFETCH(QList<QByteArray>, reads);
        const Read read = readAll(expect, reads);
        QTEST(read.accepted, "accepted");
        QTEST(read.payload, "payload");
        QTEST(read.frameSerials, "frames");
        QTEST(read.refused, "refused");
        QTEST(read.error, "error");
    }

    // The wanted number is the last part of "1.0.x" in the first line, so 41 and not the 29 or 36
    // of the line below. Another leading pair, as in 2.1.41, gives no version.
    void serverVersionFromReport_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<std::optional<int>>("version");
        QTest::newRow("Debian's adb 29")
            << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n"
                              "Installed as /usr/lib/android-sdk/platform-tools/adb")
            << std::optional<int>(41);
        QTest::newRow("platform-tools 36, CRLF")
            << QStringLiteral("Android Debug Bridge version 1.0.41\r\nVersion 36.0.0-13206524\r\n")
            << std::optional<int>(41);
        QTest::newRow("an older one")
            << QStringLiteral("Android Debug Bridge version 1.0.32") << std::optional<int>(32);
        QTest::newRow("another program") << QStringLiteral("fakeadb 1.0") << std::optional<int>();
        QTest::newRow("not the first line's form")
            << QStringLiteral("Android Debug Bridge version 2.1.41") << std::optional<int>();
    }
    void serverVersionFromReport() {
        QFETCH(QString, report);
        QTEST(serverVersionOfReport(report), "version");
    }

    // An empty optional means that the settings name a server that can't be used, which differs
    // from unset or empty variables, where 5037 applies.
    void serverPlace_data() {
        QTest::addColumn<QStringList>("variables"); // NAME=VALUE
        QTest::addColumn<std::optional<quint16>>("port");
        QTest::newRow("nothing set: adb's default")
            << QStringList{} << std::optional<quint16>(5037);
        QTest::newRow("a port of its own")
            << QStringList{"ANDROID_ADB_SERVER_PORT=40123"} << std::optional<quint16>(40123);
        QTest::newRow("an empty port is none")
            << QStringList{"ANDROID_ADB_SERVER_PORT="} << std::optional<quint16>(5037);
        QTest::newRow("not a number")
            << QStringList{"ANDROID_ADB_SERVER_PORT=50x"} << std::optional<quint16>();
        QTest::newRow("beyond the ports")
            << QStringList{"ANDROID_ADB_SERVER_PORT=70000"} << std::optional<quint16>();
        QTest::newRow("zero") << QStringList{"ANDROID_ADB_SERVER_PORT=0"}
                              << std::optional<quint16>();
        // The port alone would be fine here; the address is what rules the place out.
        QTest::newRow("another host")
            << QStringList{"ANDROID_ADB_SERVER_ADDRESS=192.168.1.5", "ANDROID_ADB_SERVER_PORT=5037"}
            << std::optional<quint16>();
        QTest::newRow("a socket of another kind")
            << QStringList{"ADB_SERVER_SOCKET=localfilesystem:/tmp/adb"}
            << std::optional<quint16>();
    }
    void serverPlace() {
        QFETCH(QStringList, variables);
        QFETCH(std::optional<quint16>, port);
        QProcessEnvironment environment;
        // Splits at the first equals sign only, so a value may contain more of them.
        // "ANDROID_ADB_SERVER_PORT=" inserts the variable with an empty value, which is not the
        // same as leaving it out.
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        const AdbServerPlace place = adbServerPlace(environment);
        QCOMPARE(place.port, port);
        // A reason is given exactly when there is no port.
        QCOMPARE(place.reason.isEmpty(), port.has_value());
    }
};

QTEST_GUILESS_MAIN(TestAdbServerReply)
#include "tst_adb_server_reply.moc"
