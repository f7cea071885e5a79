#include "ControllerFixture.h"
#include "UsbBus.h"

using Stage = AssistantStage;
using namespace std::chrono_literals;

namespace {

// The bus a test describes; the test changes it while the controller polls.
struct DescribedBus {
    std::optional<QList<UsbDeviceInfo>> devices = QList<UsbDeviceInfo>{};
    int listings = 0;
};

class FakeUsbBus : public UsbBus {
public:
    explicit FakeUsbBus(std::shared_ptr<DescribedBus> bus) : m_bus(std::move(bus)) {}
    std::optional<QList<UsbDeviceInfo>> listDevices() override {
        ++m_bus->listings;
        return m_bus->devices;
    }

private:
    std::shared_ptr<DescribedBus> m_bus;
};

const UsbInterfaceClass mtp{0x06, 0x01, 0x01};
const UsbInterfaceClass adbInterface{0xff, 0x42, 0x01};

UsbDeviceInfo vivoCharging() {
    return {0x2d95, 0x6003, {mtp}};
}
UsbDeviceInfo vivoDebugging() {
    return {0x2d95, 0x6002, {mtp, adbInterface}};
}
UsbDeviceInfo keyboard() {
    return {0x046d, 0xc31c, {{0x03, 0x01, 0x01}}};
}

FakeAdbScenario noPhoneListed() {
    FakeAdbScenario scenario;
    scenario.preparable().listing({listingOf({})});
    return scenario;
}

// A clock the test moves by hand.
struct FakeClock {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    void advance(std::chrono::milliseconds by) { now += by; }
};

// Background detection driven by the test (refresh(false)), on the test's clock.
AssistantController::Timing timingOn(const std::shared_ptr<FakeClock>& clock) {
    AssistantController::Timing timing = manualTiming();
    timing.clock = [clock] { return clock->now; };
    return timing;
}

QStringList usbLines(const AssistantController& controller) {
    return logMessages(controller).filter(QRegularExpression(QStringLiteral("^USB：")));
}

} // namespace

namespace QTest {
template <> inline char* toString(const UsbSighting& sighting) {
    QString text = sighting.known ? QStringLiteral("known") : QStringLiteral("unknown");
    if (sighting.phone)
        text += QStringLiteral(" phone ") + usbIdText(*sighting.phone) +
                (sighting.phone->adbInterface ? QStringLiteral(" adb") : QString());
    if (sighting.debuggingUnreachable)
        text += QStringLiteral(" unreachable");
    return qstrdup(qPrintable(text));
}
} // namespace QTest

class ControllerUsbTest : public QObject {
    Q_OBJECT
private slots:
    // What the bus shows follows the phone through its modes, with one log line and one
    // notification per change and none for polls that find the same.
    void busFollowedWhileNoPhoneIsListed() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(noPhoneListed());
        // adb's device tracking is up, as it normally is: the ticks read the bus without a
        // listing in between, at an interval whose double no pause of a loaded machine passes.
        bundle.release({});
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = QList<UsbDeviceInfo>{keyboard()};
        AssistantController::Timing timing = quickTiming();
        timing.backgroundInterval = 300ms;
        AssistantController controller(bundle.makeTool(), timing, nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QTRY_VERIFY_WITH_TIMEOUT(controller.deviceWatchAlive(), 15000);
        QCOMPARE(controller.usbSighting(), (UsbSighting{true, std::nullopt, false}));
        QCOMPARE(usbLines(controller), QStringList{QStringLiteral("USB：未发现手机")});

        // Quiet polls: nothing new, nothing said.
        StageRecorder recorder(controller);
        int before = bus->listings;
        QTRY_VERIFY_WITH_TIMEOUT(bus->listings >= before + 3, 15000);
        QCOMPARE(recorder.notifications(), 0);
        QCOMPARE(usbLines(controller).size(), 1);

        // A data cable: the phone shows in charging mode.
        bus->devices = QList<UsbDeviceInfo>{keyboard(), vivoCharging()};
        QTRY_VERIFY_WITH_TIMEOUT(controller.usbSighting().phone.has_value(), 15000);
        QCOMPARE(controller.usbSighting().phone->adbInterface, false);
        QVERIFY(recorder.notifications() > 0);
        QCOMPARE(usbLines(controller).last(),
                 QStringLiteral("USB：发现手机（vivo，2d95:6003），未开启 USB 调试"));

        // USB debugging on, yet adb lists nothing: said at once, shown after six seconds of
        // background ticks.
        bus->devices = QList<UsbDeviceInfo>{vivoDebugging()};
        QTRY_VERIFY_WITH_TIMEOUT(controller.usbSighting().phone->adbInterface, 15000);
        QCOMPARE(
            usbLines(controller).last(),
            QStringLiteral("USB：发现手机（vivo，2d95:6002），已开启 USB 调试，但连接组件未列出"));
        QTRY_VERIFY_WITH_TIMEOUT(controller.usbSighting().debuggingUnreachable, 15000);
        recorder.clear();
        before = bus->listings;
        QTRY_VERIFY_WITH_TIMEOUT(bus->listings >= before + 3, 15000);
        QCOMPARE(recorder.notifications(), 0);
        QCOMPARE(usbLines(controller).size(), 3);
        QCOMPARE(controller.stage(), Stage::noDevice);

        // Unplugged.
        bus->devices = QList<UsbDeviceInfo>{};
        QTRY_VERIFY_WITH_TIMEOUT(!controller.usbSighting().phone.has_value(), 15000);
        QCOMPARE(controller.usbSighting().debuggingUnreachable, false);
        QCOMPARE(usbLines(controller).last(), QStringLiteral("USB：未发现手机"));
        QCOMPARE(usbLines(controller).size(), 4);
        // The serial number of the bus is never read, so no line can hold one.
        QCOMPARE(controller.stage(), Stage::noDevice);
    }

    // A bus that cannot be read proves nothing: unknown, and nothing logged.
    void unreadableBusIsUnknown() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(noPhoneListed());
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = std::nullopt;
        AssistantController controller(bundle.makeTool(), manualTiming(), nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(bus->listings, 1);
        QCOMPARE(controller.usbSighting(), UsbSighting{});
        QCOMPARE(usbLines(controller), QStringList{});
    }

    // The bus is read only when adb finds no phone; a listed phone starts the time that
    // shows a phone with USB debugging as held by another program again.
    void listedPhoneStartsTheTimeAgain() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        const QString serial = QStringLiteral("A1B2C3D4E5");
        scenario.preparable().listing(
            {listingOf({}), listingOf({}), listingOf({{serial, "unauthorized"}}), listingOf({})});
        bundle.setScenario(scenario);
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = QList<UsbDeviceInfo>{vivoDebugging()};
        const auto clock = std::make_shared<FakeClock>();
        AssistantController controller(bundle.makeTool(), timingOn(clock), nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(!controller.usbSighting().debuggingUnreachable);

        clock->advance(2s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(bus->listings, 2);
        // Still the phone of the last look, for the tutorial's brand.
        QVERIFY(controller.usbSighting().phone.has_value());

        clock->advance(2s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(bus->listings, 3);
        clock->advance(5s); // six seconds after the first listing, five after the phone's
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(!controller.usbSighting().debuggingUnreachable);
        clock->advance(1s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(controller.usbSighting().debuggingUnreachable);
    }

    // The user's re-detect neither starts nor completes the time: a phone that adb is about to
    // list is not called held by another program because the user pressed "重新检测".
    void manualReDetectDoesNotShortenTheTime() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(noPhoneListed());
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = QList<UsbDeviceInfo>{vivoDebugging()};
        const auto clock = std::make_shared<FakeClock>();
        AssistantController controller(bundle.makeTool(), timingOn(clock), nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        clock->advance(300ms);
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(!controller.usbSighting().debuggingUnreachable);
        clock->advance(6s);
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(!controller.usbSighting().debuggingUnreachable);

        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(controller.usbSighting().debuggingUnreachable);
        // A verdict reached stays through a re-detect that finds the same.
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(controller.usbSighting().debuggingUnreachable);
        QCOMPARE(usbLines(controller),
                 QStringList{QStringLiteral(
                     "USB：发现手机（vivo，2d95:6002），已开启 USB 调试，但连接组件未列出")});
    }

    // A background listing that fails proves nothing about the phone: the time starts again.
    void failedListingStartsTheTimeAgain() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({}), listingOf({}),
                                       failWith(QStringLiteral("error: closed")), listingOf({})});
        bundle.setScenario(scenario);
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = QList<UsbDeviceInfo>{vivoDebugging()};
        const auto clock = std::make_shared<FakeClock>();
        AssistantController controller(bundle.makeTool(), timingOn(clock), nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        clock->advance(4s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(logMessages(controller).contains(QStringLiteral("后台检测失败：error: closed")));

        clock->advance(2s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(!controller.usbSighting().debuggingUnreachable);
        clock->advance(6s);
        controller.refresh(false);
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(controller.usbSighting().debuggingUnreachable);
    }

    // Once a phone is inspected, the bus's old picture is gone.
    void inspectedPhoneClearsTheSighting() {
        FakePhone phone;
        phone.serial = QStringLiteral("A1B2C3D4E5");
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({}), listingOf({{phone.serial}})});
        phone.addTo(scenario);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenario);
        const auto bus = std::make_shared<DescribedBus>();
        bus->devices = QList<UsbDeviceInfo>{vivoCharging()};
        AssistantController controller(bundle.makeTool(), manualTiming(), nullptr,
                                       std::make_unique<FakeUsbBus>(bus));
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QVERIFY(controller.usbSighting().phone.has_value());

        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.usbSighting(), UsbSighting{});
        QCOMPARE(bus->listings, 1);
    }
};

QTEST_GUILESS_MAIN(ControllerUsbTest)
#include "tst_controller_usb.moc"
