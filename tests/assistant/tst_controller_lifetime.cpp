/*
 * Ends an AssistantController while an adb call, a retry pause or the background timer is still
 * outstanding, and checks that nothing further happens. A test installs a fake adb scenario,
 * brings the controller to the wanted point, calls dispose() or destroys it, and then lets the
 * outstanding work drain. A disposed controller can still be read, so its state is compared
 * through Snapshot. After destruction only a weak_ptr to the adb client and the bundle's call log
 * are left to look at. Call counts taken around the end show that no further command was sent.
 */
#include "ControllerFixture.h"

#include <QSignalSpy>

using Stage = AssistantStage;

// Operations left waiting on adb when the controller is disposed or destroyed. Run these under
// AddressSanitizer as well: a continuation that touched the controller after its end would
// show up there.
namespace {

const QString serial = QStringLiteral("LIFE5678WXYZ");
// The held responses and openGate() must use the same name, or the held call would never finish
// and the waits below would run into their timeouts.
const QString gate = QStringLiteral("release");

FakePhone phone(const QStringList& permissionAnswers = {QStringLiteral("denied")}) {
    FakePhone result;
    result.serial = serial;
    result.permissionAnswers = permissionAnswers;
    return result;
}

// Listing held back until the gate opens.
FakeAdbScenario heldListing() {
    FakeAdbScenario scenario;
    // The inner braces make one listed phone from its serial alone; the state keeps its default,
    // which counts as ready.
    FakeResponse held = listingOf({{serial}});
    held.gate = gate;
    scenario.preparable().listing({held});
    // The phone would answer an inspection, so a listing result that was wrongly acted on would
    // show up as extra calls.
    phone().addTo(scenario);
    return scenario;
}

// Phone ready for a repair whose grant is held back until the gate opens.
FakeAdbScenario heldGrant() {
    FakeAdbScenario scenario;
    FakeResponse held = answer(QString());
    held.gate = gate;
    scenario.on(QStringLiteral(" shell pm grant "), held);
    scenario.preparable().listing({listingOf({{serial}})});
    // Traced: the inspection reads "denied" and leads to ready, the pre-check reads "denied" and
    // lets the grant go out. "granted" is there for a read-back that must not happen once the
    // controller has ended.
    phone({"denied", "denied", "granted"}).addTo(scenario);
    return scenario;
}

// Copies of the controller's observable state, so that two moments can be compared as a whole.
// State that is not listed here is not compared; a new getter has to be added to be covered.
struct Snapshot {
    Stage stage;
    bool busy;
    QList<PhoneDevice> devices;
    std::optional<AppStatus> appStatus;
    std::optional<AssistantFailure> failure;
    QStringList log;

    explicit Snapshot(const AssistantController& controller)
        : stage(controller.stage()), busy(controller.busy()), devices(controller.devices()),
          appStatus(controller.appStatus()), failure(controller.failure()),
          log(controller.logLines()) {}
    // Defaulted, so it compares member by member and needs PhoneDevice, AppStatus and
    // AssistantFailure to be comparable themselves.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

class ControllerLifetimeTest : public QObject {
    Q_OBJECT
private slots:
    void disposeWhileListingPending() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(heldListing());
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        // The call has to be in the log before disposal. Only then is the listing really waiting
        // at the gate, rather than still to be sent.
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")), 1, 15000);

        // Created after start(), so the notifications of the scan itself are not counted. It is in
        // place before dispose(), which therefore must not emit changed either.
        QSignalSpy spy(&controller, &AssistantController::changed);
        controller.dispose();
        QVERIFY(controller.disposed());
        const Snapshot before(controller);
        // dispose() freezes the stage where it was; it does not go back to an idle one.
        QCOMPARE(before.stage, Stage::scanning);

        bundle.openGate(gate);
        // This wait covers the fake adb process, the next one the controller's own continuation.
        // Without the second, the checks could run before a late continuation had its chance to do
        // harm.
        QTRY_COMPARE_WITH_TIMEOUT(bundle.finishedCalls().size(), 3, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.pendingOperations(), 0, 15000);
        QCOMPARE(Snapshot(controller), before);
        QCOMPARE(spy.count(), 0);
        // The listing's result was dropped: no inspection, no background detection.
        QCOMPARE(bundle.calls().size(), 3);
    }

    void destroyWhileListingPending() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(heldListing());
        // The pointer is moved into the controller below and only a weak one is kept. A strong
        // reference left in the test would keep expired() false for good.
        std::shared_ptr<AdbTool> tool = bundle.makeTool();
        const std::weak_ptr<AdbTool> watched = tool;
        auto controller = std::make_unique<AssistantController>(std::move(tool), quickTiming());
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")), 1, 15000);

        // The spy keeps its own record, so count() may still be read after the controller it
        // listened to is gone.
        QSignalSpy spy(controller.get(), &AssistantController::changed);
        controller.reset();
        QVERIFY(!watched.expired()); // the pending listing still holds the adb client

        bundle.openGate(gate);
        // The continuation ran to its end and released the last reference.
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 15000);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(bundle.calls().size(), 3);
    }

    void disposeWhileRepairPending() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(heldGrant());
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        controller.repair();
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(QStringLiteral(" pm grant ")), 1, 15000);
        // Taken while the grant is held, so the grant is already included. Once as many calls have
        // finished, the grant has finished too.
        const int callsBefore = bundle.calls().size();

        QSignalSpy spy(&controller, &AssistantController::changed);
        controller.dispose();
        const Snapshot before(controller);
        QCOMPARE(before.stage, Stage::fixing);
        // Busy stays true after disposal although nothing will ever clear it, so a caller must not
        // wait for it to drop.
        QVERIFY(before.busy);

        bundle.openGate(gate);
        QTRY_COMPARE_WITH_TIMEOUT(bundle.finishedCalls().size(), callsBefore, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.pendingOperations(), 0, 15000);
        QCOMPARE(Snapshot(controller), before);
        QCOMPARE(spy.count(), 0);
        // No read-back after the voided grant.
        QCOMPARE(bundle.calls().size(), callsBefore);
    }

    void destroyWhileRepairPending() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(heldGrant());
        std::shared_ptr<AdbTool> tool = bundle.makeTool();
        const std::weak_ptr<AdbTool> watched = tool;
        auto controller = std::make_unique<AssistantController>(std::move(tool), quickTiming());
        controller->start();
        WAIT_FOR_STAGE(*controller, Stage::ready);
        controller->repair();
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(QStringLiteral(" pm grant ")), 1, 15000);
        const int callsBefore = bundle.calls().size();

        QSignalSpy spy(controller.get(), &AssistantController::changed);
        controller.reset();
        bundle.openGate(gate);
        // There is no pendingOperations() to ask any more. The release of the adb client is the
        // sign that the continuation has ended, so the counts are checked only after it.
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 15000);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(bundle.calls().size(), callsBefore);
    }

    // Destroyed during the pause before the one retry: the retry never runs.
    void destroyDuringRetryPause() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{serial}})});
        // The very first getprop fails with a broken connection, which is what starts the pause.
        scenario.on(phone().shellPattern(QStringLiteral("getprop$")),
                    failWith(QStringLiteral("error: device offline")));
        phone().addTo(scenario);
        bundle.setScenario(scenario);
        std::shared_ptr<AdbTool> tool = bundle.makeTool();
        const std::weak_ptr<AdbTool> watched = tool;
        // A long pause, so that the controller surely goes away within it.
        auto controller = std::make_unique<AssistantController>(
            std::move(tool),
            AssistantController::Timing{std::chrono::hours(1), std::chrono::seconds(3)});
        controller->start();
        // This log line tells that the first attempt has failed and the pause has begun.
        // Destroying the controller earlier would test a pending command instead.
        QTRY_VERIFY_WITH_TIMEOUT(
            logMessages(*controller).contains(QStringLiteral("手机连接短暂中断，正在自动重试")),
            15000);

        controller.reset();
        // The pause lasts an hour but the client must be released within 15 seconds, so the end of
        // the controller has to end the pause as well.
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 15000);
        QCOMPARE(bundle.countCalls(QStringLiteral("shell getprop$")), 1);
    }

    void disposedControllerIgnoresOperations() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{serial}})});
        phone().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        const int callsBefore = bundle.calls().size();

        QSignalSpy spy(&controller, &AssistantController::changed);
        controller.dispose();
        const Snapshot before(controller);
        // At ready, with an app status at hand, repair() would normally begin a pre-check. That
        // nothing happens here is therefore due to the disposal, and the second dispose() must be
        // just as quiet.
        controller.start();
        controller.refresh();
        controller.refresh(false);
        controller.repair();
        controller.revoke();
        controller.chooseListedPhone(serial, 0);
        controller.dispose();
        QCOMPARE(controller.pendingOperations(), 0);
        QCOMPARE(Snapshot(controller), before);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(bundle.calls().size(), callsBefore);
    }

    // Disposal stops background detection.
    void disposeStopsBackgroundDetection() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({})});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        const int listings = bundle.countCalls(QStringLiteral("^devices -l$"));
        // Makes sure that background detection is running at all. Without this, an unchanged count
        // after disposal would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")) > listings,
                                 15000);

        controller.dispose();
        // A poll may be under way at the moment of disposal. It is drained first, so that its
        // listing belongs to the baseline and not to the calls that must not come.
        QTRY_COMPARE_WITH_TIMEOUT(controller.pendingOperations(), 0, 15000);
        const int afterDispose = bundle.countCalls(QStringLiteral("^devices -l$"));
        // Ten intervals: the timer would have fired several times.
        QTest::qWait(10 * int(quickTiming().backgroundInterval.count()));
        QCOMPARE(bundle.countCalls(QStringLiteral("^devices -l$")), afterDispose);
    }
};

// The tests need an event loop for timers and signals but no windows, so they also run without a
// display.
QTEST_GUILESS_MAIN(ControllerLifetimeTest)
#include "tst_controller_lifetime.moc"
