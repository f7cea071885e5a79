/*
 * Tests granting and revoking the permission for one user against a scripted adb, comparing both
 * the outcome and the exact commands sent. A grant is a single command judged by its exit code. A
 * revoke is followed by a query that reads the status back, and for user 0 a status still granted
 * leads to one more revoke without a user and a second query. A revoke command that fails ends the
 * run before anything is queried.
 */
#include "AdbTestSupport.h"
#include "PermissionCommands.h"

#include <QtTest>

namespace {

// %1 is left open for the user number, which each test fills in with arg().
const QString grantCall = QStringLiteral("-s S1 shell pm grant --user %1 com.orbelwick.zorvan "
                                         "android.permission.WRITE_SECURE_SETTINGS");
const QString revokeCall = QStringLiteral("-s S1 shell pm revoke --user %1 com.orbelwick.zorvan "
                                          "android.permission.WRITE_SECURE_SETTINGS");
// Differs from revokeCall only in lacking "--user"; it is expected just for user 0, as the second
// attempt.
const QString revokeWithoutUserCall = QStringLiteral(
    "-s S1 shell pm revoke com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS");
// The status is read back with this query, so its text must match what the status check sends as
// its first command.
QString cmdQuery(qint64 user) {
    return QStringLiteral("-s S1 shell cmd package check-permission "
                          "android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1")
        .arg(user);
}

} // namespace

class TestPermissionCommands : public QObject {
    Q_OBJECT

private slots:
    void grant_data();
    void grant();
    void revoke_data();
    void revoke();
    void failedRevokeIsNotCheckedBack();
};

void TestPermissionCommands::grant_data() {
    QTest::addColumn<qint64>("user");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("error"); // empty: done

    QTest::newRow("exit 0") << qint64(0) << ScriptedReply{} << QString();
    // Even text that looks like an error doesn't matter when the exit code is 0.
    QTest::newRow("exit 0 whatever it prints")
        << qint64(10) << ScriptedReply{"Exception occurred while executing\n"} << QString();
    // The message is what adb printed on standard error, without the line break at its end.
    QTest::newRow("refused") << qint64(0)
                             << ScriptedReply{{},
                                              255,
                                              "java.lang.SecurityException: grant not allowed\n"}
                             << QStringLiteral("java.lang.SecurityException: grant not allowed");
    // With nothing printed there is no text to pass on, so a fixed message takes its place, saying
    // that the phone connection component failed.
    QTest::newRow("silent failure")
        << qint64(10) << ScriptedReply{{}, 1, {}} << QStringLiteral("手机连接组件执行失败");
}

void TestPermissionCommands::grant() {
    QFETCH(qint64, user);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, error);
    ScriptedAdb adb;
    adb.on(grantCall.arg(user), reply);
    AdbClient client(adb.tool());
    const auto outcome = awaitOutcome(grantPermission(client, QStringLiteral("S1"), user));
    QVERIFY(outcome.finished);
    // An empty error column marks the rows that must succeed, so an expected failure always needs
    // its message in the table.
    if (error.isEmpty()) {
        QVERIFY(outcome.value);
    } else {
        QVERIFY(outcome.adbError);
        QCOMPARE(outcome.adbError->message(), error);
    }
    // Nothing is read back here: that is the caller's step.
    QCOMPARE(adb.calls(), QStringList{grantCall.arg(user)});
}

// One reading is used up for each status query, so a row needs as many readings as its calls
// contain queries.
void TestPermissionCommands::revoke_data() {
    QTest::addColumn<qint64>("user");
    QTest::addColumn<QStringList>("readings"); // cmd check-permission answers in turn
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("calls");

    const QString r0 = revokeCall.arg(0);
    const QString r10 = revokeCall.arg(10);
    QTest::newRow("user 0 denied at once")
        << qint64(0) << QStringList{"denied"} << QStringLiteral("denied")
        << QStringList{r0, cmdQuery(0)};
    // The first query says granted, so the revoke without a user is sent and the status is read
    // again; the second reading, denied, is the result.
    QTest::newRow("user 0 still granted, second revoke works")
        << qint64(0) << QStringList{"granted", "denied"} << QStringLiteral("denied")
        << QStringList{r0, cmdQuery(0), revokeWithoutUserCall, cmdQuery(0)};
    // Still granted after both attempts is a normal result and not an error, and no third attempt
    // follows. The caller has to look at the status to know whether the revoke worked.
    QTest::newRow("user 0 still granted after both")
        << qint64(0) << QStringList{"granted", "granted"} << QStringLiteral("granted")
        << QStringList{r0, cmdQuery(0), revokeWithoutUserCall, cmdQuery(0)};
    // For other users the first reading is final, even when it says granted.
    QTest::newRow("user 10 still granted, no second revoke")
        << qint64(10) << QStringList{"granted"} << QStringLiteral("granted")
        << QStringList{r10, cmdQuery(10)};
    QTest::newRow("user 10 denied") << qint64(10) << QStringList{"denied"}
                                    << QStringLiteral("denied") << QStringList{r10, cmdQuery(10)};
}

void TestPermissionCommands::revoke() {
    QFETCH(qint64, user);
    QFETCH(QStringList, readings);
    QFETCH(QString, result);
    QFETCH(QStringList, calls);
    ScriptedAdb adb;
    adb.on(revokeCall.arg(user), ScriptedReply{});
    // Scripted for user 10 as well, although that user must never need it; the comparison of calls
    // is what proves that it wasn't sent.
    adb.on(revokeWithoutUserCall, ScriptedReply{});
    QList<ScriptedReply> answers;
    // Keeps the order of the readings, since the scripted query hands them out one after another.
    for (const QString& reading : readings)
        answers.append(ScriptedReply{reading.toUtf8() + '\n'});
    adb.on(cmdQuery(user), answers);
    AdbClient client(adb.tool());
    const auto outcome = awaitOutcome(revokePermission(client, QStringLiteral("S1"), user));
    QVERIFY(outcome.finished);
    // A revoke that ran must end with a value even if the permission is still there.
    QVERIFY(outcome.value);
    QCOMPARE(permissionStatusName(*outcome.value), result);
    QCOMPARE(adb.calls(), calls);
}

// The connection is lost during the first revoke. The error is passed on at once, and the single
// entry in the calls shows that neither a query nor the second revoke for user 0 follows.
void TestPermissionCommands::failedRevokeIsNotCheckedBack() {
    ScriptedAdb adb;
    adb.on(revokeCall.arg(0), ScriptedReply{{}, 1, "error: device offline\n"});
    AdbClient client(adb.tool());
    const auto outcome = awaitOutcome(revokePermission(client, QStringLiteral("S1"), 0));
    QVERIFY(outcome.adbError);
    QCOMPARE(outcome.adbError->message(), QStringLiteral("error: device offline"));
    QCOMPARE(adb.calls(), QStringList{revokeCall.arg(0)});
}

QTEST_GUILESS_MAIN(TestPermissionCommands)
#include "tst_permission_commands.moc"
