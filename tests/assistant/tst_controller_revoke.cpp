/*
 * Takes the permission away again with revoke() and checks what the controller remembers when the
 * phone cannot be reached. The controller looks at the phone again, sends the revoke only if the
 * permission is still granted, and reads it back; a confirmed revoke ends at ready, as the phone
 * could now be repaired again. If the phone is missing or needs authorization, it is kept as the
 * preferred phone, and background detection waits for it until it is inspected or a manual
 * refresh() forgets it. Tests that depend on those polls use quickTiming(), the others
 * manualTiming().
 */
#include "ControllerFixture.h"

using Stage = AssistantStage;

namespace {

const QString serial = QStringLiteral("PHB110ZX42");
const QString otherSerial = QStringLiteral("OTHER77Q");
const QString revokePattern = QStringLiteral(" shell pm revoke ");
const QString missingNotice = QStringLiteral("未检测到刚才修复的手机，请重新连接该手机后再试。");

// The option brings its own trailing blank: "--user 0 " or an empty string both leave exactly one
// blank before the package name.
QString revokeCommand(const QString& userOption) {
    return "-s " + serial + " shell pm revoke " + userOption +
           "com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS";
}

// Permission answers: the inspection, the pre-check, then each read-back after a revoke.
FakePhone phoneAnswering(const QStringList& permissionAnswers, qint64 userId = 0) {
    FakePhone phone;
    phone.serial = serial;
    // Differs from the default phone, so it shows up in the expected log text below.
    phone.manufacturer = QStringLiteral("OPPO");
    phone.userId = userId;
    phone.permissionAnswers = permissionAnswers;
    return phone;
}

} // namespace

class ControllerRevokeTest : public QObject {
    Q_OBJECT
private slots:
    void verifiedRevoke() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        // Traced: "granted" at the inspection gives alreadyFixed, "granted" at the pre-check lets
        // the revoke go out, and "denied" at the read-back confirms it.
        bundle.setScenario(scenarioFor(phoneAnswering({"granted", "granted", "denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        StageRecorder recorder(controller);
        const int logBefore = controller.logLines().size();
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(recorder.stages(), (QList<Stage>{Stage::alreadyFixed, Stage::checkingPhone,
                                                  Stage::revoking, Stage::ready}));
        QCOMPARE(bundle.countCalls(revokePattern), 1);
        // The loose count above and this exact one are both 1, so the only revoke sent was the one
        // that names user 0.
        QCOMPARE(
            bundle.countCalls("^" + QRegularExpression::escape(revokeCommand("--user 0 ")) + "$"),
            1);
        QCOMPARE(controller.appStatus()->permission, PermissionStatus::denied);
        QCOMPARE(logMessages(controller).mid(logBefore),
                 (QStringList{"已识别 Android 手机，系统版本 14，机型 OPPO Redmi Note 12",
                              "已撤销修复能力"}));
        // The awaited phone is only for revokes that could not be carried out; a confirmed one
        // leaves none behind.
        QCOMPARE(preferredSerial(controller), std::nullopt);
    }

    void alreadyDenied() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);

        StageRecorder recorder(controller);
        // revoke() asks for an app status, not for a granted one. The pre-check reads "denied", so
        // the goal is already met and no command is sent.
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::ready);
        // Start and end are both ready; the checkingPhone in between shows that the phone was
        // really looked at again.
        QCOMPARE(recorder.stages(),
                 (QList<Stage>{Stage::ready, Stage::checkingPhone, Stage::ready}));
        QCOMPARE(bundle.countCalls(revokePattern), 0);
    }

    // User 0 still granted after the revoke: once more without the user option.
    void secondRevokeWithoutUserForUserZero() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(
            scenarioFor(phoneAnswering({"granted", "granted", "granted", "denied"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::ready);
        QCOMPARE(bundle.countCalls(revokePattern), 2);
        // Two revokes in all and one of them without the option: the bare form is sent as a second
        // step, not in place of the first.
        QCOMPARE(
            bundle.countCalls("^" + QRegularExpression::escape(revokeCommand(QString())) + "$"), 1);
        QCOMPARE(controller.appStatus()->permission, PermissionStatus::denied);
    }

    // Shows when the second attempt is made: only for user 0, and only if the read-back clearly
    // says "granted". User 10 gets one revoke, and an unreadable answer for user 0 ends after one
    // as well, as its status is unknown.
    void revokeNotConfirmed_data() {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("revokes");
        QTest::addColumn<QString>("statusName");
        QTest::newRow("user 10 still granted")
            << qint64(10) << QStringList{"granted", "granted", "granted"} << 1 << "granted";
        QTest::newRow("user 0 still granted twice")
            << qint64(0) << QStringList{"granted", "granted", "granted", "granted"} << 2
            << "granted";
        QTest::newRow("user 0 unknown")
            << qint64(0) << QStringList{"granted", "granted", "no answer"} << 1 << "unknown";
    }
    void revokeNotConfirmed() {
        QFETCH(qint64, userId);
        QFETCH(QStringList, answers);
        QFETCH(int, revokes);
        QFETCH(QString, statusName);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering(answers, userId)));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::failure);
        QCOMPARE(bundle.countCalls(revokePattern), revokes);
        const QString detail = "撤销结果验证失败，检测状态：" + statusName;
        // An unconfirmed revoke has no code of its own. It is reported as unknown with the general
        // title, while an unconfirmed grant gives verificationFailed, so the detail is what tells
        // the cause.
        QCOMPARE(controller.failure()->code, AssistantErrorCode::unknown);
        QCOMPARE(controller.failure()->title, QStringLiteral("暂时无法完成修复"));
        QCOMPARE(controller.failure()->detail, detail);
        QCOMPARE(controller.stageBeforeFailure(), Stage::revoking);
        QCOMPARE(logMessages(controller).last(), "操作失败：" + detail);
    }

    // The phone is gone: background detection then waits for that phone only.
    void phoneMissingWaitsForThatPhone() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        const FakePhone phone = phoneAnswering({"granted"});
        bundle.setScenario(scenarioFor(phone));
        // Quick timing, because the rest of the test depends on background listings coming in by
        // themselves.
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        FakePhone other = phoneAnswering({"granted"});
        other.serial = otherSerial;
        FakeAdbScenario otherOnly;
        otherOnly.preparable().listing({listingOf({{otherSerial}})});
        // The other phone would answer an inspection and end at alreadyFixed, so a controller that
        // settled for it would be caught by the stage and by the calls.
        other.addTo(otherOnly);
        bundle.setScenario(otherOnly);
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(controller.notice(), missingNotice);
        // The serial is kept although the app status is dropped; it is all the polls need to
        // recognize the phone.
        QCOMPARE(preferredSerial(controller), serial);
        QCOMPARE(controller.appStatus(), std::nullopt);
        QCOMPARE(logMessages(controller).last(), QStringLiteral("撤销前检测：未找到待撤销设备"));
        QCOMPARE(bundle.countCalls(revokePattern), 0);

        // A single ready phone that is not the one: background polls leave it alone.
        const int listings = bundle.countCalls(QStringLiteral("^devices -l$"));
        // Three further listings give the polls several chances to act on the other phone before
        // its absence from the calls is checked.
        QTRY_VERIFY_WITH_TIMEOUT(bundle.countCalls(QStringLiteral("^devices -l$")) >= listings + 3,
                                 15000);
        QCOMPARE(controller.stage(), Stage::noDevice);
        QCOMPARE(bundle.countCalls("^-s " + otherSerial), 0);
        // The notice has to outlast the polls, otherwise the user would lose the hint after the
        // first one.
        QCOMPARE(controller.notice(), missingNotice);

        // Both ready would ask for a choice; the awaited phone is inspected instead.
        FakeAdbScenario both;
        // The awaited phone is listed second, so being picked cannot come from its place in the
        // list.
        both.preparable().listing({listingOf({{otherSerial}, {serial}})});
        other.addTo(both);
        phoneAnswering({"granted"}).addTo(both);
        bundle.setScenario(both);
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);
        QCOMPARE(controller.appStatus()->device.serial, serial);
        // Once the awaited phone has been inspected the wait is over, and later polls decide on
        // the whole list again.
        QCOMPARE(preferredSerial(controller), std::nullopt);
        QCOMPARE(bundle.countCalls("^-s " + otherSerial), 0);
    }

    // Two phones without a readable serial: background detection goes back to the one whose
    // revoke was interrupted, known by its transport, not to the first "(no serial number)".
    void awaitedPhoneWithoutSerialIsKnownByItsTransport() {
        const QString noSerial = QLatin1String(unreadableSerial);
        FakePhone first = phoneAnswering({"granted"});
        first.serial = noSerial;
        first.target = QStringLiteral("-t 1");
        // A copy of the first phone with the same serial text. Only the transport and the model
        // tell the two apart.
        FakePhone second = first;
        second.target = QStringLiteral("-t 2");
        second.model = QStringLiteral("PJZ110");
        // Builds the same pair of phones with a chosen state for the second, so the test can take
        // its authorization away and give it back. The first is ready throughout and would be the
        // easy wrong choice.
        const auto scenarioWith = [&](const QString& secondState) {
            FakeAdbScenario scenario;
            scenario.preparable().listing(
                {listingOf({{noSerial}, {noSerial, secondState, "PJZ110"}})});
            first.addTo(scenario);
            second.addTo(scenario);
            return scenario;
        };
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioWith(QStringLiteral("device")));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        // The serial fits both phones, so the transport number 2 makes the choice.
        controller.chooseListedPhone(noSerial, 2);
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        bundle.setScenario(scenarioWith(QStringLiteral("unauthorized")));
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QVERIFY(controller.preferredPhone());
        QCOMPARE(controller.preferredPhone()->transportId, 2);

        // Taken while the second phone is awaited. An unchanged count at the end shows that the
        // first one was not contacted when the second came back.
        const int firstCalls = bundle.countCalls(QStringLiteral("^-t 1 "));
        bundle.setScenario(scenarioWith(QStringLiteral("device")));
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);
        QCOMPARE(controller.appStatus()->device.transportId, 2);
        // The model is a second proof, independent of the transport, that the right phone was
        // inspected.
        QCOMPARE(controller.appStatus()->device.model, QStringLiteral("PJZ110"));
        QCOMPARE(controller.preferredPhone(), std::nullopt);
        QCOMPARE(bundle.countCalls(QStringLiteral("^-t 1 ")), firstCalls);
    }

    void awaitedPhoneStateDecidesTheStage() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"granted"})));
        AssistantController controller(bundle.makeTool(), quickTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        FakeAdbScenario gone;
        gone.preparable().listing({listingOf({})});
        bundle.setScenario(gone);
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::noDevice);

        FakeAdbScenario offline;
        offline.preparable().listing(
            {listingOf({{"ANOTHER1", "unauthorized"}, {serial, "offline"}})});
        bundle.setScenario(offline);
        WAIT_FOR_STAGE(controller, Stage::connectionUnstable);
        // Being seen offline is not enough to end the wait; the phone has yet to be inspected.
        QCOMPARE(preferredSerial(controller), serial);
    }

    // A manual re-detect forgets the awaited phone and decides on the whole list.
    void manualDetectForgetsTheAwaitedPhone() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"granted"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        FakeAdbScenario gone;
        gone.preparable().listing({listingOf({})});
        bundle.setScenario(gone);
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::noDevice);
        QCOMPARE(preferredSerial(controller), serial);

        FakeAdbScenario both;
        // Two ready phones, as in phoneMissingWaitsForThatPhone(), where a background poll goes
        // straight to the awaited one. After a manual refresh() the same list must lead to a
        // choice, and no phone is scripted because none is inspected.
        both.preparable().listing({listingOf({{otherSerial}, {serial}})});
        bundle.setScenario(both);
        controller.refresh();
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QCOMPARE(preferredSerial(controller), std::nullopt);
        // The notice speaks of the awaited phone, so it has to go together with it.
        QCOMPARE(controller.notice(), std::nullopt);
    }

    void unauthorizedDuringRevoke() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario refusing;
        // The pre-check passes and only the revoke itself is refused, so the authorization is lost
        // in the middle of the operation.
        refusing.on(revokePattern, failWith(QStringLiteral("error: device unauthorized.")));
        bundle.setScenario(scenarioFor(phoneAnswering({"granted"}), refusing));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        // Kept, so that background detection can come back to this phone once it is authorized
        // again; after a repair interrupted this way nothing is kept.
        QCOMPARE(preferredSerial(controller), serial);
        QCOMPARE(logMessages(controller).last(),
                 QStringLiteral("撤销前需要在手机上重新确认 USB 调试授权"));
        QCOMPARE(controller.failure(), std::nullopt);
        // The notice is for a phone that is missing. This one is present, and the stage already
        // tells what to do.
        QCOMPARE(controller.notice(), std::nullopt);
    }

    void unauthorizedPhoneAtPreCheck() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenarioFor(phoneAnswering({"granted"})));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        FakeAdbScenario unauthorized;
        // Here the authorization is gone before the revoke, so no phone answers are scripted. The
        // outcome must match a loss during the revoke: same stage, same awaited phone.
        unauthorized.preparable().listing({listingOf({{serial, "unauthorized"}})});
        bundle.setScenario(unauthorized);
        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::phoneConfirmationRequired);
        QCOMPARE(preferredSerial(controller), serial);
        QCOMPARE(controller.notice(), std::nullopt);
        // The phone is in the listing, so the log must not claim that it was not found.
        QVERIFY(!logMessages(controller).contains(QStringLiteral("撤销前检测：未找到待撤销设备")));
    }

    void failedRevokeCommand() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakeAdbScenario refusing;
        // The same exception name makes a failed grant grantRejected in refusedGrant(), which is
        // why it is used here.
        refusing.on(revokePattern,
                    failWith(QStringLiteral("java.lang.SecurityException: not allowed"), 255));
        bundle.setScenario(scenarioFor(phoneAnswering({"granted"}), refusing));
        AssistantController controller(bundle.makeTool(), manualTiming());
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);

        controller.revoke();
        WAIT_FOR_STAGE(controller, Stage::failure);
        // The grant words count only while granting.
        QCOMPARE(controller.failure()->code, AssistantErrorCode::unknown);
        QCOMPARE(controller.stageBeforeFailure(), Stage::revoking);
    }
};

QTEST_GUILESS_MAIN(ControllerRevokeTest)
#include "tst_controller_revoke.moc"
