// A waiting window follows adb's own device tracking (`adb track-devices -l`) end to end: the
// real adb, its server and simulated phones.

#include "BundledAssistant.h"

#include <QtTest>

namespace {

const QString watchStopped = QStringLiteral("手机连接组件的设备跟踪已停止，改为定时列出手机：");

// Background detection far slower than any test: only the watch can bring a change.
AssistantController::Timing noTick() {
    AssistantController::Timing timing;
    timing.backgroundInterval = std::chrono::hours(1);
    return timing;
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
        // Ready is no waiting stage: the watch is over.
        QCOMPARE(controller->deviceWatchProcessId(), 0);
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

        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(controller->appStatus()->device.serial, phone.serial());
    }
};

QTEST_GUILESS_MAIN(TestEndToEndDeviceWatch)
#include "tst_e2e_device_watch.moc"
