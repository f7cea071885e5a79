/*
 * Checks the text parsers behind the app status read against tables of sample output, then runs
 * readAppStatus as a whole on a scripted adb with a prepared reply for each command line. A full
 * read goes in a fixed order: getprop, current user, package list for that user, dumpsys,
 * permission query. The read tests register their replies first, build an AdbClient on the
 * scripted tool, wait for the outcome and compare it, mostly together with the recorded calls.
 * Replies and expected calls share the same command strings, so a changed command is edited in one
 * place.
 */
#include "AdbTestSupport.h"
#include "AppStatusReader.h"

#include <QtTest>

// The data tables hold std::optional values, and a column type needs a metatype. The macro must
// stand outside every namespace, so it can't move into the one below.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A file that can't be opened gives an empty array and no message. Used as a getprop or dumpsys
// reply, that looks like a silent phone, so a missing fixture surfaces as a lost connection.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(ZORVAN_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Recorded calls are compared with these strings as whole text, so argument order and spacing
// count. "S1" has to match the serial of listedPhone.
const QString getpropCall = QStringLiteral("-s S1 shell getprop");
const QString userCall = QStringLiteral("-s S1 shell am get-current-user");
// The user number comes from the step before: an answer of "10" must lead to a command ending in
// "--user 10".
QString packagesCall(qint64 user) {
    return QStringLiteral("-s S1 shell pm list packages --user %1").arg(user);
}
const QString dumpsysCall = QStringLiteral("-s S1 shell dumpsys package com.orbelwick.zorvan");
QString cmdQuery(qint64 user) {
    return QStringLiteral("-s S1 shell cmd package check-permission "
                          "android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1")
        .arg(user);
}
// Asks the same as cmdQuery in an older form. It is expected after cmdQuery met an unknown
// command, but not after a device error.
QString pmQuery(qint64 user) {
    return QStringLiteral("-s S1 shell pm check-permission "
                          "android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1")
        .arg(user);
}

PhoneDevice phone(const char* serial, const char* model) {
    PhoneDevice device;
    device.serial = QString::fromUtf8(serial);
    device.state = AdbDeviceState::ready;
    device.model = QString::fromUtf8(model);
    return device;
}

// The listed model differs from the "X" in the short getprop replies, so a test can tell which
// source ended up in the status.
const PhoneDevice listedPhone = phone("S1", "23049RAD8C");
// The smallest reply that lets a read go on: without any output, getprop would count as a lost
// connection.
const QByteArray someGetprop = "[ro.product.model]: [X]\n";

} // namespace

// Qt Test runs the private slots as tests and finds the rows of a test by its name plus "_data".
// Rename both together, or the test loses its table.
class TestAppStatus : public QObject {
    Q_OBJECT

private slots:
    void currentUser_data();
    void currentUser();
    void packageList_data();
    void packageList();
    void versions_data();
    void versions();
    void installedAppWithDumpsys();
    void appNotInstalledStopsEarly();
    void userIsReadFromThePhone_data();
    void userIsReadFromThePhone();
    void failedStepEndsTheRead_data();
    void failedStepEndsTheRead();
    void emptyAnswerIsALostConnection_data();
    void emptyAnswerIsALostConnection();
};

// The whole output, once trimmed, has to be one non-negative number; anything else gives no user
// rather than a default of 0.
void TestAppStatus::currentUser_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<std::optional<qint64>>("user");

    QTest::newRow("0 and line break") << QStringLiteral("0\n") << std::optional<qint64>(0);
    QTest::newRow("10") << QStringLiteral("10") << std::optional<qint64>(10);
    QTest::newRow("crlf and spaces") << QStringLiteral("  10 \r\n") << std::optional<qint64>(10);
    // Signs are judged by the value they lead to: "+5" gives 5 and "-0" gives 0, while "-1" gives
    // nothing.
    QTest::newRow("plus sign") << QStringLiteral("+5") << std::optional<qint64>(5);
    QTest::newRow("minus zero") << QStringLiteral("-0") << std::optional<qint64>(0);
    QTest::newRow("negative") << QStringLiteral("-1") << std::optional<qint64>();
    QTest::newRow("words") << QStringLiteral("Error: unknown command\n") << std::optional<qint64>();
    QTest::newRow("number then words") << QStringLiteral("0 (system)") << std::optional<qint64>();
    QTest::newRow("two lines") << QStringLiteral("0\n10\n") << std::optional<qint64>();
    QTest::newRow("sign alone") << QStringLiteral("-") << std::optional<qint64>();
    QTest::newRow("empty") << QString() << std::optional<qint64>();
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << std::optional<qint64>();
    // Twenty nines exceed the qint64 maximum of about 9.2e18; the result must be empty, not
    // wrapped or cut to the limit.
    QTest::newRow("too large") << QStringLiteral("99999999999999999999") << std::optional<qint64>();
    // These digits would read as 10 in their own script, but only ASCII digits count.
    QTest::newRow("other scripts' digits") << QStringLiteral("١٠") << std::optional<qint64>();
}

void TestAppStatus::currentUser() {
    QFETCH(QString, output);
    QTEST(parseCurrentUser(output), "user");
}

// A line matches only if, after trimming, it is exactly "package:" followed by the id, in the same
// letter case.
void TestAppStatus::packageList_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("contains");

    QTest::newRow("listed") << QStringLiteral("package:com.orbelwick.zorvan\n") << true;
    QTest::newRow("crlf") << QStringLiteral("package:com.orbelwick.zorvan\r\n") << true;
    // The longer id comes first and begins with the wanted one, so the search must neither accept
    // it nor give up there.
    QTest::newRow("among others")
        << QStringLiteral("package:com.orbelwick.zorvan.lite\npackage:com.orbelwick.zorvan\n")
        << true;
    QTest::newRow("only a longer id")
        << QStringLiteral("package:com.orbelwick.zorvan.lite\n") << false;
    QTest::newRow("indented") << QStringLiteral("  package:com.orbelwick.zorvan  \n") << true;
    QTest::newRow("without prefix") << QStringLiteral("com.orbelwick.zorvan\n") << false;
    QTest::newRow("letter case") << QStringLiteral("package:com.orbelwick.Zorvan\n") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestAppStatus::packageList() {
    QFETCH(QString, output);
    QTEST(packageListContains(output, QStringLiteral("com.orbelwick.zorvan")), "contains");
}

// Name and code are looked up independently, so a row may expect one and lack the other.
void TestAppStatus::versions_data() {
    QTest::addColumn<QString>("dumpsys");
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<std::optional<qint64>>("code");

    // The type of each row value must be that of its column, so plain strings and numbers are
    // wrapped in std::optional first.
    const auto name = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    const auto code = [](qint64 c) { return std::optional<qint64>(c); };
    QTest::newRow("usual lines")
        << QStringLiteral("    versionCode=1212 minSdk=24 targetSdk=34\n    versionName=4.5.1\n")
        << name("4.5.1") << code(1212);
    // The digits must end at a word boundary: "1212minSdk" gives no code at all, not 1212.
    QTest::newRow("code glued to the next field")
        << QStringLiteral("versionCode=1212minSdk=24\nversionName=4.5.1\n") << name("4.5.1")
        << std::optional<qint64>();
    // A result of 1300 would mean that the search accepted the tail of "longVersionCode".
    QTest::newRow("code inside a longer word")
        << QStringLiteral("longVersionCode=1300\nversionCode=1212 x\n") << std::optional<QString>()
        << code(1212);
    // The first match wins for both fields, giving 4.6.0 and 1300 although an older pair follows.
    QTest::newRow("first of two")
        << QStringLiteral(
               "versionCode=1300 x\nversionName=4.6.0\nversionCode=1212\nversionName=4.5.1\n")
        << name("4.6.0") << code(1300);
    QTest::newRow("name runs to white space") << QStringLiteral("versionName=4.5.1-beta(12) x\n")
                                              << name("4.5.1-beta(12)") << std::optional<qint64>();
    // The blank after "=" leaves this name empty. The search must go on to the next "versionName="
    // instead of taking the following line as the value.
    QTest::newRow("empty name skipped") << QStringLiteral("versionName= \nversionName=4.5.1\n")
                                        << name("4.5.1") << std::optional<qint64>();
    QTest::newRow("code too large") << QStringLiteral("versionCode=99999999999999999999 x")
                                    << std::optional<QString>() << std::optional<qint64>();
    QTest::newRow("neither") << QStringLiteral("Unable to find package\n")
                             << std::optional<QString>() << std::optional<qint64>();
}

void TestAppStatus::versions() {
    QFETCH(QString, dumpsys);
    QTEST(versionNameFromDumpsys(dumpsys), "name");
    QTEST(versionCodeFromDumpsys(dumpsys), "code");
}

// Walks the longest path: both permission queries fail to give an answer, so the read falls back
// on the dumpsys text.
void TestAppStatus::installedAppWithDumpsys() {
    ScriptedAdb adb;
    adb.on(getpropCall, ScriptedReply{fixture(QStringLiteral("getprop_xiaomi_hyperos.txt"))});
    adb.on(userCall, ScriptedReply{"10\n"});
    adb.on(packagesCall(10), ScriptedReply{"package:com.orbelwick.zorvan\r\n"});
    adb.on(dumpsysCall, ScriptedReply{fixture(QStringLiteral("dumpsys_package_two_users.txt"))});
    // An unknown command is no verdict on the permission and leads to the pm form of the query.
    adb.on(cmdQuery(10), ScriptedReply{{}, 255, "Unknown command\n"});
    // Exit code 0 is not enough: "maybe" is neither granted nor denied, so this reply is passed
    // over too.
    adb.on(pmQuery(10), ScriptedReply{"maybe\n"});
    AdbClient client(adb.tool());

    const auto outcome = awaitOutcome(readAppStatus(client, listedPhone));
    QVERIFY(outcome.finished);
    // Must come before the dereference below; on failure it prints the adb error, if there is one.
    QVERIFY2(outcome.value, qPrintable(outcome.adbError ? outcome.adbError->message() : ""));
    const AppStatus& status = *outcome.value;
    QCOMPARE(status.device.serial, QStringLiteral("S1"));
    QCOMPARE(status.device.manufacturer, QStringLiteral("Xiaomi"));
    QCOMPARE(status.device.androidVersion, QStringLiteral("14"));
    QCOMPARE(status.device.rom, (RomInfo{QStringLiteral("HyperOS"), 1}));
    QCOMPARE(status.userId, 10);
    QVERIFY(status.installed);
    QVERIFY(status.declaresPermission);
    QCOMPARE(status.versionName, std::optional<QString>(QStringLiteral("4.6.0")));
    QCOMPARE(status.versionCode, std::optional<qint64>(1300));
    // Decided from the dumpsys text already read: user 10's block says no.
    QCOMPARE(status.permission, PermissionStatus::denied);
    // Compares order and number of calls. dumpsys appears once, although versions and permission
    // both come from its text.
    QCOMPARE(adb.calls(), (QStringList{getpropCall, userCall, packagesCall(10), dumpsysCall,
                                       cmdQuery(10), pmQuery(10)}));
}

void TestAppStatus::appNotInstalledStopsEarly() {
    ScriptedAdb adb;
    adb.on(getpropCall, ScriptedReply{"[ro.product.model]: [X]\n"});
    adb.on(userCall, ScriptedReply{"0\n"});
    // Holds a near match, so "not installed" has to come from comparing whole ids.
    adb.on(packagesCall(0), ScriptedReply{"package:android\npackage:com.orbelwick.zorvan.lite\n"});
    AdbClient client(adb.tool());

    const auto outcome = awaitOutcome(readAppStatus(client, listedPhone));
    // A missing app is a normal result with a value, not an adb error.
    QVERIFY(outcome.value);
    QVERIFY(!outcome.value->installed);
    QVERIFY(!outcome.value->declaresPermission);
    // Unknown rather than denied, because the permission was never asked for.
    QCOMPARE(outcome.value->permission, PermissionStatus::unknown);
    QCOMPARE(outcome.value->versionName, std::nullopt);
    QCOMPARE(outcome.value->versionCode, std::nullopt);
    // The model from getprop replaces the "23049RAD8C" of the device list.
    QCOMPARE(outcome.value->device.model, QStringLiteral("X"));
    QCOMPARE(adb.calls(), (QStringList{getpropCall, userCall, packagesCall(0)}));
}

void TestAppStatus::userIsReadFromThePhone_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // empty: user 0 read

    QTest::newRow("0") << QByteArray("0\n") << 0 << QString();
    QTest::newRow("words with exit 0")
        << QByteArray("no user\n") << 0 << QStringLiteral("无法确定手机当前使用者");
    QTest::newRow("negative") << QByteArray("-10\n") << 0
                              << QStringLiteral("无法确定手机当前使用者");
    // One line break is still an answer, though an unreadable one. Output with no bytes at all is
    // treated as a lost connection instead, see emptyAnswerIsALostConnection.
    QTest::newRow("blank line") << QByteArray("\n") << 0
                                << QStringLiteral("无法确定手机当前使用者");
    // With no error text from the command, the message falls back to a general one.
    QTest::newRow("failed command") << QByteArray() << 1 << QStringLiteral("手机连接组件执行失败");
}

void TestAppStatus::userIsReadFromThePhone() {
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    ScriptedAdb adb;
    adb.on(getpropCall, ScriptedReply{someGetprop});
    adb.on(userCall, ScriptedReply{output, exitCode, {}});
    // The app is missing from this list, so the good row ends after three commands and needs no
    // further replies.
    adb.on(packagesCall(0), ScriptedReply{"package:android\n"});
    AdbClient client(adb.tool());

    const auto outcome = awaitOutcome(readAppStatus(client, listedPhone));
    QVERIFY(outcome.finished);
    if (error.isEmpty()) {
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->userId, 0);
        return;
    }
    QVERIFY(outcome.adbError);
    QCOMPARE(outcome.adbError->message(), error);
    // The error carries a command result only if the command itself failed. An unreadable answer
    // with exit code 0 has none.
    QCOMPARE(outcome.adbError->result().has_value(), exitCode != 0);
    // Nothing may follow a failed user query, since the later commands need its number.
    QCOMPARE(adb.calls(), (QStringList{getpropCall, userCall}));
}

// callCount is the position of the failing command in the read: dumpsys comes fourth, so three
// good replies precede it. The second step, the current user, has its failure row in
// userIsReadFromThePhone_data.
void TestAppStatus::failedStepEndsTheRead_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("callCount");

    QTest::newRow("getprop") << getpropCall << 1;
    QTest::newRow("package list") << packagesCall(0) << 3;
    QTest::newRow("dumpsys") << dumpsysCall << 4;
    QTest::newRow("permission query") << cmdQuery(0) << 5;
}

void TestAppStatus::failedStepEndsTheRead() {
    QFETCH(QString, failing);
    QFETCH(int, callCount);
    // The error text becomes the message without its line break.
    const ScriptedReply offline{{}, 1, "error: device offline\n"};
    ScriptedAdb adb;
    adb.on(getpropCall, failing == getpropCall ? offline : ScriptedReply{someGetprop});
    adb.on(userCall, ScriptedReply{"0\n"});
    adb.on(packagesCall(0),
           failing == packagesCall(0) ? offline : ScriptedReply{"package:com.orbelwick.zorvan\n"});
    adb.on(dumpsysCall, failing == dumpsysCall ? offline : ScriptedReply{"versionName=4.5.1\n"});
    // An offline device is no reason to try the pm form: the read ends with this query as its
    // fifth and last call.
    adb.on(cmdQuery(0), failing == cmdQuery(0) ? offline : ScriptedReply{"granted\n"});
    AdbClient client(adb.tool());

    const auto outcome = awaitOutcome(readAppStatus(client, listedPhone));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    QVERIFY(outcome.adbError);
    QCOMPARE(outcome.adbError->message(), QStringLiteral("error: device offline"));
    QCOMPARE(adb.calls().size(), callCount);
    QCOMPARE(adb.calls().last(), failing);
}

// adb 29 exits 0 and prints nothing when the connection went after the phone took the
// command: that is no answer (no "not installed", no guessed user) but a lost connection,
// which the controller retries once.
void TestAppStatus::emptyAnswerIsALostConnection_data() {
    QTest::addColumn<QString>("silent");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("callCount");

    // The second column is the command without "-s S1 shell", because that is how the error
    // message names it.
    QTest::newRow("getprop") << getpropCall << "getprop" << 1;
    QTest::newRow("current user") << userCall << "am get-current-user" << 2;
    QTest::newRow("package list") << packagesCall(0) << "pm list packages --user 0" << 3;
    QTest::newRow("dumpsys") << dumpsysCall << "dumpsys package com.orbelwick.zorvan" << 4;
}

void TestAppStatus::emptyAnswerIsALostConnection() {
    QFETCH(QString, silent);
    QFETCH(QString, command);
    QFETCH(int, callCount);
    const auto reply = [&](const QString& call, const QByteArray& out) {
        // A default reply stands for a command that succeeds and prints nothing.
        return call == silent ? ScriptedReply{} : ScriptedReply{out};
    };
    ScriptedAdb adb;
    adb.on(getpropCall, reply(getpropCall, someGetprop));
    adb.on(userCall, reply(userCall, "0\n"));
    adb.on(packagesCall(0), reply(packagesCall(0), "package:com.orbelwick.zorvan\n"));
    adb.on(dumpsysCall, reply(dumpsysCall, "versionName=4.5.1\n"));
    // No row should get this far. If silence from dumpsys were overlooked, this reply would let
    // the read succeed and the adbError check below would fail.
    adb.on(cmdQuery(0), ScriptedReply{"granted\n"});
    AdbClient client(adb.tool());

    const auto outcome = awaitOutcome(readAppStatus(client, listedPhone));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.adbError);
    QVERIFY(outcome.adbError->message().startsWith(command + QStringLiteral("：")));
    // With neither a command result nor a time-out to go by, the error must still be classed as a
    // transient disconnect.
    QVERIFY(!outcome.adbError->result());
    QVERIFY(!outcome.adbError->timedOut());
    QVERIFY(indicatesTransientDisconnect(*outcome.adbError));
    QVERIFY(!indicatesUnauthorized(*outcome.adbError));
    QCOMPARE(adb.calls().size(), callCount);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppStatus)
#include "tst_app_status.moc"
