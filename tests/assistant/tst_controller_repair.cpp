/*
 * Takes repair() from the click to its final stage on a fake phone. The controller looks at the
 * phone again first, sends the grant only if the permission is still denied, and believes the
 * result only after reading the permission back. The tests let start() settle, often swap the
 * scenario so that the pre-check meets a changed phone, and then call repair(). Permission answers
 * are used up in order, so the start() inspection must have finished before repair() for them to
 * line up. The number of grants sent is checked as closely as the stage, since a grant to the
 * wrong phone or user must not happen.
 */
#include "ControllerFixture.h"

using Stage = AssistantStage;

namespace {

const QString serial = QStringLiteral("R5CT20ABCDE");
// The exact command, user and serial included. It contains dots, so it has to be escaped before it
// goes into a pattern.
const QString grantCommand = "-s " + serial +
                             " shell pm grant --user 0 com.orbelwick.zorvan "
                             "android.permission.WRITE_SECURE_SETTINGS";
// Matches a grant to whatever phone, transport or user. A count of 0 for it therefore says more
// than a count of 0 for grantCommand would.
const QString grantPattern = QStringLiteral(" shell pm grant ");
const QString unauthorizedText = QStringLiteral("error: device unauthorized.\nThis adb server's "
                                                "$ADB_VENDOR_KEYS is not set");

// Permission answers: the inspection, the pre-check, then the read-back after the grant.
FakePhone phoneAnswering(const QStringList& permissionAnswers) {
    FakePhone phone;
    phone.serial = serial;
    // The last answer repeats when the list runs out: in refusedGrant() a single "denied" serves
    // both the inspection and the pre-check.
    phone.permissionAnswers = permissionAnswers;
    return phone;
}

} // namespace

class ControllerRepairTest : public QObject {
    Q_OBJECT
private slots:
    void verifiedGrant() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        // Traced: "denied" at the inspection gives ready, "denied" at the pre-check lets the grant
        // go out, and "granted" at the read-back gives success.
        bundle.setScenario(scenarioFor(phoneAnswering({"denied", "denied", "granted"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        // The recorder begins with the stage it finds, so the expected list opens with ready
        // although no change to ready follows.
        StageRecorder recorder(controller);
        // Remembers where the log of start() ends, so that mid() below leaves just the lines
        // written by the repair.
        const int logBefore = controller.logLines().size();
        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::success);
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::ready, Stage::checkingPhone, Stage::fixing, Stage::success}));
        QCOMPARE(bundle.countCalls("^" + QRegularExpression::escape(grantCommand) + "$"), 1);
        // The read-back is a fresh reading after the grant.
        const QStringList calls = bundle.calls();
        // indexOf() gives -1 for a missing command, which would pass this check too; the count of
        // 1 above rules that out.
        QVERIFY(calls.indexOf(grantCommand) < calls.size() - 1);
        QVERIFY(calls.last().contains(QStringLiteral("check-permission")));

        QCOMPARE(controller.appStatus()->permission, PermissionStatus::granted);
        // The read-back renews the permission, but the version details found by the inspection
        // must still be in the status afterwards.
        QCOMPARE(controller.appStatus()->versionName, QStringLiteral("4.6.0"));
        QCOMPARE(controller.appStatus()->versionCode, 1300);
        QCOMPARE(logMessages(controller).mid(logBefore),
                 (QStringList{"已识别 Android 手机，系统版本 14，机型 Xiaomi Redmi Note 12",
                              "修复完成"}));
        QCOMPARE(controller.failure(), std::nullopt);
    }

    void alreadyGrantedAtPreCheck() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        // The permission arrives between the inspection and the pre-check, for instance because it
        // was granted elsewhere. The second answer "granted" must then end the repair before a
        // grant is sent.
        bundle.setScenario(scenarioFor(phoneAnswering({"denied", "granted"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        const int logBefore = controller.logLines().size();
        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);
        QCOMPARE(bundle.countCalls(grantPattern), 0);
        QCOMPARE(controller.appStatus()->permission, PermissionStatus::granted);
        // Ending at alreadyFixed also logs the version diagnosis, which a repair that goes on to
        // the grant leaves out, as verifiedGrant() shows.
        QCOMPARE(logMessages(controller).mid(logBefore),
                 (QStringList{"已识别 Android 手机，系统版本 14，机型 Xiaomi Redmi Note 12",
                              "Zorvan版本诊断：versionName=4.6.0，versionCode=1300，兼容=true，"
                              "版本高于最低要求"}));
    }

    void userSwitchedSinceTheCheck() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(controller.appStatus()->userId, 0);

        FakePhone switched = phoneAnswering({"denied"});
        switched.userId = 10;
        // Replaces the answers while the controller rests at ready, so the pre-check is the first
        // to see user 10.
        bundle.setScenario(scenarioFor(switched));
        StageRecorder recorder(controller);
        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::ready);
        // The repair starts and ends at ready, so the final stage alone would not show that
        // anything ran. The recorded checkingPhone in between does.
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::ready, Stage::checkingPhone, Stage::ready}));
        // The request was made for user 0, so it must not be carried over to user 10, nor still be
        // sent for user 0.
        QCOMPARE(bundle.countCalls(grantPattern), 0);
        // One package listing for user 10 is enough: the result of the pre-check becomes the new
        // app status and no second inspection follows.
        QCOMPARE(bundle.countCalls(QStringLiteral(" pm list packages --user 10$")), 1);
        QCOMPARE(controller.appStatus()->userId, 10);
        QVERIFY(logMessages(controller)
                    .contains(QStringLiteral("操作前检测到手机用户已切换：0 → 10，需要重新确认")));
    }

    void appNoLongerReadyAtPreCheck() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        FakePhone uninstalled = phoneAnswering({"denied"});
        uninstalled.installed = false;
        bundle.setScenario(scenarioFor(uninstalled));
        controller.repair();
        // An app that went away since the inspection leads to the same stage as an app never
        // found, not to a failure.
        WAIT_FOR_STAGE(controller, Stage::appMissing);
        QCOMPARE(bundle.countCalls(grantPattern), 0);
    }

    // The rows fix how a failed grant is classified from its text, as the exit code is the same
    // throughout. Two different phrases mean a refusal, the exception name is matched in whatever
    // case, a lost connection keeps its own code, and other text falls back to unknown.
    void refusedGrant_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<AssistantErrorCode>("code");
        QTest::newRow("SecurityException") << "Exception occurred while executing 'grant':\n"
                                              "java.lang.SecurityException: grant is not allowed"
                                           << AssistantErrorCode::grantRejected;
        QTest::newRow("capitals") << "JAVA.LANG.SECURITYEXCEPTION"
                                  << AssistantErrorCode::grantRejected;
        QTest::newRow("lower case") << "securityexception" << AssistantErrorCode::grantRejected;
        QTest::newRow("GRANT_RUNTIME_PERMISSIONS")
            << "Neither user 2000 nor current process has "
               "android.permission.GRANT_RUNTIME_PERMISSIONS."
            << AssistantErrorCode::grantRejected;
        QTest::newRow("other words") << "Error: bad argument" << AssistantErrorCode::unknown;
        QTest::newRow("lost phone") << "error: device offline" << AssistantErrorCode::transportLost;
    }
    void refusedGrant() {
        QFETCH(QString, output);
        QFETCH(AssistantErrorCode, code);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario refusing;
        refusing.on(grantPattern, failWith(output, 255));
        // The refusing rule goes in as the base scenario, and scenarioFor() adds the phone to it.
        // Everything but the grant is therefore answered as usual.
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"}), refusing));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(controller.failure()->code, code);
        // The detail is adb's output as it came, line breaks included; only the log line puts a
        // prefix before it.
        QCOMPARE(controller.failure()->detail, output);
        QCOMPARE(controller.stageBeforeFailure(), Stage::fixing);
        QCOMPARE(logMessages(controller).last(), "操作失败：" + output);
        // One grant even in the "lost phone" row: the automatic retry belongs to the pre-check,
        // and a grant whose outcome is uncertain is not sent again.
        QCOMPARE(bundle.countCalls(grantPattern), 1);
    }

    // Both rows have a grant that itself succeeds. The first read-back is text that is neither
    // "granted" nor "denied" and counts as unknown, the second is a plain "denied"; neither may
    // pass as success.
    void grantNotConfirmed_data() {
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("statusName");
        QTest::newRow("unknown") << "Failure calling service package"
                                 << "unknown";
        QTest::newRow("denied") << "denied"
                                << "denied";
    }
    void grantNotConfirmed() {
        QFETCH(QString, readBack);
        QFETCH(QString, statusName);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        // The third answer is the read-back; the two before it only bring the controller to the
        // grant.
        bundle.setScenario(scenarioFor(phoneAnswering({"denied", "denied", readBack})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(bundle.countCalls(grantPattern), 1);
        // Compared as a whole, so the texts shown to the user are covered too. The status that was
        // read goes into the log line and not into the failure.
        QCOMPARE(*controller.failure(), verificationFailureExpected());
        QCOMPARE(controller.stageBeforeFailure(), Stage::fixing);
        QCOMPARE(logMessages(controller).last(), "授权结果验证失败，检测状态：" + statusName);
    }

    void unauthorizedDuringGrant() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario refusing;
        refusing.on(grantPattern, failWith(unauthorizedText));
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"}), refusing));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        controller.repair();
        // A lost authorization is something the user can confirm on the phone, so it gets a stage
        // of its own and leaves failure() empty.
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(logMessages(controller).last(), QStringLiteral("手机需要重新确认 USB 调试授权"));
        QCOMPARE(controller.failure(), std::nullopt);
        // A repair does not make the controller wait for this phone, unlike a revoke that is
        // interrupted in the same way.
        QCOMPARE(preferredSerial(controller), std::nullopt);
    }

    // What the pre-check makes of a listing in which the phone is absent or not ready. A different
    // phone that is ready counts as no device, because the repair was asked for on the first one.
    void phoneGoneBeforeRepair_data() {
        QTest::addColumn<QList<ListedPhone>>("listed");
        QTest::addColumn<Stage>("expected");
        QTest::newRow("unplugged") << QList<ListedPhone>{} << Stage::noDevice;
        QTest::newRow("another phone only") << QList<ListedPhone>{{"OTHER0001"}} << Stage::noDevice;
        QTest::newRow("unauthorized")
            << QList<ListedPhone>{{serial, "unauthorized"}} << Stage::phoneConfirmationRequired;
        QTest::newRow("offline") << QList<ListedPhone>{{serial, "offline"}}
                                 << Stage::connectionUnstable;
        QTest::newRow("sideload") << QList<ListedPhone>{{serial, "sideload"}}
                                  << Stage::unsupportedDeviceState;
    }
    void phoneGoneBeforeRepair() {
        QFETCH(QList<ListedPhone>, listed);
        QFETCH(Stage, expected);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        FakeAdbScenario gone;
        // Only the listing is scripted and no phone behind it: none of these cases may get as far
        // as an inspection.
        gone.preparable().listing({listingOf(listed)});
        bundle.setScenario(gone);
        controller.repair();
        WAIT_FOR_STAGE(controller, expected);
        // Dropping the status also blocks a further repair() until a phone has been inspected
        // again, see repairNeedsAnAppStatus().
        QCOMPARE(controller.appStatus(), std::nullopt);
        // The device list follows the new listing even when the stage says noDevice: for "another
        // phone only" it holds one entry.
        QCOMPARE(controller.devices().size(), listed.size());
        QCOMPARE(controller.notice(), std::nullopt);
        QCOMPARE(preferredSerial(controller), std::nullopt);
        QCOMPARE(bundle.countCalls(grantPattern), 0);
    }

    // adb lists a phone whose serial it cannot read as "(no serial number)", which `-s` does
    // not find: every command goes to its transport.
    void phoneWithoutSerialIsRepairedByTransport() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakePhone phone = phoneAnswering({"denied", "denied", "granted"});
        phone.serial = QLatin1String(unreadableSerial);
        // Sets the option the fake phone is addressed by; it has to agree with the transport
        // number in the listing.
        phone.target = QStringLiteral("-t 1");
        bundle.setScenario(scenarioFor(phone));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::success);

        QCOMPARE(bundle.countCalls(QStringLiteral("^-t 1 shell pm grant --user 0 "
                                                  "com.orbelwick.zorvan "
                                                  "android.permission.WRITE_SECURE_SETTINGS$")),
                 1);
        const QStringList calls = bundle.calls();
        // The last call is the read-back, so the check after the grant goes by transport as well.
        QVERIFY(calls.last().startsWith(QStringLiteral("-t 1 shell cmd package check-permission")));
        QCOMPARE(bundle.countCalls(QStringLiteral("^-s ")), 0);
        // Equal counts mean that each shell command carried the transport. Together with the zero
        // above, no command fell back to the serial.
        QCOMPARE(bundle.countCalls(QStringLiteral(" shell ")),
                 bundle.countCalls(QStringLiteral("^-t 1 shell ")));
        QCOMPARE(controller.appStatus()->permission, PermissionStatus::granted);
        QCOMPARE(controller.failure(), std::nullopt);
    }

    // Two phones without a serial look alike; a new transport is not provably the phone seen.
    void phoneWithoutSerialOnAnotherTransport() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakePhone phone = phoneAnswering({"denied"});
        phone.serial = QLatin1String(unreadableSerial);
        phone.target = QStringLiteral("-t 1");
        bundle.setScenario(scenarioFor(phone));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        FakeAdbScenario replugged;
        // The listing is written out as text so that the only phone in it has transport_id 2,
        // while the one inspected had 1. Serial text and model look the same, which leaves the
        // transport as the difference.
        replugged.preparable().listing(
            {answer(QStringLiteral("List of devices attached\n(no serial number)  device usb:1-1 "
                                   "model:Redmi_Note_12 transport_id:2\n\n"))});
        bundle.setScenario(replugged);
        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(controller.appStatus(), std::nullopt);
        QCOMPARE(bundle.countCalls(grantPattern), 0);
        // The phone on the new transport is not even queried, let alone granted anything.
        QCOMPARE(bundle.countCalls(QStringLiteral("^-t 2 ")), 0);
    }

    void shortBreakAtPreCheckIsRetried() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakePhone phone = phoneAnswering({"denied", "denied", "granted"});
        FakeAdbScenario breaking;
        // Traced: the first getprop belongs to the inspection and succeeds, the second is the
        // pre-check and breaks, the third is the retry and succeeds. The broken attempt uses up no
        // permission answer, so "denied", "denied", "granted" still line up.
        breaking.on(phone.shellPattern(QStringLiteral("getprop$")),
                    {answer(phone.getprop()), failWith(QStringLiteral("adb: transport error")),
                     answer(phone.getprop())});
        bundle.setScenario(scenarioFor(phone, breaking));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::success);
        QCOMPARE(logMessages(controller).count(QStringLiteral("手机连接短暂中断，正在自动重试")),
                 1);
        QCOMPARE(bundle.countCalls(grantPattern), 1);
    }

    void secondBreakAtPreCheckEndsTheRepair() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakePhone phone = phoneAnswering({"denied"});
        FakeAdbScenario breaking;
        // The failure is the last answer and repeats: the inspection succeeds, the pre-check fails
        // and so does its one retry, which makes the three getprop calls counted below.
        breaking.on(phone.shellPattern(QStringLiteral("getprop$")),
                    {answer(phone.getprop()), failWith(QStringLiteral("error: device offline"))});
        bundle.setScenario(scenarioFor(phone, breaking));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        controller.repair();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(controller.failure()->code, AssistantErrorCode::transportLost);
        // The break came before the grant stage, so the failure is tied to checkingPhone and the
        // phone was not changed.
        QCOMPARE(controller.stageBeforeFailure(), Stage::checkingPhone);
        QCOMPARE(bundle.countCalls(QStringLiteral("shell getprop$")), 3);
        QCOMPARE(bundle.countCalls(grantPattern), 0);
    }

    void repairNeedsAnAppStatus() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({})});
        bundle.setScenario(scenario);
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        StageRecorder recorder(controller);
        // With no phone inspected there is nothing to act on. Both calls must return without a
        // stage change, a notification or a pending operation.
        controller.repair();
        controller.revoke();
        QCOMPARE(controller.pendingOperations(), 0);
        QCOMPARE(recorder.notifications(), 0);
        // These are the calls start() made, one of them the listing; repair() and revoke() added
        // none.
        QCOMPARE(bundle.calls().size(), 3);
    }

private:
    // Builds the complete failure expected after an unconfirmed grant. The last field stays empty
    // because adb reported no error of its own to quote.
    static AssistantFailure verificationFailureExpected() {
        return {AssistantErrorCode::verificationFailed, QStringLiteral("修复没有完成"),
                QStringLiteral("手机没有保存这次设置，请根据下方提示检查后重试。"), QString()};
    }
};

QTEST_GUILESS_MAIN(ControllerRepairTest)
#include "tst_controller_repair.moc"
