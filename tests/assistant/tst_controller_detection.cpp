#include "ControllerFixture.h"

#include <QSignalSpy>

using Stage = AssistantStage;

namespace {

const QString stillNoDevice =
    QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。");
const QString retryLine = QStringLiteral("手机连接短暂中断，正在自动重试");

FakePhone phoneA() {
    FakePhone phone;
    phone.serial = QStringLiteral("A1B2C3D4E5");
    return phone;
}

FakePhone phoneB() {
    FakePhone phone;
    phone.serial = QStringLiteral("ZX9Y8W7V6U");
    phone.manufacturer = QStringLiteral("OPPO");
    return phone;
}

FakeAdbScenario withPhones(const QList<ListedPhone>& listed, const QList<FakePhone>& phones) {
    FakeAdbScenario scenario;
    scenario.preparable().listing({listingOf(listed)});
    for (const FakePhone& phone : phones)
        phone.addTo(scenario);
    return scenario;
}

} // namespace

class ControllerDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void launchWithoutPhone() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({}, {}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        StageRecorder recorder(controller);

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::initializing, Stage::scanning, Stage::noDevice}));
        QCOMPARE(controller.notice(), std::nullopt);
        QCOMPARE(controller.failure(), std::nullopt);
        QCOMPARE(logMessages(controller), QStringList{QStringLiteral("手机连接组件初始化成功")});
        QCOMPARE(bundle.calls(), (QStringList{"version", "start-server", "devices -l"}));

        // Re-detecting with still no phone adds the hint.
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(controller.notice(), stillNoDevice);
        QCOMPARE(controller.noticeText(), stillNoDevice);

        // The next manual detection starts without it and finds the phone.
        bundle.setScenario(withPhones({{phoneA().serial}}, {phoneA()}));
        recorder.clear();
        controller.refresh();
        QTRY_VERIFY(controller.busy());
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.notice(), std::nullopt);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::noDevice, Stage::scanning,
                                                  Stage::checkingPhone, Stage::ready}));
    }

    // The real two-second interval, with no user action.
    void phoneFoundByBackgroundDetection() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({}, {}));
        AssistantController controller(bundle.makeTool(), AssistantController::Timing{});
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        StageRecorder recorder(controller);
        bundle.setScenario(withPhones({{phoneA().serial}}, {phoneA()}));
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::noDevice, Stage::checkingPhone, Stage::ready}));
        QCOMPARE(controller.notice(), std::nullopt);
        QCOMPARE(controller.appStatus()->device.serial, phoneA().serial);
        QCOMPARE(controller.appStatus()->device.manufacturer, QStringLiteral("Xiaomi"));
    }

    void backgroundDetection_data() {
        QTest::addColumn<QList<ListedPhone>>("listed");
        QTest::addColumn<Stage>("expected");
        QTest::newRow("unauthorized") << QList<ListedPhone>{{"A1B2C3D4E5", "unauthorized"}}
                                      << Stage::phoneConfirmationRequired;
        QTest::newRow("offline") << QList<ListedPhone>{{"A1B2C3D4E5", "offline"}}
                                 << Stage::connectionUnstable;
        QTest::newRow("recovery") << QList<ListedPhone>{{"A1B2C3D4E5", "recovery"}}
                                  << Stage::unsupportedDeviceState;
        QTest::newRow("unauthorized before offline")
            << QList<ListedPhone>{{"Z0000001", "offline"}, {"A1B2C3D4E5", "unauthorized"}}
            << Stage::phoneConfirmationRequired;
        // The handshake of every connection: the phone is fine, it has not answered yet.
        QTest::newRow("authorizing") << QList<ListedPhone>{{"A1B2C3D4E5", "authorizing"}}
                                     << Stage::phoneConfirmationRequired;
        QTest::newRow("connecting")
            << QList<ListedPhone>{{"A1B2C3D4E5", "connecting"}} << Stage::connectionUnstable;
        QTest::newRow("no permissions")
            << QList<ListedPhone>{{"A1B2C3D4E5",
                                   "no permissions (missing udev rules? user is in "
                                   "the plugdev group); see "
                                   "[http://developer.android.com/tools/device.html]"}}
            << Stage::unsupportedDeviceState;
    }
    // An adb before transport ids: nothing reaches a phone whose serial it cannot read.
    void phoneWithoutSerialOrTransportIsNotInspected() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing(
            {answer(QStringLiteral("List of devices attached\n(no serial number)  device usb:1-1 "
                                   "model:Redmi_Note_12\n\n"))});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::unsupportedDeviceState);
        QCOMPARE(controller.devices().size(), 1);
        QCOMPARE(bundle.countCalls(QStringLiteral(" shell ")), 0);
        QVERIFY(logMessages(controller)
                    .contains(QStringLiteral("连接组件列出的手机状态：(no serial number) device")));
    }

    void backgroundDetection() {
        QFETCH(QList<ListedPhone>, listed);
        QFETCH(Stage, expected);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({}, {}));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        bundle.setScenario(withPhones(listed, {}));
        WAIT_FOR_STAGE(controller, expected);
        QCOMPARE(controller.devices().size(), listed.size());
        QCOMPARE(controller.appStatus(), std::nullopt);
    }

    // A phone that adb lists offline at the first listing is on its way in: the detection waits
    // out its handshake (listing again when the grace ends) instead of calling it unstable.
    void offlineThenReady() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing(
            {listingOf({{phoneA().serial, "offline"}}), listingOf({{phoneA().serial}})});
        phoneA().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), quickTiming());
        StageRecorder recorder(controller);

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::initializing, Stage::scanning,
                                                  Stage::checkingPhone, Stage::ready}));
        QCOMPARE(bundle.countCalls(QStringLiteral("^devices -l$")), 2);
    }

    void oneReadyPhoneWins() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(
            withPhones({{phoneB().serial, "unauthorized"}, {phoneA().serial}}, {phoneA()}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->device.serial, phoneA().serial);
        QCOMPARE(controller.devices().size(), 2);
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s ") + phoneB().serial), 0);
    }

    void twoReadyPhonesAskForAChoice() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(
            withPhones({{phoneA().serial}, {phoneB().serial}}, {phoneA(), phoneB()}));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QCOMPARE(controller.appStatus(), std::nullopt);
        // Each phone is asked for its name, nothing more, until the user chooses.
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s ")), 2);
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s \\S+ shell getprop$")), 2);

        // No background detection here: unplugging one phone goes unnoticed. The timer gets
        // many chances to fire meanwhile.
        bundle.setScenario(withPhones({{phoneB().serial}}, {phoneB()}));
        QTest::qWait(10 * int(quickTiming().backgroundInterval.count()));
        QCOMPARE(controller.stage(), Stage::chooseDevice);
        QCOMPARE(bundle.countCalls(QStringLiteral("^devices -l$")), 1);

        controller.chooseListedPhone(phoneB().serial, 0);
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->device.serial, phoneB().serial);
        QCOMPARE(controller.appStatus()->device.manufacturer, QStringLiteral("OPPO"));
        // The other phone was only asked for its name.
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s ") + phoneA().serial), 1);
    }

    // Two phones that adb lists as "(no serial number)": each row of the chooser reaches its
    // own phone through its transport, whichever is chosen first.
    void phonesWithoutSerialAreChosenByTransport_data() {
        QTest::addColumn<QList<qint64>>("order");
        QTest::newRow("first, then second") << QList<qint64>{1, 2};
        QTest::newRow("second, then first") << QList<qint64>{2, 1};
    }
    void phonesWithoutSerialAreChosenByTransport() {
        QFETCH(QList<qint64>, order);
        const QString noSerial = QLatin1String(unreadableSerial);
        FakePhone first;
        first.serial = noSerial;
        first.target = QStringLiteral("-t 1");
        FakePhone second = first;
        second.target = QStringLiteral("-t 2");
        second.manufacturer = QStringLiteral("OPPO");
        second.model = QStringLiteral("PJZ110");
        const QHash<qint64, QString> makers{{1, first.manufacturer}, {2, second.manufacturer}};
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        // The listing numbers the transports 1 and 2.
        bundle.setScenario(
            withPhones({{noSerial}, {noSerial, "device", "PJZ110"}}, {first, second}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);

        for (const qint64 transport : order) {
            const qint64 other = transport == 1 ? 2 : 1;
            const int otherCalls = bundle.countCalls(QStringLiteral("^-t %1 ").arg(other));
            controller.chooseListedPhone(noSerial, transport);
            WAIT_FOR_STAGE(controller, Stage::ready);
            QCOMPARE(controller.appStatus()->device.transportId, transport);
            QCOMPARE(controller.appStatus()->device.manufacturer, makers.value(transport));
            QVERIFY(bundle.countCalls(QStringLiteral("^-t %1 shell ").arg(transport)) > 0);
            QCOMPARE(bundle.countCalls(QStringLiteral("^-t %1 ").arg(other)), otherCalls);
            controller.refresh();
            WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        }
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s ")), 0);
        QCOMPARE(bundle.countCalls(QStringLiteral("^-t 0 ")), 0);
    }

    // A row whose phone is no longer listed, or that names no phone, chooses nothing.
    void chooserRowWithoutAListedPhone() {
        const QString noSerial = QLatin1String(unreadableSerial);
        FakePhone first;
        first.serial = noSerial;
        first.target = QStringLiteral("-t 1");
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({{noSerial}, {noSerial}}, {first}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        const int calls = bundle.calls().size();
        controller.chooseListedPhone(noSerial, 0);
        controller.chooseListedPhone(noSerial, 3);
        controller.chooseListedPhone(phoneA().serial, 1);
        QCOMPARE(controller.stage(), Stage::chooseDevice);
        QCOMPARE(controller.busy(), false);
        QCOMPARE(bundle.calls().size(), calls);
    }

    void appStatusChoosesStage_data() {
        QTest::addColumn<FakePhone>("phone");
        QTest::addColumn<Stage>("expected");
        QTest::addColumn<QString>("versionLine");

        FakePhone missing = phoneA();
        missing.installed = false;
        QTest::newRow("app missing") << missing << Stage::appMissing << QString();

        FakePhone old = phoneA();
        old.versionName = QStringLiteral("4.5.0");
        old.versionCode = QStringLiteral("9999");
        QTest::newRow("old version")
            << old << Stage::appNeedsUpdate
            << "Zorvan版本诊断：versionName=4.5.0，versionCode=9999，兼容=false，版本低于 4.5.1";

        FakePhone noCode = phoneA();
        noCode.versionCode.clear();
        QTest::newRow("version code unreadable")
            << noCode << Stage::appNeedsUpdate
            << "Zorvan版本诊断：versionName=4.6.0，versionCode=未知，兼容=false，versionCode "
               "无法可靠解析";

        FakePhone noName = phoneA();
        noName.versionName.clear();
        QTest::newRow("version name unreadable") << noName << Stage::appNeedsUpdate
                                                 << "Zorvan版本诊断：versionName=未知，versionCode="
                                                    "1300，兼容=false，versionName 无法可靠解析";

        FakePhone undeclared = phoneA();
        undeclared.declaresPermission = false;
        QTest::newRow("permission not declared")
            << undeclared << Stage::appNeedsUpdate
            << "Zorvan版本诊断：versionName=4.6.0，versionCode=1300，兼容=true，版本高于最低要求";

        FakePhone granted = phoneA();
        granted.permissionAnswers = {QStringLiteral("granted")};
        QTest::newRow("already granted")
            << granted << Stage::alreadyFixed
            << "Zorvan版本诊断：versionName=4.6.0，versionCode=1300，兼容=true，版本高于最低要求";

        FakePhone minimum = phoneA();
        minimum.versionName = QStringLiteral("4.5.1");
        minimum.versionCode = QStringLiteral("1212");
        QTest::newRow("ready at the minimum")
            << minimum << Stage::ready
            << "Zorvan版本诊断：versionName=4.5.1，versionCode=1212，兼容=true，版本达到最低要求";

        FakePhone unknownPermission = phoneA();
        unknownPermission.permissionAnswers = {QStringLiteral("maybe")};
        QTest::newRow("ready with unknown permission")
            << unknownPermission << Stage::ready
            << "Zorvan版本诊断：versionName=4.6.0，versionCode=1300，兼容=true，版本高于最低要求";
    }
    void appStatusChoosesStage() {
        QFETCH(FakePhone, phone);
        QFETCH(Stage, expected);
        QFETCH(QString, versionLine);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({{phone.serial}}, {phone}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, expected);

        QStringList expectedLog{
            QStringLiteral("手机连接组件初始化成功"),
            QStringLiteral("已识别 Android 手机，系统版本 14，机型 Xiaomi Redmi Note 12")};
        if (!versionLine.isEmpty())
            expectedLog.append(versionLine);
        QCOMPARE(logMessages(controller), expectedLog);
        QVERIFY(controller.appStatus());
        QCOMPARE(controller.appStatus()->installed, phone.installed);
        QCOMPARE(controller.appStatus()->device.androidVersion, QStringLiteral("14"));
        if (!phone.installed)
            QCOMPARE(bundle.countCalls(QStringLiteral(" dumpsys ")), 0);
    }

    void transientDisconnectHealsOnRetry() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}})});
        scenario.on(
            phoneA().shellPattern(QStringLiteral("getprop$")),
            {failWith(QStringLiteral("error: device offline")), answer(phoneA().getprop())});
        phoneA().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        StageRecorder recorder(controller);

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(logMessages(controller).count(retryLine), 1);
        QCOMPARE(bundle.countCalls(QStringLiteral("shell getprop$")), 2);
        QVERIFY(!recorder.stages().contains(Stage::failure));
        QCOMPARE(controller.failure(), std::nullopt);
    }

    // adb refuses commands while the phone is still in its handshake: one retry, as for a
    // short break, and a second refusal is a lost connection.
    void handshakeRefusalIsRetriedOnce_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<Stage>("expected");
        QTest::newRow("authorizing once") << "error: device still authorizing" << 1 << Stage::ready;
        QTest::newRow("connecting once") << "error: device still connecting" << 1 << Stage::ready;
        QTest::newRow("authorizing twice")
            << "error: device still authorizing" << 2 << Stage::failure;
    }
    void handshakeRefusalIsRetriedOnce() {
        QFETCH(QString, refusal);
        QFETCH(int, refusals);
        QFETCH(Stage, expected);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}})});
        QList<FakeResponse> responses(refusals, failWith(refusal));
        responses.append(answer(phoneA().getprop()));
        scenario.on(phoneA().shellPattern(QStringLiteral("getprop$")), responses);
        phoneA().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());

        controller.start();
        WAIT_FOR_STAGE(controller, expected);
        QCOMPARE(logMessages(controller).count(retryLine), 1);
        QCOMPARE(bundle.countCalls(QStringLiteral("shell getprop$")), 2);
        if (expected == Stage::failure)
            QCOMPARE(controller.failure()->code, AssistantErrorCode::transportLost);
        else
            QCOMPARE(controller.failure(), std::nullopt);
    }

    // A listing's phones outside "device" are logged with adb's own word, once while they stay.
    void listingLogsAdbsStateWord() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial, "authorizing"}}),
                                       listingOf({{phoneA().serial, "authorizing"}}),
                                       listingOf({{phoneA().serial, "unauthorized"}})});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QTRY_VERIFY_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")) >= 4, 15000);

        const QString hidden = QString(4, QChar(0x2022)) + phoneA().serial.right(4);
        const QStringList lines = logMessages(controller).filter(QStringLiteral("连接组件列出"));
        QCOMPARE(lines, (QStringList{QStringLiteral("连接组件列出的手机状态：") + hidden +
                                         QStringLiteral(" authorizing"),
                                     QStringLiteral("连接组件列出的手机状态：") + hidden +
                                         QStringLiteral(" unauthorized")}));
    }

    void secondDropEndsInFailure() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}})});
        scenario.on(phoneA().shellPattern(QStringLiteral("getprop$")),
                    failWith("error: device '" + phoneA().serial + "' not found"));
        phoneA().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(bundle.countCalls(QStringLiteral("shell getprop$")), 2);
        QCOMPARE(logMessages(controller).count(retryLine), 1);
        QCOMPARE(controller.failure()->code, AssistantErrorCode::transportLost);
        QCOMPARE(controller.stageBeforeFailure(), Stage::checkingPhone);
        // The listed serial is hidden in the detail and in the log.
        const QString hidden = QString(4, QChar(0x2022)) + phoneA().serial.right(4);
        QCOMPARE(controller.failure()->detail, "error: device '" + hidden + "' not found");
        QVERIFY(!controller.diagnosticsText().contains(phoneA().serial));
        QVERIFY(
            logMessages(controller).contains("操作失败：error: device '" + hidden + "' not found"));
    }

    void lostAuthorisationDuringInspection() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}})});
        scenario.on(phoneA().shellPattern(QStringLiteral("am get-current-user$")),
                    failWith(QStringLiteral("error: device unauthorized.\nThis adb server's "
                                            "$ADB_VENDOR_KEYS is not set")));
        phoneA().addTo(scenario);
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(logMessages(controller).last(), QStringLiteral("手机需要重新确认 USB 调试授权"));
        QCOMPARE(controller.failure(), std::nullopt);
    }

    void preparingFailsOnChangedAdb() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({}, {}));
        AssistantController controller(bundle.makeToolWithWrongDigest(), quickTiming());
        StageRecorder recorder(controller);

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::initializing, Stage::failure}));
        const AssistantFailure failure = *controller.failure();
        QCOMPARE(failure.code, AssistantErrorCode::adbUnavailable);
        QCOMPARE(failure.title, QStringLiteral("修复工具启动失败"));
        QCOMPARE(failure.detail,
                 QStringLiteral("手机连接组件校验失败：Bad state: 手机连接组件文件损坏：adb"));
        QCOMPARE(controller.stageBeforeFailure(), Stage::initializing);
        QCOMPARE(
            logMessages(controller),
            QStringList{"操作失败：手机连接组件校验失败：Bad state: 手机连接组件文件损坏：adb"});
        QCOMPARE(bundle.calls(), QStringList());
    }

    // The retry of an adbUnavailable failure is start: the component is prepared anew.
    void startAgainAfterAdbUnavailable() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.on(QStringLiteral("^version$"),
                    {failWith(QStringLiteral("adb: cannot open libusb")),
                     answer(QStringLiteral("Android Debug Bridge version 1.0.41\n"))});
        scenario.preparable().listing({listingOf({})});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(controller.failure()->code, AssistantErrorCode::adbUnavailable);
        QCOMPARE(controller.failure()->detail, QStringLiteral("adb: cannot open libusb"));

        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(bundle.calls(), (QStringList{"version", "version", "start-server", "devices -l"}));
        QCOMPARE(controller.failure(), std::nullopt);
        QCOMPARE(controller.stageBeforeFailure(), std::nullopt);
    }

    // The first listing at start-up never answers: time-out, not adbUnavailable. Its retry
    // (a re-detection) that finds no phone starts background detection, which then finds the
    // phone by itself. Waits for adb's own 8 s time-out.
    void startupListingTimesOut() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        FakeResponse never = listingOf({});
        never.gate = QStringLiteral("never");
        scenario.preparable().listing({never, listingOf({})});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), quickTiming());

        controller.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.stage() == Stage::failure, 30000);
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(controller.failure()->code, AssistantErrorCode::timeout);
        QCOMPARE(controller.failure()->title, QStringLiteral("手机响应超时"));
        QCOMPARE(controller.stageBeforeFailure(), Stage::scanning);

        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        bundle.setScenario(withPhones({{phoneA().serial}}, {phoneA()}));
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->device.serial, phoneA().serial);
    }

    // A background poll that went through checkingPhone and came back to the stage it began in
    // (the phone withdrew its trust meanwhile) must tell the screens that it is over.
    void pollBackWhereItBeganEndsIdleOnScreen() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({{phoneA().serial, "unauthorized"}}, {}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);

        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phoneA().serial}})});
        scenario.on(phoneA().shellPattern(QStringLiteral("getprop$")),
                    failWith(QStringLiteral("error: device unauthorized.")));
        bundle.setScenario(scenario);
        QList<std::pair<Stage, bool>> seen; // stage and busy at each notification
        connect(&controller, &AssistantController::changed, this, [&] {
            seen.append({controller.stage(), controller.busy()});
        });

        controller.refresh(false); // what the background tick starts
        QTRY_VERIFY_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("shell getprop$")) == 1 &&
                                     controller.pendingOperations() == 0,
                                 15000);
        QCOMPARE(controller.stage(), Stage::phoneConfirmationRequired);
        QVERIFY(!controller.busy());
        QVERIFY(seen.contains(std::pair{Stage::checkingPhone, true}));
        QCOMPARE(seen.last(), (std::pair{Stage::phoneConfirmationRequired, false}));
    }

    // The inspection's commands always print something on a phone that is there; an empty
    // answer is a connection lost after the phone took the command, retried once like one.
    void emptyAnswerIsRetriedOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("usual"); // the phone's answer once the connection is back
        QTest::addColumn<int>("emptyAnswers");
        QTest::addColumn<Stage>("expected");

        const FakePhone phone = phoneA();
        QTest::newRow("getprop once") << "getprop$" << phone.getprop() << 1 << Stage::ready;
        QTest::newRow("package list once")
            << "pm list packages --user 0$" << phone.packageList() << 1 << Stage::ready;
        QTest::newRow("dumpsys once") << "dumpsys package " << phone.dumpsys() << 1 << Stage::ready;
        QTest::newRow("current user twice") << "am get-current-user$"
                                            << "0\n"
                                            << 2 << Stage::failure;
        QTest::newRow("package list twice")
            << "pm list packages --user 0$" << phone.packageList() << 2 << Stage::failure;
    }
    void emptyAnswerIsRetriedOnce() {
        QFETCH(QString, command);
        QFETCH(QString, usual);
        QFETCH(int, emptyAnswers);
        QFETCH(Stage, expected);
        const FakePhone phone = phoneA();
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phone.serial}})});
        QList<FakeResponse> responses(emptyAnswers, answer(QString()));
        responses.append(answer(usual));
        scenario.on(phone.shellPattern(command), responses);
        phone.addTo(scenario);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        StageRecorder recorder(controller);

        controller.start();
        WAIT_FOR_STAGE(controller, expected);
        QCOMPARE(logMessages(controller).count(retryLine), 1);
        QVERIFY(!recorder.stages().contains(Stage::appMissing));
        if (expected == Stage::failure) {
            QCOMPARE(controller.failure()->code, AssistantErrorCode::transportLost);
            QCOMPARE(controller.failure()->title, QStringLiteral("手机连接已断开"));
            QVERIFY(controller.failure()->detail.endsWith(
                QStringLiteral("：手机没有任何回应，连接已断开（device connection closed）")));
        } else {
            QCOMPARE(controller.failure(), std::nullopt);
            QVERIFY(controller.appStatus()->installed);
        }
    }

    // The log names the exact hardware; the marketing name travels with the phone.
    void identificationKeepsTheModelCode() {
        FakePhone phone = phoneA();
        phone.model = QStringLiteral("23127PN0CC");
        phone.marketName = QStringLiteral("Xiaomi 14");
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({{phone.serial}}, {phone}));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->device.model, QStringLiteral("23127PN0CC"));
        QCOMPARE(controller.appStatus()->device.marketName, QStringLiteral("Xiaomi 14"));
        QVERIFY(logMessages(controller)
                    .contains(QStringLiteral(
                        "已识别 Android 手机，系统版本 14，机型 Xiaomi 23127PN0CC")));
    }

    void manualListingFailure() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing(
            {listingOf({}), failWith(QStringLiteral("error: protocol fault (couldn't read status): "
                                                    "connection reset"))});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(controller.failure()->code, AssistantErrorCode::unknown);
        QCOMPARE(controller.stageBeforeFailure(), Stage::scanning);
        QCOMPARE(logMessages(controller).last(),
                 QStringLiteral("操作失败：error: protocol fault (couldn't read status): "
                                "connection reset"));
    }

    void backgroundListingFailureOnlyLogs() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({{phoneA().serial, "unauthorized"}}, {}));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        const QList<PhoneDevice> devicesBefore = controller.devices();

        StageRecorder recorder(controller);
        FakeAdbScenario failing;
        failing.preparable().listing({failWith(QStringLiteral("adb: server went away"))});
        bundle.setScenario(failing);
        const QString line = QStringLiteral("后台检测失败：adb: server went away");
        QTRY_VERIFY_WITH_TIMEOUT(logMessages(controller).contains(line), 15000);
        QCOMPARE(controller.stage(), Stage::phoneConfirmationRequired);
        QCOMPARE(controller.devices(), devicesBefore);
        QCOMPARE(controller.failure(), std::nullopt);
        QCOMPARE(recorder.notifications(), 0);
    }

    // A background poll that finds the same thing sends no notification.
    void quietBackgroundPolls() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(withPhones({}, {}));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        StageRecorder recorder(controller);
        const int before = bundle.countCalls(QStringLiteral("^devices -l$"));
        QTRY_VERIFY_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")) >= before + 3,
                                 15000);
        QCOMPARE(recorder.notifications(), 0);
        QCOMPARE(controller.notice(), std::nullopt);
    }

    // Nothing is queued: an operation asked for while another runs does not run.
    void operationsRefusedWhileBusy() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        FakeResponse held = listingOf({{phoneA().serial}, {phoneB().serial}});
        held.gate = QStringLiteral("listing");
        scenario.preparable().listing({held});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());

        controller.start();
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")), 1, 15000);
        QVERIFY(controller.busy());
        controller.refresh();
        controller.start();
        PhoneDevice device;
        device.serial = phoneA().serial;
        device.state = AdbDeviceState::ready;
        controller.chooseDevice(device);
        controller.repair();
        controller.revoke();
        QCOMPARE(controller.pendingOperations(), 1);

        bundle.openGate(QStringLiteral("listing"));
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        // Besides the names of the two phones (which this scenario does not answer).
        QStringList calls = bundle.calls();
        QCOMPARE(calls.mid(0, 3), (QStringList{"version", "start-server", "devices -l"}));
        calls = calls.mid(3);
        calls.sort();
        QCOMPARE(calls, (QStringList{"-s " + phoneA().serial + " shell getprop",
                                     "-s " + phoneB().serial + " shell getprop"}));
    }

    // The chooser's names: each phone's getprop, read side by side while detection holds busy;
    // the chooser shows once every read has answered.
    void chooserNamesAreReadSideBySide() {
        FakePhone a = phoneA();
        a.marketName = QStringLiteral("Redmi Note 12 Turbo");
        FakePhone b = phoneB();
        b.manufacturer = QStringLiteral("OnePlus");
        b.model = QStringLiteral("PJZ110");
        b.marketName = QStringLiteral("OnePlus 13");
        FakeAdbScenario scenario;
        for (const FakePhone& phone : {a, b}) {
            FakeResponse held = answer(phone.getprop());
            held.gate = phone.serial;
            scenario.on(phone.shellPattern(QStringLiteral("getprop$")), held);
        }
        scenario.preparable().listing({listingOf({{a.serial}, {b.serial, "device", "PJZ110"}})});
        a.addTo(scenario);
        b.addTo(scenario);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        StageRecorder stages(controller);
        controller.start();

        // Both asked before either answered.
        const QString getprop = QStringLiteral(" shell getprop$");
        QTRY_COMPARE_WITH_TIMEOUT(bundle.countCalls(getprop), 2, 15000);
        QVERIFY(bundle.finishedCalls().filter(QStringLiteral("getprop")).isEmpty());
        bundle.openGate(b.serial);
        QTRY_COMPARE(bundle.finishedCalls().filter(QStringLiteral("getprop")).size(), 1);
        QVERIFY(controller.busy());
        QCOMPARE(controller.stage(), Stage::scanning);
        bundle.openGate(a.serial);
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QCOMPARE(stages.stages(),
                 (QList<Stage>{Stage::initializing, Stage::scanning, Stage::chooseDevice}));

        QStringList marketNames;
        for (const PhoneDevice& phone : controller.identifiedPhones())
            marketNames << phone.serial + QLatin1Char(' ') + phone.marketName;
        marketNames.sort();
        QCOMPARE(marketNames,
                 (QStringList{a.serial + " Redmi Note 12 Turbo", b.serial + " OnePlus 13"}));
        QCOMPARE(controller.appStatus(), std::nullopt);
        QCOMPARE(bundle.countCalls(getprop), 2);
    }

    // A phone that does not answer its read is left out of the names (the chooser shows its
    // listing's model) and the log says so; the chooser still shows.
    void failedNameReadLeavesThePhoneOut_data() {
        QTest::addColumn<FakeResponse>("getprop");
        QTest::newRow("refused") << failWith(QStringLiteral("error: closed"));
        QTest::newRow("connection gone after the command") << answer(QString());
    }
    void failedNameReadLeavesThePhoneOut() {
        QFETCH(FakeResponse, getprop);
        FakePhone a = phoneA();
        a.marketName = QStringLiteral("Redmi Note 12 Turbo");
        const FakePhone b = phoneB();
        FakeAdbScenario scenario;
        scenario.on(b.shellPattern(QStringLiteral("getprop$")), getprop);
        scenario.preparable().listing({listingOf({{a.serial}, {b.serial}})});
        a.addTo(scenario);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);

        const QList<PhoneDevice> identified = controller.identifiedPhones();
        QCOMPARE(identified.size(), 1);
        QCOMPARE(identified.first().serial, a.serial);
        QCOMPARE(identified.first().marketName, QStringLiteral("Redmi Note 12 Turbo"));
        const QStringList failed =
            logMessages(controller).filter(QStringLiteral("读取手机名称失败，改为显示型号："));
        QCOMPARE(failed.size(), 1);
        // Its serial is hidden in the log, like every other.
        QVERIFY(!failed.first().contains(b.serial));

        // A new listing reads the names again: now both answer.
        FakeAdbScenario answering;
        answering.preparable().listing({listingOf({{a.serial}, {b.serial}})});
        a.addTo(answering);
        b.addTo(answering);
        bundle.setScenario(answering);
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QCOMPARE(controller.identifiedPhones().size(), 2);
    }
};

QTEST_GUILESS_MAIN(ControllerDetectionTest)
#include "tst_controller_detection.moc"
