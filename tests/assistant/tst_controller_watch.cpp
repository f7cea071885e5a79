#include "ControllerFixture.h"
#include "UsbBus.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>

using Stage = AssistantStage;

namespace {

const QString watchStopped = QStringLiteral("手机连接组件的设备跟踪已停止，改为定时列出手机：");
const QString watchBack = QStringLiteral("手机连接组件的设备跟踪已恢复");

FakePhone phoneA() {
    FakePhone phone;
    phone.serial = QStringLiteral("A1B2C3D4E5");
    return phone;
}

// adb prepares, lists no phone, and follows its list with `track-devices -l`.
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

bool processGone(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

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
        QCOMPARE(bundle.calls(),
                 (QStringList{"version", "start-server", "devices -l", "track-devices -l"}));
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

    void watchRunsOnlyInWaitingStages() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        const qint64 first = controller.deviceWatchProcessId();
        QCOMPARE(bundle.watchProcessIds(), QList<qint64>{first});

        bundle.release({{phoneA().serial}});
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.deviceWatchProcessId(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(first), 15000);

        // Back in a waiting stage, a new watch starts.
        FakeAdbScenario unauthorized;
        unauthorized.listing({listingOf({{phoneA().serial, QStringLiteral("unauthorized")}})});
        bundle.setScenario(watchedScenario(unauthorized));
        bundle.release({{phoneA().serial, QStringLiteral("unauthorized")}});
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QCOMPARE(bundle.watchProcessIds().size(), 2);
        QCOMPARE(controller.deviceWatchProcessId(), bundle.watchProcessIds().last());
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
        QTRY_VERIFY_WITH_TIMEOUT(bundle.watchProcessIds().size() >= 2, 15000);
        QCOMPARE(linesStartingWith(controller, watchStopped), 1);

        bundle.setWatchEnding(false);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QCOMPARE(linesStartingWith(controller, watchBack), 1);
        QCOMPARE(linesStartingWith(controller, watchStopped), 1);
        QCOMPARE(controller.stage(), Stage::noDevice);
    }

    void disposeEndsTheWatch() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(watchedScenario());
        bundle.release({});
        auto controller = std::make_unique<AssistantController>(bundle.makeTool(), manualTiming());
        controller->start();
        WAIT_FOR_STAGE(*controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller->deviceWatchAlive(), 15000);
        const qint64 pid = controller->deviceWatchProcessId();
        QVERIFY(!processGone(pid));

        controller->dispose();
        QCOMPARE(controller->deviceWatchProcessId(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 15000);
        controller.reset();
        QCOMPARE(bundle.watchProcessIds(), QList<qint64>{pid});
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
        QTRY_COMPARE_WITH_TIMEOUT(bundle.watchProcessIds().size(), 1, 15000);
        const qint64 pid = bundle.watchProcessIds().first();

        QTRY_VERIFY_WITH_TIMEOUT(linesStartingWith(controller, watchStopped) == 1, 15000);
        QVERIFY(!controller.deviceWatchAlive());
        QTRY_VERIFY_WITH_TIMEOUT(listings(bundle) == 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 15000);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
    }
};

QTEST_GUILESS_MAIN(ControllerWatchTest)
#include "tst_controller_watch.moc"
