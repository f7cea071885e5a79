// The window follows adb's own device tracking end to end, read from the real adb server:
// the real adb, its server and simulated phones.

#include "AdbServerReply.h"
#include "BundledAssistant.h"
#include "DeviceWatch.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString watchStopped = QStringLiteral("手机连接组件的设备跟踪已停止，改为定时列出手机：");

// Background detection far slower than any test: only the watch can bring a change.
AssistantController::Timing noTick() {
    AssistantController::Timing timing;
    timing.backgroundInterval = std::chrono::hours(1);
    return timing;
}

// The live child processes of this test that run an adb (the assistant's adb runs among them).
QStringList adbChildren() {
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList threads = QDir(QStringLiteral("/proc/%1/task").arg(self))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(self, thread));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : children.readAll().split(' ')) {
            if (id.trimmed().isEmpty())
                continue;
            QFile command(
                QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(id.trimmed())));
            if (command.open(QIODevice::ReadOnly)) {
                const QByteArray line = command.readAll().replace('\0', ' ');
                if (line.contains("adb"))
                    found << QString::fromUtf8(line);
            }
        }
    }
    return found;
}

// The server version that the adb under test expects.
std::optional<int> adbServerVersion(const IsolatedAdbServer& adb) {
    const AdbRun version = adb.run({QStringLiteral("version")});
    return serverVersionOfReport(version.out);
}

bool logged(const AssistantController& controller, const QString& prefix) {
    for (const QString& message : logMessages(controller)) {
        if (message.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

class TestEndToEndDeviceWatch : public QObject {
    Q_OBJECT

private slots:
    void phoneAllowsComputer() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized")),
                 qPrintable(phone.error()));
        const auto controller = bundledController(noTick());
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::phoneConfirmationRequired);
        QTRY_VERIFY2_WITH_TIMEOUT(controller->deviceWatchAlive(),
                                  qPrintable(describeController(*controller)), 30000);

        QVERIFY(phone.setAuthorized(true));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::initializing, AssistantStage::scanning,
                                        AssistantStage::phoneConfirmationRequired,
                                        AssistantStage::checkingPhone, AssistantStage::ready}));
        // The watch goes on in every stage.
        QVERIFY(controller->deviceWatchAlive());
    }

    // While the window waits, adb's server reports the changes: no adb process runs.
    void noAdbChildWhileWaiting() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);
        QTRY_VERIFY2_WITH_TIMEOUT(controller->deviceWatchAlive(),
                                  qPrintable(describeController(*controller)), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->busy() && controller->pendingOperations() == 0,
                                 30000);
        QVERIFY2(adbChildren().isEmpty(), qPrintable(adbChildren().join('\n')));
    }

    // Unplugged on the ready card, the window goes back to waiting by itself, and to the ready
    // card when the phone is back; none of adb's handshake steps shows on the way.
    void phoneUnpluggedOnTheReadyCard() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        const auto controller = bundledController(noTick());
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QTRY_VERIFY2_WITH_TIMEOUT(controller->deviceWatchAlive(),
                                  qPrintable(describeController(*controller)), 30000);
        StageTrail trail(*controller);

        // A network phone leaves adb's list when adb lets it go.
        QSignalSpy changed(controller.get(), &AssistantController::changed);
        const AdbRun disconnect = adb.run({QStringLiteral("disconnect"), phone.serial()});
        QVERIFY2(disconnect.exitCode == 0, qPrintable(disconnect.describe()));
        QVERIFY(changed.wait(30000));
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);

        const AdbRun connect = adb.run({QStringLiteral("connect"), phone.serial()});
        QVERIFY2(connect.exitCode == 0, qPrintable(connect.describe()));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::ready, AssistantStage::noDevice,
                                        AssistantStage::checkingPhone, AssistantStage::ready}));
        QCOMPARE(controller->appStatus()->device.serial, phone.serial());
    }

    // The watch itself against the real server: the list at once, a phone as it arrives, and a
    // server of another version refused.
    void watchReadsTheRealServer() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const std::optional<int> version = adbServerVersion(adb);
        QVERIFY(version);

        DeviceWatch wrong(adb.port(), *version + 1, std::chrono::seconds(8));
        QSignalSpy wrongEnded(&wrong, &DeviceWatch::ended);
        wrong.start();
        QVERIFY(wrongEnded.wait(30000));
        QVERIFY2(wrongEnded.first().first().toString().contains(QStringLiteral("版本")),
                 qPrintable(wrongEnded.first().first().toString()));

        DeviceWatch watch(adb.port(), *version, std::chrono::seconds(8));
        QSignalSpy frames(&watch, &DeviceWatch::frame);
        QSignalSpy ended(&watch, &DeviceWatch::ended);
        watch.start();
        QVERIFY(frames.wait(30000));
        QVERIFY(frames.first().first().value<QList<PhoneDevice>>().isEmpty());

        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QTRY_VERIFY_WITH_TIMEOUT(
            !frames.isEmpty() &&
                frames.last().first().value<QList<PhoneDevice>>().value(0).stateWord ==
                    QStringLiteral("device"),
            30000);
        QStringList words;
        for (const QList<QVariant>& frame : frames) {
            const auto listed = frame.first().value<QList<PhoneDevice>>();
            if (!listed.isEmpty() && (words.isEmpty() || words.last() != listed.first().stateWord))
                words << listed.first().stateWord;
        }
        // adb's own steps on the way in, as the assistant's rule expects them.
        QCOMPARE(words.last(), QStringLiteral("device"));
        qInfo("states on the way in: %s", qPrintable(words.join(QStringLiteral(" → "))));
        QVERIFY(ended.isEmpty());
    }

    // Another tool kills the adb server while the window waits: the watch ends with it, the
    // assistant lists again (which starts a server), and the phone is found once it is back.
    void serverKilledWhileWaiting() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);
        QTRY_VERIFY2_WITH_TIMEOUT(controller->deviceWatchAlive(),
                                  qPrintable(describeController(*controller)), 30000);

        const AdbRun kill = adb.run({QStringLiteral("kill-server")});
        QVERIFY2(kill.finished && kill.exitCode == 0, qPrintable(kill.describe()));
        QTRY_VERIFY2_WITH_TIMEOUT(logged(*controller, watchStopped),
                                  qPrintable(describeController(*controller)), 30000);
        // Its listing, which starts a new server, is over: the phone's `adb connect` meets that
        // server instead of racing it.
        QTRY_VERIFY2_WITH_TIMEOUT(!controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(controller->appStatus()->device.serial, phone.serial());
    }
};

QTEST_GUILESS_MAIN(TestEndToEndDeviceWatch)
#include "tst_e2e_device_watch.moc"
