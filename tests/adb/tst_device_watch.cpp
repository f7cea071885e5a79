// The device watch against a small adb server of the test's own on a loopback port.
#include "DeviceWatch.h"
#include "FakeAdbServer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray redmiRow = "127.0.0.1:37789        device product:tapas_global "
                            "model:Redmi_Note_12 device:tapas transport_id:1\n";
constexpr int serverVersion = 41;

QString endReason(const QSignalSpy& ended) {
    return ended.isEmpty() ? QString() : ended.first().first().toString();
}

} // namespace

class TestDeviceWatch : public QObject {
    Q_OBJECT

private slots:
    void followsTheServersFrames() {
        FakeAdbServer server(serverVersion);
        QVERIFY(server.listen());
        server.release({});
        DeviceWatch watch(server.port(), serverVersion, std::chrono::seconds(8));
        QSignalSpy frames(&watch, &DeviceWatch::frame);
        QSignalSpy ended(&watch, &DeviceWatch::ended);
        watch.start();
        QTRY_COMPARE(frames.size(), 1);
        QVERIFY(watch.alive());
        QVERIFY(frames.first().first().value<QList<PhoneDevice>>().isEmpty());
        QCOMPARE(server.requests(), (QStringList{"host:version", "host:track-devices-l"}));

        // A frame cut in three reads is one list.
        const QByteArray frame = FakeAdbServer::framed(redmiRow);
        server.sendRaw(frame.left(2));
        QTest::qWait(0);
        server.sendRaw(frame.mid(2, 30));
        QTest::qWait(0);
        server.sendRaw(frame.mid(32));
        QTRY_COMPARE(frames.size(), 2);
        const auto listed = frames.at(1).first().value<QList<PhoneDevice>>();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().serial, QStringLiteral("127.0.0.1:37789"));
        QCOMPARE(listed.first().state, AdbDeviceState::ready);
        QVERIFY(ended.isEmpty());

        // Stopped, it closes its connection and says nothing.
        watch.stop();
        QVERIFY(!watch.running());
        QTRY_COMPARE(server.openTrackingConnections(), 0);
        QVERIFY(ended.isEmpty());
    }

    // Each way the watch ends by itself, with its reason for the log.
    void endsWithReason_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("FAIL with a message")
            << "refused" << QStringLiteral("连接组件服务拒绝了请求：unknown host service");
        QTest::newRow("another server version")
            << "version" << QStringLiteral("连接组件服务的版本 40 与随附连接组件的版本 41 不同");
        QTest::newRow("an oversized length")
            << "oversized" << QStringLiteral("无法读取连接组件服务的回答：");
        QTest::newRow("the server closes") << "closing" << QStringLiteral("连接组件服务关闭了连接");
        QTest::newRow("no server on the port")
            << "absent" << QStringLiteral("无法连接连接组件服务");
        QTest::newRow("no first list in time")
            << "silent" << QStringLiteral("连接组件服务未在 0.3 秒内报告手机列表");
    }
    void endsWithReason() {
        QFETCH(QString, how);
        QFETCH(QString, reasonStart);
        FakeAdbServer server(how == QLatin1String("version") ? 40 : serverVersion);
        QVERIFY(server.listen());
        quint16 port = server.port();
        if (how == QLatin1String("refused"))
            server.setRefusal(QByteArray("unknown host service"));
        if (how != QLatin1String("silent"))
            server.release({});
        if (how == QLatin1String("absent")) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        } // closed here: nothing listens on it any more

        DeviceWatch watch(port, serverVersion, std::chrono::milliseconds(300));
        QSignalSpy frames(&watch, &DeviceWatch::frame);
        QSignalSpy ended(&watch, &DeviceWatch::ended);
        watch.start();
        if (how == QLatin1String("oversized") || how == QLatin1String("closing")) {
            QTRY_COMPARE(frames.size(), 1);
            if (how == QLatin1String("oversized"))
                server.sendRaw("ffff");
            else
                server.setClosing(true);
        }
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY2(endReason(ended).startsWith(reasonStart), qPrintable(endReason(ended)));
        QVERIFY(!watch.running());
        QVERIFY(!watch.alive());
        if (how == QLatin1String("version"))
            QCOMPARE(server.requests(), QStringList{"host:version"});
        // Ended once, for good.
        QTest::qWait(50);
        QCOMPARE(ended.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDeviceWatch)
#include "tst_device_watch.moc"
