// A connection that drops while the assistant talks to the phone, as the real adb reports it:
// lost before the phone took the command, adb prints the bare line "error: closed" and exits
// with 1; lost after, adb exits with 0 and prints nothing at all (the command may or may not
// have run). adb reconnects by itself within about half a second.

#include "BundledAssistant.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString retryLine = QStringLiteral("手机连接短暂中断，正在自动重试");

// The production pause before the retry is 800 ms; adb takes about half of that to reconnect
// a dropped phone on an idle machine. A longer pause keeps these tests independent of load.
const AssistantController::Timing patientRetry{2000ms, 2000ms};

// Where the assistant ended: "success", "ready", or the failure's code.
QString outcomeOf(const AssistantController& controller) {
    if (controller.stage() == AssistantStage::failure && controller.failure())
        return errorCodeName(controller.failure()->code);
    return stageName(controller.stage());
}

QJsonObject dropAt(int commandsBefore, const QString& point, int count = 1) {
    return {{"dropAfterCommands", commandsBefore}, {"dropPoint", point}, {"dropCount", count}};
}

} // namespace

class TestEndToEndBrokenConnection : public QObject {
    Q_OBJECT

private slots:
    // The inspection asks, in order: getprop, am get-current-user, pm list packages, dumpsys
    // package, cmd package check-permission.
    void lostBeforeThePhoneTookACheck_data() {
        QTest::addColumn<int>("commandsBefore");
        QTest::addColumn<int>("drops");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("getprop") << 0 << 1 << "ready";
        QTest::newRow("current user") << 1 << 1 << "ready";
        QTest::newRow("package list") << 2 << 1 << "ready";
        QTest::newRow("dumpsys") << 3 << 1 << "ready";
        QTest::newRow("permission query") << 4 << 1 << "ready";
        // There is no third attempt.
        QTest::newRow("getprop and its retry") << 0 << 2 << "transportLost";
        QTest::newRow("permission query and its retry") << 4 << 2 << "transportLost";
    }
    void lostBeforeThePhoneTookACheck() {
        QFETCH(int, commandsBefore);
        QFETCH(int, drops);
        QFETCH(QString, outcome);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             dropAt(commandsBefore, QStringLiteral("beforeAccept"), drops)),
                 qPrintable(phone.error()));
        const auto controller = bundledController(patientRetry);
        controller->start();
        QTRY_VERIFY2_WITH_TIMEOUT(controller->stage() != AssistantStage::checkingPhone &&
                                      !controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        QCOMPARE(outcomeOf(*controller), outcome);
        QCOMPARE(logMessages(*controller).count(retryLine), 1);
        if (outcome == QLatin1String("ready")) {
            // The retry read the whole status again, identity included.
            QCOMPARE(controller->appStatus()->device.manufacturer, QStringLiteral("Xiaomi"));
            QCOMPARE(controller->appStatus()->permission, PermissionStatus::denied);
        } else {
            QCOMPARE(controller->failure()->detail, QStringLiteral("error: closed"));
            QCOMPARE(controller->failure()->title, QStringLiteral("手机连接已断开"));
        }
    }

    // Lost after the phone took the command: adb exits 0 and prints nothing. That is no
    // answer (never "not installed", never a guessed user): one retry, as for any break.
    void lostAfterThePhoneTookACheck_data() {
        QTest::addColumn<int>("commandsBefore");
        QTest::addColumn<int>("drops");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("getprop") << 0 << 1 << "ready";
        QTest::newRow("current user") << 1 << 1 << "ready";
        QTest::newRow("package list") << 2 << 1 << "ready";
        QTest::newRow("dumpsys") << 3 << 1 << "ready";
        QTest::newRow("package list and its retry") << 2 << 2 << "transportLost";
    }
    void lostAfterThePhoneTookACheck() {
        QFETCH(int, commandsBefore);
        QFETCH(int, drops);
        QFETCH(QString, outcome);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             dropAt(commandsBefore, QStringLiteral("afterAccept"), drops)),
                 qPrintable(phone.error()));
        const auto controller = bundledController(patientRetry);
        StageTrail trail(*controller);
        controller->start();
        QTRY_VERIFY2_WITH_TIMEOUT(controller->stage() != AssistantStage::checkingPhone &&
                                      !controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        QCOMPARE(outcomeOf(*controller), outcome);
        QCOMPARE(logMessages(*controller).count(retryLine), 1);
        // The card that asks to install Zorvan ("请先在手机上安装Zorvan") never shows.
        QVERIFY(!trail.stages().contains(AssistantStage::appMissing));
        QVERIFY(permissionChanges(phone).isEmpty());
        if (outcome == QLatin1String("ready")) {
            QVERIFY(controller->appStatus()->installed);
            QCOMPARE(controller->appStatus()->userId, 0);
        } else {
            QCOMPARE(controller->failure()->title, QStringLiteral("手机连接已断开"));
        }
    }

    // The repair asks: the five checks again (commands 0 to 4), pm grant (5), then the
    // read-back (6). Whatever breaks, `success` comes only with a phone that holds the grant.
    void lostDuringRepair_data() {
        QTest::addColumn<int>("commandsBefore");
        QTest::addColumn<QString>("dropPoint");
        QTest::addColumn<QStringList>("outcomes"); // any one of them
        QTest::addColumn<bool>("granted");         // on the phone, afterwards

        QTest::newRow("re-check, before the phone took it")
            << 0 << "beforeAccept" << QStringList{"success"} << true;
        QTest::newRow("grant, before the phone took it")
            << 5 << "beforeAccept" << QStringList{"transportLost"} << false;
        // adb exits 0; the read-back meets the phone still offline or finds no grant.
        QTest::newRow("grant, after the phone took it")
            << 5 << "afterAccept" << QStringList{"transportLost", "verificationFailed"} << false;
        QTest::newRow("read-back, before the phone took it")
            << 6 << "beforeAccept" << QStringList{"transportLost"} << true;
        // The empty first answer is no answer; the next query meets the phone offline or
        // reconnected.
        QTest::newRow("read-back, after the phone took it")
            << 6 << "afterAccept" << QStringList{"transportLost", "success"} << true;
    }
    void lostDuringRepair() {
        QFETCH(int, commandsBefore);
        QFETCH(QString, dropPoint);
        QFETCH(QStringList, outcomes);
        QFETCH(bool, granted);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        const auto controller = bundledController(patientRetry);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::ready);

        QVERIFY(phone.set(dropAt(commandsBefore, dropPoint)));
        controller->repair();
        QTRY_VERIFY2_WITH_TIMEOUT(!controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        const QString outcome = outcomeOf(*controller);
        QVERIFY2(outcomes.contains(outcome), qPrintable(describeController(*controller)));
        QCOMPARE(grantedUsers(phone).contains(0), granted);
        if (outcome == QLatin1String("success"))
            QVERIFY(logMessages(*controller).contains(QStringLiteral("修复完成")));
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(0)});
    }

    // The revoke asks: the five checks (0 to 4), pm revoke --user 0 (5), the read-back (6);
    // for user 0 with the grant still there, pm revoke without the user (7) and a read-back
    // (8). `ready` comes only with a phone that no longer holds the grant.
    void lostDuringRevoke_data() {
        QTest::addColumn<int>("commandsBefore");
        QTest::addColumn<QString>("dropPoint");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QString>("granted"); // on the phone afterwards: "yes", "no", "either"

        QTest::newRow("revoke, before the phone took it")
            << 5 << "beforeAccept" << QStringList{"transportLost"} << "yes";
        // adb exits 0 and the revoke did not run; the read-back meets the phone offline, or
        // finds the grant, and then the revoke without the user option does it.
        QTest::newRow("revoke, after the phone took it")
            << 5 << "afterAccept" << QStringList{"transportLost", "ready"} << "either";
        QTest::newRow("read-back, before the phone took it")
            << 6 << "beforeAccept" << QStringList{"transportLost"} << "no";
    }
    void lostDuringRevoke() {
        QFETCH(int, commandsBefore);
        QFETCH(QString, dropPoint);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, granted);

        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("already-fixed")), qPrintable(phone.error()));
        const auto controller = bundledController(patientRetry);
        controller->start();
        WAIT_FOR_STAGE(*controller, AssistantStage::alreadyFixed);

        QVERIFY(phone.set(dropAt(commandsBefore, dropPoint)));
        controller->revoke();
        QTRY_VERIFY2_WITH_TIMEOUT(!controller->busy() && controller->pendingOperations() == 0,
                                  qPrintable(describeController(*controller)), 30000);

        const QString outcome = outcomeOf(*controller);
        QVERIFY2(outcomes.contains(outcome), qPrintable(describeController(*controller)));
        const bool stillGranted = grantedUsers(phone).contains(0);
        if (granted != QLatin1String("either"))
            QCOMPARE(stillGranted, granted == QLatin1String("yes"));
        if (outcome == QLatin1String("ready")) {
            QVERIFY(!stillGranted);
            QCOMPARE(controller->appStatus()->permission, PermissionStatus::denied);
        }
    }
};

QTEST_GUILESS_MAIN(TestEndToEndBrokenConnection)
#include "tst_e2e_broken_connection.moc"
