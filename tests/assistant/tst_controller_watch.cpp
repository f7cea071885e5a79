#include "ControllerFixture.h"
#include "UsbBus.h"

#include <QScopeGuard>
#include <QSignalSpy>

using Stage = AssistantStage;

namespace {

const QString watchStopped = QStringLiteral("手机连接组件的设备跟踪已停止，改为定时列出手机：");
const QString watchBack = QStringLiteral("手机连接组件的设备跟踪已恢复");

FakePhone phoneA() {
    FakePhone phone;
    phone.serial = QStringLiteral("A1B2C3D4E5");
    return phone;
}

// adb prepares and lists no phone; its server reports changes of the list.
FakeAdbScenario watchedScenario(FakeAdbScenario scenario = {}) {
    scenario.preparable().listing({listingOf({})});
    phoneA().addTo(scenario);
    return scenario;
}

// A bus that counts how often the ticks read it.
class CountingUsbBus : public UsbBus {
public:
    explicit CountingUsbBus(std::shared_ptr<int> reads) : m_reads(std::move(reads)) {}
    std::optional<QList<UsbDeviceInfo>> listDevices() override {
        ++*m_reads;
        return QList<UsbDeviceInfo>{};
    }

private:
    std::shared_ptr<int> m_reads;
};

int listings(const FakeAdbBundle& bundle) {
    return bundle.countCalls(QStringLiteral("^devices -l$"));
}

int linesStartingWith(const AssistantController& controller, const QString& prefix) {
    int count = 0;
    for (const QString& message : logMessages(controller))
        count += message.startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace

Q_DECLARE_METATYPE(QList<ListedPhone>)

class ControllerWatchTest : public QObject {
    Q_OBJECT
private slots:
    // Only the watch can bring the change: the tick comes once an hour.
    void changedFrameRefreshesAndSameFrameDoesNot() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        StageRecorder recorder(controller);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        // No child: tracking is a connection to the server.
        QCOMPARE(bundle.calls(), (QStringList{"version", "start-server", "devices -l"}));
        QCOMPARE(bundle.server().requests(), (QStringList{"host:version", "host:track-devices-l"}));
        // The first frame equals the listing: nothing to do.
        QCOMPARE(controller.generation(), quint64(1));
        QCOMPARE(recorder.notifications(), 0);

        bundle.release({{phoneA().serial, QStringLiteral("unauthorized")}});
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(controller.devices().size(), 1);
        QCOMPARE(controller.devices().first().serial, phoneA().serial);

        // The same list again starts nothing.
        const quint64 generation = controller.generation();
        bundle.release({{phoneA().serial, QStringLiteral("unauthorized")}});
        bundle.release({{phoneA().serial, QStringLiteral("unauthorized")}});
        // A later frame shows that the two before it were read.
        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.generation(), generation + 1);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::noDevice, Stage::phoneConfirmationRequired,
                                                  Stage::checkingPhone, Stage::ready}));
        // No listing ran: each refresh took the frame's list.
        QCOMPARE(listings(bundle), 1);
    }

    // A phone plugged in passes through adb's handshake; the window shows none of its steps.
    void arrivingPhoneIsJudgedAfterItsHandshake() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        StageRecorder recorder(controller);

        bundle.release({{phoneA().serial, QStringLiteral("offline")}});
        bundle.release({{phoneA().serial, QStringLiteral("authorizing")}});
        QTRY_COMPARE_WITH_TIMEOUT(
            controller.trackedDevices().value_or(QList<PhoneDevice>{}).value(0).stateWord,
            QStringLiteral("authorizing"), 15000);
        QCOMPARE(controller.stage(), Stage::noDevice);
        QCOMPARE(recorder.notifications(), 0);

        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::noDevice, Stage::checkingPhone, Stage::ready}));
        QCOMPARE(listings(bundle), 1);
    }

    // Still in the handshake when the grace ends: listed again, then judged.
    void arrivingPhoneStuckAfterTheGrace_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<Stage>("stage");
        QTest::newRow("offline") << "offline" << Stage::connectionUnstable;
        QTest::newRow("authorizing") << "authorizing" << Stage::phoneConfirmationRequired;
    }
    void arrivingPhoneStuckAfterTheGrace() {
        QFETCH(QString, state);
        QFETCH(Stage, stage);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.listing({listingOf({}), listingOf({{phoneA().serial, state}})});
        bundle.setScenario(watchedScenario(scenario));
        bundle.release({});
        AssistantController::Timing timing = manualTiming();
        timing.arrivalGrace = std::chrono::milliseconds(300);
        AssistantController controller(bundle.makeTool(), timing);
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        StageRecorder recorder(controller);

        bundle.release({{phoneA().serial, state}});
        WAIT_FOR_STAGE(controller, stage);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::noDevice, stage}));
        // The grace ended without a new frame: one more listing decided.
        QCOMPARE(listings(bundle), 2);
    }

    // adb's tracking sends no frame when a reconnecting phone goes from "offline" to
    // "unauthorized": while a listed phone is in such a step, the ticks list as well.
    void ticksListWhileAPhoneIsInAHandshakeStep() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.listing(
            {listingOf({}), listingOf({{phoneA().serial, QStringLiteral("unauthorized")}})});
        bundle.setScenario(watchedScenario(scenario));
        bundle.release({});
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(listings(bundle), 1);

        bundle.release({{phoneA().serial, QStringLiteral("offline")}});
        WAIT_FOR_STAGE(controller, Stage::connectionUnstable);
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QVERIFY(listings(bundle) >= 2);
    }

    // "重新检测" while a phone is on its way in: the detection waits for it.
    void manualDetectionWaitsForArrivingPhone() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.listing(
            {listingOf({}), listingOf({{phoneA().serial, QStringLiteral("offline")}})});
        bundle.setScenario(watchedScenario(scenario));
        bundle.release({});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        StageRecorder recorder(controller);

        controller.refresh();
        // The listing has come back with the phone on its way in, and the detection waits.
        QTRY_COMPARE_WITH_TIMEOUT(controller.devices().value(0).stateWord,
                                  QStringLiteral("offline"), 15000);
        QVERIFY(controller.busy());
        QCOMPARE(controller.stage(), Stage::scanning);
        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::noDevice, Stage::scanning,
                                                  Stage::checkingPhone, Stage::ready}));
        QVERIFY(!controller.notice());
        QCOMPARE(listings(bundle), 2);
    }

    // The watch comes up while a tick's listing runs; its frame waits for the listing's end.
    void frameDuringRefreshIsActedOnWhenItEnds() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setWatchEnding(true);
        bundle.setScenario(watchedScenario());
        bundle.release({{phoneA().serial, QStringLiteral("unauthorized")}});
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(linesStartingWith(controller, watchStopped) == 1, 15000);

        FakeResponse held = listingOf({});
        held.gate = QStringLiteral("hold");
        FakeAdbScenario holding;
        holding.listing({held});
        bundle.setScenario(watchedScenario(holding));
        // A held listing runs; only then may the watch come back.
        const auto listingHeld = [&] {
            const QRegularExpression listing(QStringLiteral("^devices -l$"));
            return bundle.calls().filter(listing).size() >
                   bundle.finishedCalls().filter(listing).size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(listingHeld() && controller.busy(), 15000);
        bundle.setWatchEnding(false);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QVERIFY(controller.busy());
        QCOMPARE(controller.stage(), Stage::noDevice);

        bundle.openGate(QStringLiteral("hold"));
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(controller.devices().first().serial, phoneA().serial);
    }

    // One connection from start-up to dispose, whatever the stage.
    void watchRunsInEveryStageUntilDispose() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        auto controller = std::make_unique<AssistantController>(bundle.makeTool(), manualTiming());
        controller->start();
        WAIT_FOR_STAGE(*controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller->deviceWatchAlive(), 15000);

        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(*controller, Stage::ready);
        QVERIFY(controller->deviceWatchAlive());
        QCOMPARE(bundle.watchRequests(), 1);
        QCOMPARE(bundle.openWatches(), 1);

        controller->dispose();
        QVERIFY(!controller->deviceWatchRunning());
        QTRY_COMPARE_WITH_TIMEOUT(bundle.openWatches(), 0, 15000);
        controller.reset();
        QCOMPARE(bundle.watchRequests(), 1);
    }

    // A card that offers an action on a phone follows it: gone or no longer in "device", the
    // window detects again by itself.
    void namedPhoneLeavingDetectsAgain_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<Stage>("card");
        QTest::addColumn<QList<ListedPhone>>("frame");
        QTest::addColumn<Stage>("after");
        const QString serial = phoneA().serial;
        QTest::newRow("ready, unplugged")
            << "current" << Stage::ready << QList<ListedPhone>{} << Stage::noDevice;
        QTest::newRow("ready, dropped to offline")
            << "current" << Stage::ready << QList<ListedPhone>{{serial, "offline"}}
            << Stage::connectionUnstable;
        QTest::newRow("ready, trust withdrawn")
            << "current" << Stage::ready << QList<ListedPhone>{{serial, "unauthorized"}}
            << Stage::phoneConfirmationRequired;
        QTest::newRow("app missing, unplugged")
            << "missing" << Stage::appMissing << QList<ListedPhone>{} << Stage::noDevice;
        QTest::newRow("app too old, unplugged")
            << "old" << Stage::appNeedsUpdate << QList<ListedPhone>{} << Stage::noDevice;
    }
    void namedPhoneLeavingDetectsAgain() {
        QFETCH(QString, app);
        QFETCH(Stage, card);
        QFETCH(QList<ListedPhone>, frame);
        QFETCH(Stage, after);
        FakePhone phone = phoneA();
        phone.installed = app != QLatin1String("missing");
        if (app == QLatin1String("old"))
            phone.versionName = QStringLiteral("4.0.0");
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phone));
        bundle.release({{phone.serial}});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, card);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        StageRecorder recorder(controller);
        QSignalSpy changed(&controller, &AssistantController::changed);

        bundle.release(frame);
        QVERIFY(changed.wait(15000));
        WAIT_FOR_STAGE(controller, after);
        QCOMPARE(recorder.stages(), (QList<Stage>{card, after}));
        QVERIFY(!controller.appStatus());
        QCOMPARE(listings(bundle), 1);
    }

    // Unplugged on the ready card and plugged in again: back to ready without a button.
    void phoneReturningToTheReadyCard() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneA()));
        bundle.release({{phoneA().serial}});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        StageRecorder recorder(controller);

        bundle.release({});
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        bundle.release({{phoneA().serial, QStringLiteral("offline")}});
        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::ready, Stage::noDevice, Stage::checkingPhone, Stage::ready}));
    }

    // A result stays, and a phone that arrives while a card names another changes nothing
    // until the user acts.
    void frameThatTakesNothingAwayChangesNothing_data() {
        QTest::addColumn<QString>("permission");
        QTest::addColumn<Stage>("card");
        QTest::addColumn<QList<ListedPhone>>("frame");
        const QString serial = phoneA().serial;
        QTest::newRow("already fixed, unplugged")
            << "granted" << Stage::alreadyFixed << QList<ListedPhone>{};
        QTest::newRow("ready, another phone arriving")
            << "denied" << Stage::ready
            << QList<ListedPhone>{{serial}, {QStringLiteral("B9"), QStringLiteral("offline")}};
        QTest::newRow("ready, another phone ready")
            << "denied" << Stage::ready << QList<ListedPhone>{{serial}, {QStringLiteral("B9")}};
    }
    void frameThatTakesNothingAwayChangesNothing() {
        QFETCH(QString, permission);
        QFETCH(Stage, card);
        QFETCH(QList<ListedPhone>, frame);
        FakePhone phone = phoneA();
        phone.permissionAnswers = {permission};
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phone));
        bundle.release({{phone.serial}});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, card);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        const quint64 generation = controller.generation();
        StageRecorder recorder(controller);

        bundle.release(frame);
        QTRY_COMPARE_WITH_TIMEOUT(controller.trackedDevices().value_or(QList<PhoneDevice>{}).size(),
                                  frame.size(), 15000);
        QCOMPARE(controller.stage(), card);
        QVERIFY(!controller.busy());
        QCOMPARE(controller.generation(), generation);
        QCOMPARE(recorder.notifications(), 0);
        QVERIFY(controller.appStatus());
    }

    // The chooser follows its phones: one leaves, the other is inspected.
    void chooserFollowsItsPhones() {
        FakePhone second = phoneA();
        second.serial = QStringLiteral("B9");
        second.model = QStringLiteral("Mi 11");
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}, {second.serial}})});
        phoneA().addTo(scenario);
        second.addTo(scenario);
        bundle.setScenario(scenario);
        bundle.release({{phoneA().serial}, {second.serial}});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);

        // A third phone arriving changes nothing.
        bundle.release({{phoneA().serial}, {second.serial}, {QStringLiteral("C3")}});
        QTRY_COMPARE_WITH_TIMEOUT(controller.trackedDevices().value_or(QList<PhoneDevice>{}).size(),
                                  3, 15000);
        QCOMPARE(controller.stage(), Stage::chooseDevice);

        bundle.release({{second.serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->device.serial, second.serial);
    }

    // The adb server went away: listing at once, and the watch back on a later tick, with one
    // log line for each.
    void watchEndingByItselfFallsBackAndReturns() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        const auto busReads = std::make_shared<int>(0);
        AssistantController controller(bundle.makeTool(), quickTiming(), nullptr,
                                       std::make_unique<CountingUsbBus>(busReads));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        // Up, and done with a listing that a tick may have started before.
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive() && !controller.busy() &&
                                     controller.pendingOperations() == 0,
                                 15000);
        // While the watch is up the ticks read the bus but list nothing.
        const int before = listings(bundle);
        const int readsBefore = *busReads;
        QTRY_VERIFY_WITH_TIMEOUT(*busReads >= readsBefore + 5, 15000);
        QCOMPARE(listings(bundle), before);

        bundle.setWatchEnding(true);
        QTRY_VERIFY_WITH_TIMEOUT(linesStartingWith(controller, watchStopped) == 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(listings(bundle) >= before + 3, 15000);
        // Tried again meanwhile, with no new line.
        QTRY_VERIFY_WITH_TIMEOUT(bundle.watchRequests() >= 2, 15000);
        QCOMPARE(linesStartingWith(controller, watchStopped), 1);

        bundle.setWatchEnding(false);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QCOMPARE(linesStartingWith(controller, watchBack), 1);
        QCOMPARE(linesStartingWith(controller, watchStopped), 1);
        QCOMPARE(controller.stage(), Stage::noDevice);
    }

    // A watch that says nothing is no watch: it is ended and the listing takes over.
    void watchWithoutFirstFrameFallsBack() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario()); // no frame is ever released
        AssistantController::Timing timing = manualTiming();
        timing.watchStartTimeout = std::chrono::milliseconds(300);
        AssistantController controller(bundle.makeTool(), timing);
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_COMPARE_WITH_TIMEOUT(bundle.watchRequests(), 1, 15000);

        QTRY_VERIFY_WITH_TIMEOUT(linesStartingWith(controller, watchStopped) == 1, 15000);
        QVERIFY(!controller.deviceWatchAlive());
        QTRY_VERIFY_WITH_TIMEOUT(listings(bundle) == 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(bundle.openWatches(), 0, 15000);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
    }

    // A server of another version is the bundled adb's to replace: the listing does, and the
    // watch follows the new server on a later try.
    void serverOfAnotherVersionIsNotFollowed() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.server().setVersion(40);
        bundle.setScenario(watchedScenario());
        bundle.release({});
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(linesStartingWith(controller, watchStopped) == 1, 15000);
        QVERIFY2(logMessages(controller).join('\n').contains(QStringLiteral("版本 40")),
                 qPrintable(logMessages(controller).join('\n')));
        QCOMPARE(bundle.watchRequests(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(listings(bundle) >= 3, 15000);

        bundle.server().setVersion(41);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QCOMPARE(linesStartingWith(controller, watchBack), 1);
    }

    // adb's children would reach another server than the loopback port: the ticks list, and
    // the log says why once.
    void serverElsewhereIsListedInstead() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        qputenv("ANDROID_ADB_SERVER_ADDRESS", "192.0.2.7");
        const auto restore = qScopeGuard([] { qunsetenv("ANDROID_ADB_SERVER_ADDRESS"); });
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(listings(bundle) >= 4, 15000);
        QCOMPARE(linesStartingWith(
                     controller, QStringLiteral("手机连接组件的设备跟踪改为定时列出手机：环境变量 "
                                                "ANDROID_ADB_SERVER_ADDRESS")),
                 1);
        QVERIFY(bundle.server().requests().isEmpty());
        QVERIFY(!controller.deviceWatchRunning());
    }
};

QTEST_GUILESS_MAIN(ControllerWatchTest)
#include "tst_controller_watch.moc"
