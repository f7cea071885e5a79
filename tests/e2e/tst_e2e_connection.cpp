// Finding the phone end to end: the assistant's own adb runs against an isolated adb server
// and simulated phones, from start-up to the app check.

#include "BundledAssistant.h"

#include <QtTest>

class TestEndToEndConnection : public QObject {
    Q_OBJECT

private slots:
    void noPhoneAtStart() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const auto controller = bundledController();
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);

        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::initializing, AssistantStage::scanning,
                                        AssistantStage::noDevice}));
        QVERIFY(controller->devices().isEmpty());
        QVERIFY(!controller->notice());
        QVERIFY(!controller->failure());
        // The bundle's adb passed its built-in digest and started.
        QVERIFY(logMessages(*controller).contains(QStringLiteral("手机连接组件初始化成功")));
    }

    // Nothing but the background detection notices the phone.
    void phoneConnectedLater() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const auto controller = bundledController();
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);

        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        // A manual detection would have shown `scanning` again. adb reports every step of the
        // phone's handshake (offline, authorizing), and the window shows none of them.
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::initializing, AssistantStage::scanning,
                                        AssistantStage::noDevice, AssistantStage::checkingPhone,
                                        AssistantStage::ready}));
        const auto status = controller->appStatus();
        QVERIFY(status);
        QCOMPARE(status->device.serial, phone.serial());
        QCOMPARE(status->device.manufacturer, QStringLiteral("Xiaomi"));
        QCOMPARE(status->device.model, QStringLiteral("23127PN0CC"));
        QCOMPARE(status->device.androidVersion, QStringLiteral("14"));
        QCOMPARE(status->device.rom,
                 (std::optional<RomInfo>(RomInfo{QStringLiteral("HyperOS"), 2})));
        QCOMPARE(status->userId, 0);
        QCOMPARE(status->permission, PermissionStatus::denied);
        QCOMPARE(status->versionName, std::optional<QString>(QStringLiteral("4.6.0")));
        QCOMPARE(status->versionCode, std::optional<qint64>(1300));
        QVERIFY(permissionChanges(phone).isEmpty());
    }

    // A phone that has not allowed this computer, plugged in while the window waits: asked to
    // allow at once, never called unstable on its way in.
    void unallowedPhoneConnectedLater() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        const auto controller = bundledController();
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::noDevice);

        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized")),
                 qPrintable(phone.error()));
        WAIT_FOR_STAGE(*controller, AssistantStage::phoneConfirmationRequired);
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::initializing, AssistantStage::scanning,
                                        AssistantStage::noDevice,
                                        AssistantStage::phoneConfirmationRequired}));
    }

    // The phone waits for the user to allow this computer; once allowed, the background
    // detection inspects it without anyone pressing a button.
    void unauthorizedThenAllowed() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized")),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::phoneConfirmationRequired);
        QVERIFY(phone.commands().isEmpty()); // nothing reaches a phone that does not trust us

        QVERIFY(phone.setAuthorized(true));
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::initializing, AssistantStage::scanning,
                                        AssistantStage::phoneConfirmationRequired,
                                        AssistantStage::checkingPhone, AssistantStage::ready}));
        QCOMPARE(controller->appStatus()->device.model, QStringLiteral("23113RKC6C"));
    }

    // A phone in the middle of its handshake is a phone about to ask, not a broken one: the
    // assistant waits for it and goes on by itself once the handshake ends. The log keeps
    // adb's own word.
    void handshakeInProgress() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             {{"handshake", "stallsAtAuth"}}, QStringLiteral("authorizing")),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        StageTrail trail(*controller);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::phoneConfirmationRequired);
        const QString hidden = QString(4, QChar(0x2022)) + phone.serial().right(4);
        QVERIFY2(logMessages(*controller)
                     .contains(QStringLiteral("连接组件列出的手机状态：") + hidden +
                               QStringLiteral(" authorizing")),
                 qPrintable(describeController(*controller)));

        QVERIFY(phone.control(QStringLiteral("release-handshake")).ok);
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QVERIFY(!trail.stages().contains(AssistantStage::unsupportedDeviceState));
        QVERIFY(!trail.stages().contains(AssistantStage::failure));
    }

    // Trust withdrawn on the phone after the check: the ready card sees its phone stop being
    // "device" and the window asks for the confirmation again by itself; "开始修复" has nothing
    // left to act on, and nothing is granted.
    void trustWithdrawnBeforeRepair() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        QVERIFY(phone.setAuthorized(false));
        WAIT_FOR_STAGE(*controller, AssistantStage::phoneConfirmationRequired);
        controller->repair();
        QCOMPARE(controller->stage(), AssistantStage::phoneConfirmationRequired);
        QVERIFY(permissionChanges(phone).isEmpty());
        QCOMPARE(grantedUsers(phone), QSet<int>{});
    }

    // A phone that takes commands and never answers: the first one runs into its fixed 8 s.
    void phoneNeverAnswers() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"delayMs", 600000}}),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::failure);

        const auto failure = controller->failure();
        QCOMPARE(failure->code, AssistantErrorCode::timeout);
        QCOMPARE(failure->title, QStringLiteral("手机响应超时"));
        QCOMPARE(controller->stageBeforeFailure(),
                 std::optional<AssistantStage>(AssistantStage::checkingPhone));
        // The time-out is not a break of the connection: no retry.
        QVERIFY(
            !logMessages(*controller).contains(QStringLiteral("手机连接短暂中断，正在自动重试")));
        QCOMPARE(phone.commands(), QStringList{QStringLiteral("getprop")});
    }
};

QTEST_GUILESS_MAIN(TestEndToEndConnection)
#include "tst_e2e_connection.moc"
