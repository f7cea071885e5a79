// The app check, repair and revoke end to end: what the assistant concludes from each shipped
// phone scenario, which commands reach the phone, and that a change is reported only when the
// phone confirms it.

#include "BundledAssistant.h"
#include "FailureAdvice.h"
#include "PhoneLabels.h"

#include <QtTest>

namespace {

// A phone without the shell protocol v2: adb exits 0 whatever the command did and passes the
// command's standard error on standard output.
const QJsonObject legacyShell{{"features", QJsonArray{"cmd"}}};

// The argument `base` is taken by value, so the caller's object stays as it was. The merge is
// shallow: on a key both have, the value from `more` wins whole, nested objects included. For
// instance {"grant": "securityException"} merged with `legacyShell` gives an object with both
// "grant" and "features".
QJsonObject merged(QJsonObject base, const QJsonObject& more) {
    for (auto it = more.begin(); it != more.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

} // namespace

// Every test builds its own adb server, then the phone on it, then the controller, and drives the
// controller directly without a window. The order matters at the end too: locals go in reverse, so
// the controller is gone before the phone and the phone before its server. Results are read from
// two sides, the controller's state and what the simulated phone recorded.
class TestEndToEndPermission : public QObject {
    Q_OBJECT

private slots:
    // Inspection only reads: no scenario gets a grant or a revoke.
    void appStage_data() {
        // The values of each row below must follow this column order and these types, since Qt
        // Test matches them by position. A plain string literal in a row is stored as a QString.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("userId");
        // What the window calls the phone: its maker's marketing name, as the README's table says.
        QTest::addColumn<QString>("shownName");

        QTest::newRow("Xiaomi on HyperOS, ready")
            << "xiaomi-hyperos-ready" << AssistantStage::ready << "Xiaomi" << 0 << "Xiaomi 14";
        // This scenario refuses the grant, yet inspection ends at `ready`: the refusal only shows
        // once a repair is tried, as in refusedGrant().
        QTest::newRow("OPPO on ColorOS 16")
            << "oppo-coloros16-grant-refused" << AssistantStage::ready << "OPPO" << 0
            << "OPPO Find X8";
        // Even without the app there must be a status with the phone and user 0 in it, because
        // appStage() checks those fields for every row.
        QTest::newRow("app missing, a longer id installed")
            << "app-missing" << AssistantStage::appMissing << "Xiaomi" << 0
            << "Xiaomi Redmi Note 12";
        QTest::newRow("app too old")
            << "app-too-old" << AssistantStage::appNeedsUpdate << "vivo" << 0 << "vivo X100";
        QTest::newRow("already fixed")
            << "already-fixed" << AssistantStage::alreadyFixed << "OnePlus" << 0 << "OnePlus 13";
        // The expected user is 10, so a grant held by user 0 must not turn this row into
        // `alreadyFixed`.
        QTest::newRow("second user, granted only for user 0")
            << "second-user" << AssistantStage::ready << "Xiaomi" << 10 << "Xiaomi 14";
    }
    void appStage() {
        QFETCH(QString, scenario);
        QFETCH(AssistantStage, stage);
        QFETCH(QString, manufacturer);
        QFETCH(int, userId);
        QFETCH(QString, shownName);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(scenario), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, stage);

        const auto status = controller->appStatus();
        // QVERIFY leaves the test function on failure, so the lines below never read through an
        // empty status.
        QVERIFY(status);
        QCOMPARE(status->device.manufacturer, manufacturer);
        QCOMPARE(phoneDisplayName(status->device), shownName);
        QCOMPARE(status->userId, userId);
        // Checked only after the final stage is reached, when a change sent during inspection
        // would already be recorded. The failure message prints the phone's whole command list
        // rather than just the changes.
        QVERIFY2(permissionChanges(phone).isEmpty(), qPrintable(phone.commands().join('\n')));
    }

    // The phone's own getprop text names it "Xiaomi 14"; the model code stays for support.
    void phoneKnownByItsName() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        // The status is filled in by the time `ready` is reached; the lines below read it straight
        // away.
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        const PhoneDevice device = controller->appStatus()->device;
        QCOMPARE(device.marketName, QStringLiteral("Xiaomi 14"));
        QCOMPARE(device.model, QStringLiteral("23127PN0CC"));
        QCOMPARE(device.manufacturer, QStringLiteral("Xiaomi"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments; the stage lists further down need them for the same reason.
        QCOMPARE(device.rom, (RomInfo{QStringLiteral("HyperOS"), 2}));
        QCOMPARE(phoneDisplayName(device), QStringLiteral("Xiaomi 14"));
        // The log line is built from maker and model code, so it keeps "23127PN0CC" where the
        // display name shows only "Xiaomi 14".
        QVERIFY(logMessages(*controller)
                    .contains(QStringLiteral(
                        "已识别 Android 手机，系统版本 14，机型 Xiaomi 23127PN0CC")));
    }

    // Only user 10 holds the permission, in its own block's runtime lines; user 0 has no line
    // and the phone ignores the grant. Nothing may read as granted for user 0.
    void grantOfAnotherUserIsNotProof() {
        // Both check commands answer as unknown, which leaves the permission lines as evidence,
        // and those speak of user 10 alone. With "grant" ignored, the state after the repair is
        // the same as before it.
        const QJsonObject overrides{
            {"app", QJsonObject{{"installedUsers", QJsonArray{0, 10}},
                                {"grantedUsers", QJsonArray{10}},
                                {"permissionLines", QJsonArray{"userBlock"}},
                                {"runtimeLineUsers", QJsonArray{10}}}},
            {"cmdCheckPermission", "unknownCommand"},
            {"pmCheckPermission", "unknownCommand"},
            {"grant", "ignored"}};
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), overrides),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(controller->appStatus()->userId, 0);
        // No evidence for user 0 reads as `unknown`, neither `granted` nor `denied`, and the
        // repair is still offered at `ready`.
        QCOMPARE(controller->appStatus()->permission, PermissionStatus::unknown);

        controller->repair();
        WAIT_FOR_STAGE(*controller, AssistantStage::failure);
        // The phone raised no error, so the code is `verificationFailed` and not `grantRejected`:
        // the grant was sent once and the read-back could not prove it.
        QCOMPARE(controller->failure()->code, AssistantErrorCode::verificationFailed);
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(0)});
        QCOMPARE(grantedUsers(phone), QSet<int>{10});
        QCOMPARE(logMessages(*controller).last(),
                 QStringLiteral("授权结果验证失败，检测状态：unknown"));
    }

    void repairGrantsOnceAndVerifies_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<int>("userId");

        QTest::newRow("Xiaomi, user 0") << "xiaomi-hyperos-ready" << QJsonObject() << 0;
        // Neither check command exists there: the dumpsys user blocks prove the grant.
        QTest::newRow("second user") << "second-user" << QJsonObject() << 10;
        // Exit code 0 proves nothing on this phone, so success here has to rest on the read-back.
        QTest::newRow("without shell protocol v2") << "xiaomi-hyperos-ready" << legacyShell << 0;
    }
    void repairGrantsOnceAndVerifies() {
        QFETCH(QString, scenario);
        QFETCH(QJsonObject, overrides);
        QFETCH(int, userId);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(scenario, overrides), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        // A snapshot taken before the repair, because the scenarios start with different holders.
        // If user 0 already has the permission and user 10 is repaired, {0} must become {0, 10};
        // comparing whole sets catches a lost grant as well as one given to the wrong user.
        const QSet<int> grantedBefore = grantedUsers(phone);
        QVERIFY(!grantedBefore.contains(userId));

        // Created before repair() so that the trail begins with the stage the repair starts from.
        StageTrail trail(*controller);
        controller->repair();
        WAIT_FOR_STAGE(*controller, AssistantStage::success);

        // The exact list matters: waiting for `success` alone would not notice a skipped phone
        // check or an extra stage in between.
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::ready, AssistantStage::checkingPhone,
                                        AssistantStage::fixing, AssistantStage::success}));
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(userId)});
        QCOMPARE(grantedUsers(phone), grantedBefore + QSet<int>{userId});
        QCOMPARE(controller->appStatus()->permission, PermissionStatus::granted);
        QVERIFY(logMessages(*controller).contains(QStringLiteral("修复完成")));
    }

    // From the stage that offers it, the revoke takes the permission away and proves it.
    void revokeAfterFix() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("already-fixed")), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::alreadyFixed);

        StageTrail trail(*controller);
        controller->revoke();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::alreadyFixed, AssistantStage::checkingPhone,
                                        AssistantStage::revoking, AssistantStage::ready}));
        QCOMPARE(permissionChanges(phone), QStringList{revokeCommand(0)});
        QCOMPARE(grantedUsers(phone), QSet<int>{});
        // Here the phone gives a definite answer, so the result is `denied`, unlike the `unknown`
        // in grantOfAnotherUserIsNotProof().
        QCOMPARE(controller->appStatus()->permission, PermissionStatus::denied);
        QVERIFY(logMessages(*controller).contains(QStringLiteral("已撤销修复能力")));
    }

    // A refused grant is never reported as done. With the shell protocol v2 adb passes the
    // refusal's exit code on (grantRejected, with the brand's extra setting); without it adb
    // exits 0 and only the read-back shows that nothing changed.
    void refusedGrant_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<AssistantErrorCode>("code");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("firstCheck");

        const QJsonObject refuses{{"grant", "securityException"}};
        const QJsonObject ignores{{"grant", "ignored"}};
        // The advice depends on the error code as well as the brand: the same Xiaomi phone gets
        // this note for `grantRejected`, but the general `notSaved` text for `verificationFailed`.
        const QString xiaomiNote =
            QStringLiteral("小米手机需要额外打开“USB 调试（安全设置）”，打开后再试一次即可。");
        const QString xiaomiFirstStep = QStringLiteral("进入“设置 → 更多设置 → 开发者选项”");
        const QString notSaved = QStringLiteral("手机没有保存这次设置，请根据下方提示检查后重试。");

        QTest::newRow("Xiaomi refuses")
            << "xiaomi-hyperos-ready" << refuses << AssistantErrorCode::grantRejected << xiaomiNote
            << xiaomiFirstStep;
        // No overrides are needed, as the scenario itself refuses the grant.
        QTest::newRow("OPPO on ColorOS 16 refuses")
            << "oppo-coloros16-grant-refused" << QJsonObject() << AssistantErrorCode::grantRejected
            << QStringLiteral(
                   "ColorOS 16 隐藏了授权所需的开关，需要先把系统语言切换为 English 才能找到。")
            << QStringLiteral("在手机设置中把系统语言切换为 English");
        QTest::newRow("Xiaomi refuses without shell protocol v2")
            << "xiaomi-hyperos-ready" << merged(refuses, legacyShell)
            << AssistantErrorCode::verificationFailed << notSaved
            << QStringLiteral("保持手机解锁和数据线连接");
        // Shell protocol v2 is present here, but an ignored grant reports no error, so the outcome
        // matches the row above although the cause differs.
        QTest::newRow("Xiaomi ignores the grant")
            << "xiaomi-hyperos-ready" << ignores << AssistantErrorCode::verificationFailed
            << notSaved << QStringLiteral("保持手机解锁和数据线连接");
    }
    void refusedGrant() {
        QFETCH(QString, scenario);
        QFETCH(QJsonObject, overrides);
        QFETCH(AssistantErrorCode, code);
        QFETCH(QString, subtitle);
        QFETCH(QString, firstCheck);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(scenario, overrides), qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        controller->repair();
        WAIT_FOR_STAGE(*controller, AssistantStage::failure);
        QCOMPARE(controller->failure()->code, code);
        // The failure must come from the stage that sends the grant, not from the phone check
        // before it.
        QCOMPARE(controller->stageBeforeFailure(),
                 std::optional<AssistantStage>(AssistantStage::fixing));
        // One grant and no second attempt, even when the read-back finds nothing; an unsuccessful
        // revoke for user 0 behaves differently, see refusedRevoke_data().
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(0)});
        QCOMPARE(grantedUsers(phone), QSet<int>{});

        // What the failure card makes of it for this phone.
        const FailureCardContent card =
            failureCardFor(controller->failure(), controller->appStatus());
        QCOMPARE(card.message, subtitle);
        // Guards the next line, since first() must not be called on an empty list.
        QVERIFY(!card.checklist.isEmpty());
        QCOMPARE(card.checklist.first(), firstCheck);
    }

    // A refused or ignored revoke leaves the permission in place and says so.
    void refusedRevoke_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("detail");

        const QJsonObject refuses{{"revoke", "securityException"}};
        const QString withoutUser = QStringLiteral(
            "pm revoke com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS");
        // The exit code already reports the refusal, so no second form of the command is tried and
        // the detail carries the phone's own exception.
        QTest::newRow("refused") << refuses << QStringList{revokeCommand(0)}
                                 << "java.lang.SecurityException";
        // Exit 0 either way: the read-back still finds the grant, and for user 0 the revoke
        // without the user option is tried once.
        QTest::newRow("refused without shell protocol v2")
            << merged(refuses, legacyShell) << QStringList{revokeCommand(0), withoutUser}
            << "撤销结果验证失败，检测状态：granted";
        QTest::newRow("ignored") << QJsonObject{{"revoke", "ignored"}}
                                 << QStringList{revokeCommand(0), withoutUser}
                                 << "撤销结果验证失败，检测状态：granted";
    }
    void refusedRevoke() {
        QFETCH(QJsonObject, overrides);
        QFETCH(QStringList, changes);
        QFETCH(QString, detail);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("already-fixed"), overrides),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::alreadyFixed);

        controller->revoke();
        WAIT_FOR_STAGE(*controller, AssistantStage::failure);
        // All three rows share the code `unknown`; only the detail tells a refusal from a failed
        // read-back. It is matched with contains() so that surrounding text does not matter.
        QCOMPARE(controller->failure()->code, AssistantErrorCode::unknown);
        QVERIFY2(controller->failure()->detail.contains(detail),
                 qPrintable(controller->failure()->detail));
        // The order counts too: the command naming the user goes first, the one without it second.
        QCOMPARE(permissionChanges(phone), changes);
        QCOMPARE(grantedUsers(phone), QSet<int>{0});
    }

    // The user switched to another Android user between the check and the repair: nothing is
    // sent, and the assistant shows the new user's state.
    void userSwitchedBeforeRepair() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        // The app is installed for both users, so that after the switch user 10 can also end at
        // `ready`.
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             {{"app", QJsonObject{{"installedUsers", QJsonArray{0, 10}}}}}),
                 qPrintable(phone.error()));
        const auto controller = bundledController();
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);
        QCOMPARE(controller->appStatus()->userId, 0);

        QVERIFY(phone.setCurrentUser(10));
        StageTrail trail(*controller);
        controller->repair();
        // The run starts and ends at `ready`, so waiting for that stage could pass before the
        // repair had done anything. The wait is for an idle controller with nothing pending
        // instead.
        QTRY_VERIFY2_WITH_TIMEOUT(!controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        // `fixing` is absent: the repair stops in the phone check, where the user change from 0 to
        // 10 is found.
        QCOMPARE(trail.stages(),
                 (QList<AssistantStage>{AssistantStage::ready, AssistantStage::checkingPhone,
                                        AssistantStage::ready}));
        QCOMPARE(controller->appStatus()->userId, 10);
        QVERIFY(logMessages(*controller)
                    .contains(QStringLiteral("操作前检测到手机用户已切换：0 → 10，需要重新确认")));
        QVERIFY2(permissionChanges(phone).isEmpty(), qPrintable(phone.commands().join('\n')));
        QCOMPARE(grantedUsers(phone), QSet<int>{});
    }
};

// Runs on a QCoreApplication, so no display is needed; its event loop still serves the timed
// waits.
QTEST_GUILESS_MAIN(TestEndToEndPermission)
#include "tst_e2e_permission.moc"
