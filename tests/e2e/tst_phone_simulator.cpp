// The phone simulator as the real adb sees it: device list, shell answers and exit codes,
// state changes, authorisation and broken connections.

#include "SimulatedPhone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <map>
#include <memory>

namespace {

const QString zorvanDumpsys = QStringLiteral("dumpsys package com.orbelwick.zorvan");
const QString cmdCheck =
    QStringLiteral("cmd package check-permission android.permission.WRITE_SECURE_SETTINGS "
                   "com.orbelwick.zorvan %1");
const QString pmCheck = QStringLiteral(
    "pm check-permission android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1");
const QString grantCommand = QStringLiteral(
    "pm grant --user %1 com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS");
const QString revokeCommand = QStringLiteral(
    "pm revoke --user %1 com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS");
const QString refusedGrant =
    QStringLiteral("java.lang.SecurityException: grantRuntimePermission: Neither user 2000 "
                   "nor current process has android.permission.GRANT_RUNTIME_PERMISSIONS.");
const QString refusedRevoke =
    QStringLiteral("java.lang.SecurityException: revokeRuntimePermission: Neither user "
                   "2000 nor current process has android.permission.REVOKE_RUNTIME_PERMISSIONS.");

QStringList trimmedLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\\r?\\n"));
    QStringList lines;
    for (const QString& line : text.split(lineBreak))
        lines << line.trimmed();
    return lines;
}

QJsonObject scenarioJson(const QString& name) {
    QFile file(SimulatedPhone::scenarioPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray adbMessage(quint32 command, quint32 arg0, quint32 arg1, const QByteArray& payload,
                      std::optional<quint32> length = std::nullopt,
                      std::optional<quint32> magic = std::nullopt) {
    QByteArray bytes(24, Qt::Uninitialized);
    const quint32 words[6] = {command, arg0,
                              arg1,    length.value_or(static_cast<quint32>(payload.size())),
                              0,       magic.value_or(command ^ 0xffffffffu)};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<quint32>(words[i], bytes.data() + 4 * i);
    return bytes + payload;
}

constexpr quint32 cnxnWord = 0x4e584e43;
constexpr quint32 openWord = 0x4e45504f;
constexpr quint32 authWord = 0x48545541;

struct ReadMessage {
    quint32 command = 0;
    quint32 arg0 = 0;
    QByteArray payload;
};

// The phone's next message on a raw connection, or none within the time.
std::optional<ReadMessage> readMessage(QTcpSocket& socket, QByteArray& buffer) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (buffer.size() >= 24) {
            const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 12);
            if (buffer.size() >= 24 + qsizetype(length)) {
                ReadMessage message{qFromLittleEndian<quint32>(buffer.constData()),
                                    qFromLittleEndian<quint32>(buffer.constData() + 4),
                                    buffer.mid(24, length)};
                buffer.remove(0, 24 + length);
                return message;
            }
        }
        if (!socket.waitForReadyRead(1000) && socket.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
        buffer += socket.readAll();
    }
    return std::nullopt;
}

} // namespace

class TestPhoneSimulator : public QObject {
    Q_OBJECT

private:
    // Phones that only answer questions share one adb server and stay up across rows.
    IsolatedAdbServer m_adb;
    std::map<QString, std::unique_ptr<SimulatedPhone>> m_sharedPhones;

    SimulatedPhone* sharedPhone(const QString& scenario) {
        auto& phone = m_sharedPhones[scenario];
        if (!phone) {
            phone = std::make_unique<SimulatedPhone>(m_adb);
            if (!phone->start(scenario)) {
                const QString error = phone->error();
                phone.reset();
                m_sharedPhones.erase(scenario);
                qWarning("%s", qPrintable(error));
                return nullptr;
            }
        }
        return phone.get();
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_adb.start(), qPrintable(m_adb.error()));
        qInfo("adb %s, server port %u: %s", qPrintable(IsolatedAdbServer::adbPath()), m_adb.port(),
              qPrintable(m_adb.startOutput()));
    }

    void cleanupTestCase() { m_sharedPhones.clear(); }

    void listsPhoneWithIdentity_data() {
        QTest::addColumn<QString>("scenario");
        for (const char* name : {"xiaomi-hyperos-ready", "oppo-coloros16-grant-refused",
                                 "app-missing", "app-too-old", "already-fixed", "second-user"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void listsPhoneWithIdentity() {
        QFETCH(QString, scenario);
        SimulatedPhone* phone = sharedPhone(scenario);
        QVERIFY(phone);
        const AdbRun listed = m_adb.run({QStringLiteral("devices"), QStringLiteral("-l")});
        QCOMPARE(listed.exitCode, 0);
        const QJsonObject props =
            scenarioJson(scenario).value(QStringLiteral("properties")).toObject();
        QString line;
        for (const QString& l : trimmedLines(listed.out)) {
            if (l.startsWith(phone->serial() + QLatin1Char(' ')) ||
                l.startsWith(phone->serial() + QLatin1Char('\t')))
                line = l;
        }
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        QVERIFY2(fields.size() >= 5, qPrintable(listed.out));
        QCOMPARE(fields[1], QStringLiteral("device"));
        QVERIFY(fields.contains(QStringLiteral("product:") +
                                props.value(QStringLiteral("ro.product.name")).toString()));
        QVERIFY(fields.contains(QStringLiteral("model:") +
                                props.value(QStringLiteral("ro.product.model")).toString()));
        QVERIFY(fields.contains(QStringLiteral("device:") +
                                props.value(QStringLiteral("ro.product.device")).toString()));
    }

    // A whole getprop text goes out byte for byte; single keys and adb's device list read it.
    void servesAWholeGetpropText() {
        const QString text = QStringLiteral("[ro.product.model]: [V1818A]\r"
                                            "[ro.product.name]: [PD1818]  \r"
                                            "[ro.boot.reason.history]: [reboot,1\rcold,2]\r"
                                            "[ro.vivo.market.name]: [vivo Y93]\r");
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"getpropText", text}}),
                 qPrintable(phone.error()));
        QCOMPARE(phone.shell(QStringLiteral("getprop")).out, text);
        QCOMPARE(phone.shell(QStringLiteral("getprop ro.vivo.market.name")).out,
                 QStringLiteral("vivo Y93\n"));
        // Not in the text: the scenario's properties answer.
        QCOMPARE(phone.shell(QStringLiteral("getprop ro.mi.os.version.name")).out,
                 QStringLiteral("OS2.0\n"));
        const AdbRun listed = m_adb.run({QStringLiteral("devices"), QStringLiteral("-l")});
        QVERIFY2(listed.out.contains(phone.serial() + QStringLiteral(" ")) &&
                     listed.out.contains(QStringLiteral("model:V1818A")),
                 qPrintable(listed.out));
    }

    // The permission's runtime line only in the blocks of the users named.
    void runtimeLinesForSomeUsers() {
        const QJsonObject overrides{
            {"app", QJsonObject{{"installedUsers", QJsonArray{0, 10}},
                                {"grantedUsers", QJsonArray{10}},
                                {"permissionLines", QJsonArray{"userBlock"}},
                                {"runtimeLineUsers", QJsonArray{10}}}}};
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), overrides),
                 qPrintable(phone.error()));
        const QString dumpsys = phone.shell(zorvanDumpsys).out;
        const qsizetype user0 = dumpsys.indexOf(QStringLiteral("    User 0:"));
        const qsizetype user10 = dumpsys.indexOf(QStringLiteral("    User 10:"));
        const qsizetype line =
            dumpsys.indexOf(QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted="));
        QVERIFY2(user0 >= 0 && user10 > user0 && line > user10, qPrintable(dumpsys));
        QCOMPARE(dumpsys.count(QStringLiteral("WRITE_SECURE_SETTINGS: granted=")), 1);
        QVERIFY(dumpsys.contains(
            QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=true")));
        // The whole package list always has the framework.
        QVERIFY(trimmedLines(phone.shell(QStringLiteral("pm list packages --user 0")).out)
                    .contains(QStringLiteral("package:android")));
    }

    void twoPhonesOnOneServer() {
        SimulatedPhone first(m_adb);
        SimulatedPhone second(m_adb);
        QVERIFY2(first.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(first.error()));
        QVERIFY2(second.start(QStringLiteral("app-too-old")), qPrintable(second.error()));
        QCOMPARE(first.state(), QStringLiteral("device"));
        QCOMPARE(second.state(), QStringLiteral("device"));
        QCOMPARE(trimmedLines(second.shell(QStringLiteral("getprop ro.product.manufacturer")).out)
                     .first(),
                 QStringLiteral("vivo"));
    }

    void shellAnswers_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("presentLines"); // whole lines, compared trimmed
        QTest::addColumn<QStringList>("absentLines");
        QTest::addColumn<QString>("stderrText");

        const QString xiaomi = QStringLiteral("xiaomi-hyperos-ready");
        const QString oppo = QStringLiteral("oppo-coloros16-grant-refused");
        const QString missing = QStringLiteral("app-missing");
        const QString old = QStringLiteral("app-too-old");
        const QString fixed = QStringLiteral("already-fixed");
        const QString second = QStringLiteral("second-user");
        const QString packageLine = QStringLiteral("package:com.orbelwick.zorvan");
        const QString declared = QStringLiteral("android.permission.WRITE_SECURE_SETTINGS");
        const QString grantedLine =
            QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=true");
        const QString deniedLine =
            QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=false");
        const QString unknownCheck = QStringLiteral("Unknown command: check-permission");
        const QString listZorvan =
            QStringLiteral("pm list packages --user %1 com.orbelwick.zorvan");

        QTest::newRow("getprop: HyperOS identity")
            << xiaomi << "getprop" << 0
            << QStringList{"[ro.product.manufacturer]: [Xiaomi]",
                           "[ro.product.model]: [23127PN0CC]", "[ro.build.version.release]: [14]",
                           "[ro.mi.os.version.name]: [OS2.0]"}
            << QStringList{} << QString();
        QTest::newRow("getprop: ColorOS identity")
            << oppo << "getprop" << 0
            << QStringList{"[ro.product.manufacturer]: [OPPO]",
                           "[ro.build.version.oplusrom]: [V16.0.0]"}
            << QStringList{} << QString();
        QTest::newRow("getprop one key") << xiaomi << "getprop ro.mi.os.version.name" << 0
                                         << QStringList{"OS2.0"} << QStringList{} << QString();
        QTest::newRow("current user 0") << xiaomi << "am get-current-user" << 0 << QStringList{"0"}
                                        << QStringList{} << QString();
        QTest::newRow("current user 10") << second << "am get-current-user" << 0
                                         << QStringList{"10"} << QStringList{} << QString();
        QTest::newRow("installed for user 0")
            << xiaomi << listZorvan.arg(0) << 0 << QStringList{packageLine} << QStringList{}
            << QString();
        QTest::newRow("missing: only a longer id matches")
            << missing << listZorvan.arg(0) << 0 << QStringList{"package:com.orbelwick.zorvan.lite"}
            << QStringList{packageLine} << QString();
        QTest::newRow("installed for user 10")
            << second << listZorvan.arg(10) << 0 << QStringList{packageLine} << QStringList{}
            << QString();
        QTest::newRow("dumpsys: version and declared permission")
            << xiaomi << zorvanDumpsys << 0
            << QStringList{"versionName=4.6.0", "versionCode=1300 minSdk=24 targetSdk=34", declared,
                           deniedLine}
            << QStringList{grantedLine} << QString();
        QTest::newRow("dumpsys: too old")
            << old << zorvanDumpsys << 0
            << QStringList{"versionName=4.5.0", "versionCode=1200 minSdk=24 targetSdk=33"}
            << QStringList{} << QString();
        QTest::newRow("dumpsys: already granted")
            << fixed << zorvanDumpsys << 0 << QStringList{grantedLine} << QStringList{deniedLine}
            << QString();
        QTest::newRow("dumpsys: app missing")
            << missing << zorvanDumpsys << 0
            << QStringList{"Unable to find package: com.orbelwick.zorvan"} << QStringList{declared}
            << QString();
        QTest::newRow("cmd check: denied")
            << xiaomi << cmdCheck.arg(0) << 0 << QStringList{"denied"} << QStringList{"granted"}
            << QString();
        QTest::newRow("cmd check: granted")
            << fixed << cmdCheck.arg(0) << 0 << QStringList{"granted"} << QStringList{"denied"}
            << QString();
        QTest::newRow("pm check: denied")
            << xiaomi << pmCheck.arg(0) << 0 << QStringList{"denied"} << QStringList{} << QString();
        QTest::newRow("cmd check: unknown command")
            << oppo << cmdCheck.arg(0) << 255 << QStringList{unknownCheck} << QStringList{"denied"}
            << QString();
        QTest::newRow("pm check answers where cmd does not")
            << oppo << pmCheck.arg(0) << 0 << QStringList{"denied"} << QStringList{} << QString();
        QTest::newRow("second user: no check command")
            << second << pmCheck.arg(10) << 255 << QStringList{unknownCheck} << QStringList{}
            << QString();
        QTest::newRow("unknown command")
            << xiaomi << "frobnicate --now" << 127 << QStringList{} << QStringList{}
            << "/system/bin/sh: frobnicate: not found";
        QTest::newRow("grant refused")
            << oppo << grantCommand.arg(0) << 255 << QStringList{} << QStringList{} << refusedGrant;
        QTest::newRow("grant for a user without the app")
            << missing << grantCommand.arg(0) << 255 << QStringList{} << QStringList{}
            << "java.lang.IllegalArgumentException: Unknown package: com.orbelwick.zorvan";
    }
    void shellAnswers() {
        QFETCH(QString, scenario);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QStringList, presentLines);
        QFETCH(QStringList, absentLines);
        QFETCH(QString, stderrText);

        SimulatedPhone* phone = sharedPhone(scenario);
        QVERIFY(phone);
        const AdbRun run = phone->shell(command);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe()));
        const QStringList lines = trimmedLines(run.out);
        for (const QString& line : presentLines)
            QVERIFY2(lines.contains(line),
                     qPrintable(line + QStringLiteral(" missing in:\n") + run.out));
        for (const QString& line : absentLines)
            QVERIFY2(!lines.contains(line),
                     qPrintable(line + QStringLiteral(" present in:\n") + run.out));
        if (stderrText.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.contains(stderrText), qPrintable(run.err));
    }

    void dumpsysPermissionLines_data() {
        QTest::addColumn<QJsonObject>("app");
        QTest::addColumn<QStringList>("expected"); // user headers and permission lines, in order

        const QString p = QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=");
        auto app = [](const char* forms, QJsonArray installed, QJsonArray granted) {
            QJsonArray lines;
            for (const QString& f :
                 QString::fromLatin1(forms).split(QLatin1Char(','), Qt::SkipEmptyParts))
                lines.append(f);
            return QJsonObject{{"permissionLines", lines},
                               {"installedUsers", installed},
                               {"grantedUsers", granted}};
        };
        QTest::newRow("install line follows user 0")
            << app("install", {0}, {0}) << QStringList{p + "true", "User 0:"};
        QTest::newRow("install line ignores user 10")
            << app("install", {0, 10}, {10}) << QStringList{p + "false", "User 0:", "User 10:"};
        QTest::newRow("userId lines per installed user")
            << app("userId", {0, 10}, {10})
            << QStringList{p + "false, userId=0", p + "true, userId=10", "User 0:", "User 10:"};
        QTest::newRow("user blocks") << app("userBlock", {0, 10}, {10})
                                     << QStringList{"User 0:", p + "false", "User 10:", p + "true"};
        QTest::newRow("block only where installed")
            << app("userBlock", {10}, {10}) << QStringList{"User 0:", "User 10:", p + "true"};
        QTest::newRow("no lines") << app("", {0}, {0}) << QStringList{"User 0:"};
    }
    void dumpsysPermissionLines() {
        QFETCH(QJsonObject, app);
        QFETCH(QStringList, expected);
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"app", app}}),
                 qPrintable(phone.error()));
        const AdbRun run = phone.shell(zorvanDumpsys);
        QCOMPARE(run.exitCode, 0);
        QStringList seen;
        for (const QString& line : trimmedLines(run.out)) {
            if (line.startsWith(QLatin1String("User ")))
                seen << line.left(line.indexOf(QLatin1Char(':')) + 1);
            else if (line.startsWith(QLatin1String("android.permission.WRITE_SECURE_SETTINGS: ")))
                seen << line;
        }
        QCOMPARE(seen, expected);
    }

    void grantAndRevoke_data() {
        QTest::addColumn<QJsonObject>("overrides");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrText");
        QTest::addColumn<QString>("stateAfter");

        const QJsonObject denied{{"app", QJsonObject{{"grantedUsers", QJsonArray{}}}}};
        auto with = [](QJsonObject o, const char* key, QJsonValue v) {
            o.insert(QString::fromLatin1(key), v);
            return o;
        };
        const QJsonObject granted{{"app", QJsonObject{{"grantedUsers", QJsonArray{0}}}}};
        QTest::newRow("grant changes")
            << denied << grantCommand.arg(0) << 0 << QString() << "granted";
        QTest::newRow("grant ignored") << with(denied, "grant", "ignored") << grantCommand.arg(0)
                                       << 0 << QString() << "denied";
        QTest::newRow("grant refused") << with(denied, "grant", "securityException")
                                       << grantCommand.arg(0) << 255 << refusedGrant << "denied";
        QTest::newRow("grant of an undeclared permission")
            << QJsonObject{{"app", QJsonObject{{"declaresPermission", false}}}}
            << grantCommand.arg(0) << 255
            << "has not requested permission android.permission.WRITE_SECURE_SETTINGS"
            << "denied";
        QTest::newRow("revoke changes")
            << granted << revokeCommand.arg(0) << 0 << QString() << "denied";
        QTest::newRow("revoke without --user means user 0")
            << granted << "pm revoke com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS"
            << 0 << QString() << "denied";
        QTest::newRow("revoke ignored") << with(granted, "revoke", "ignored")
                                        << revokeCommand.arg(0) << 0 << QString() << "granted";
        QTest::newRow("revoke refused")
            << with(granted, "revoke", "securityException") << revokeCommand.arg(0) << 255
            << refusedRevoke << "granted";
    }
    void grantAndRevoke() {
        QFETCH(QJsonObject, overrides);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrText);
        QFETCH(QString, stateAfter);
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), overrides),
                 qPrintable(phone.error()));

        const AdbRun run = phone.shell(command);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe()));
        if (stderrText.isEmpty())
            QCOMPARE(run.out + run.err, QString());
        else
            QVERIFY2(run.err.contains(stderrText), qPrintable(run.err));
        QCOMPARE(trimmedLines(phone.shell(cmdCheck.arg(0)).out).first(), stateAfter);
        QCOMPARE(trimmedLines(phone.shell(pmCheck.arg(0)).out).first(), stateAfter);
    }

    // The assistant's repair as the phone records it.
    void commandsAreRecordedAsSent() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QCOMPARE(phone.commands(), QStringList());
        QCOMPARE(phone.shell(cmdCheck.arg(0)).out.trimmed(), QStringLiteral("denied"));
        QCOMPARE(phone.shell(grantCommand.arg(0)).exitCode, 0);
        QCOMPARE(
            phone
                .shell(QStringLiteral(
                    "  cmd   package check-permission android.permission.WRITE_SECURE_SETTINGS "
                    "com.orbelwick.zorvan 0 "))
                .out.trimmed(),
            QStringLiteral("granted"));
        QVERIFY(trimmedLines(phone.shell(zorvanDumpsys).out)
                    .contains(
                        QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=true")));
        QCOMPARE(phone.commands(), (QStringList{cmdCheck.arg(0), grantCommand.arg(0),
                                                cmdCheck.arg(0), zorvanDumpsys}));
        QVERIFY(phone.clearCommands());
        QCOMPARE(phone.commands(), QStringList());
    }

    // The second user's block changes; user 0's install line stays as it was.
    void secondUserGrant() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("second-user")), qPrintable(phone.error()));
        QCOMPARE(phone.shell(grantCommand.arg(10)).exitCode, 0);
        const QString dumpsys = phone.shell(zorvanDumpsys).out;
        const QString user10 = dumpsys.mid(dumpsys.indexOf(QLatin1String("User 10:")));
        QVERIFY2(user10.contains(
                     QLatin1String("android.permission.WRITE_SECURE_SETTINGS: granted=true")),
                 qPrintable(dumpsys));
        QVERIFY(trimmedLines(dumpsys.left(dumpsys.indexOf(QLatin1String("User 0:"))))
                    .contains(
                        QStringLiteral("android.permission.WRITE_SECURE_SETTINGS: granted=true")));
    }

    void controlChangesState() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QVERIFY(phone.setCurrentUser(10));
        QCOMPARE(phone.shell(QStringLiteral("am get-current-user")).out.trimmed(),
                 QStringLiteral("10"));
        QCOMPARE(phone.shell(QStringLiteral("pm list packages --user 10 com.orbelwick.zorvan")).out,
                 QString());
        QVERIFY(phone.setInstalled(10, true));
        QCOMPARE(phone.shell(QStringLiteral("pm list packages --user 10 com.orbelwick.zorvan"))
                     .out.trimmed(),
                 QStringLiteral("package:com.orbelwick.zorvan"));
        QVERIFY(phone.setGranted(10, true));
        QCOMPARE(phone.shell(cmdCheck.arg(10)).out.trimmed(), QStringLiteral("granted"));
        QCOMPARE(phone.shell(cmdCheck.arg(0)).out.trimmed(), QStringLiteral("denied"));
        QVERIFY(phone.setInstalled(10, false));
        QCOMPARE(phone.shell(cmdCheck.arg(10)).out.trimmed(), QStringLiteral("denied"));
        QVERIFY(phone.set({{"app", QJsonObject{{"versionName", "4.5.1"}, {"versionCode", 1212}}}}));
        const QStringList dumpsys = trimmedLines(phone.shell(zorvanDumpsys).out);
        QVERIFY(dumpsys.contains(QStringLiteral("versionName=4.5.1")));
        QVERIFY(dumpsys.contains(QStringLiteral("versionCode=1212 minSdk=24 targetSdk=34")));

        const SimulatedPhone::ControlReply state = phone.control(QStringLiteral("state"));
        QVERIFY(state.ok);
        QCOMPARE(QJsonDocument::fromJson(state.lines.value(0).toUtf8())
                     .object()
                     .value("currentUser")
                     .toInt(),
                 10);
    }

    void controlRejectsBadRequests_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("unknown verb") << "reboot";
        QTest::newRow("unknown key") << "set {\"bogus\": 1}";
        QTest::newRow("negative user") << "set {\"currentUser\": -1}";
        QTest::newRow("wrong type") << "set {\"app\": {\"versionCode\": \"1300\"}}";
        QTest::newRow("unknown behaviour") << "set {\"grant\": \"sometimes\"}";
        QTest::newRow("not JSON") << "set {currentUser: 1";
        QTest::newRow("granted without value") << "granted 0";
        QTest::newRow("user not a number") << "user ten";
        QTest::newRow("unknown handshake") << "set {\"handshake\": \"never\"}";
    }
    void controlRejectsBadRequests() {
        QFETCH(QString, request);
        SimulatedPhone* phone = sharedPhone(QStringLiteral("xiaomi-hyperos-ready"));
        QVERIFY(phone);
        const QString before = phone->control(QStringLiteral("state")).lines.value(0);
        const SimulatedPhone::ControlReply reply = phone->control(request);
        QVERIFY(!reply.ok);
        QVERIFY(!reply.error.isEmpty());
        QCOMPARE(phone->control(QStringLiteral("state")).lines.value(0), before);
    }

    // Every connection starts with a token to sign, as on a real phone; an allowed phone takes
    // any signature, one that has not allowed this computer asks for another.
    void handshakeStartsWithAToken_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<quint32>("afterSignature");
        QTest::newRow("allowed") << "xiaomi-hyperos-ready"
                                 << "device" << cnxnWord;
        QTest::newRow("not allowed") << "unauthorized"
                                     << "unauthorized" << authWord;
    }
    void handshakeStartsWithAToken() {
        QFETCH(QString, scenario);
        QFETCH(QString, listedAs);
        QFETCH(quint32, afterSignature);
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(scenario, {}, listedAs), qPrintable(phone.error()));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, phone.adbPort());
        QVERIFY(socket.waitForConnected(10000));
        QByteArray buffer;
        socket.write(adbMessage(cnxnWord, 0x01000001, 4096, "host::features=shell_v2,cmd"));
        const std::optional<ReadMessage> token = readMessage(socket, buffer);
        QVERIFY(token);
        QCOMPARE(token->command, authWord);
        QCOMPARE(token->arg0, quint32(1)); // a token
        QCOMPARE(token->payload.size(), 20);

        socket.write(adbMessage(authWord, 2, 0, QByteArray(256, 'x'))); // no real signature
        const std::optional<ReadMessage> answer = readMessage(socket, buffer);
        QVERIFY(answer);
        QCOMPARE(answer->command, afterSignature);
        if (afterSignature == cnxnWord)
            QVERIFY2(answer->payload.startsWith("device::"), answer->payload.constData());
        else
            QCOMPARE(answer->arg0, quint32(1));
    }

    void unauthorizedPhone() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized")),
                 qPrintable(phone.error()));
        qInfo("adb connect: %s", qPrintable(phone.connectOutput()));
        const AdbRun refused = phone.shell(QStringLiteral("getprop"));
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("device unauthorized")),
                 qPrintable(refused.describe()));
        QCOMPARE(phone.commands(), QStringList());

        // The user taps Allow on the phone.
        QVERIFY(phone.setAuthorized(true));
        QVERIFY2(phone.waitForState(QStringLiteral("device")), qPrintable(phone.state()));
        QCOMPARE(phone.shell(QStringLiteral("am get-current-user")).out.trimmed(),
                 QStringLiteral("0"));
    }

    void withdrawnAuthorization() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QVERIFY(phone.setAuthorized(false));
        QVERIFY2(phone.waitForState(QStringLiteral("unauthorized")), qPrintable(phone.state()));
        const AdbRun refused = phone.shell(QStringLiteral("am get-current-user"));
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("device unauthorized")),
                 qPrintable(refused.describe()));
    }

    // A phone in the middle of its handshake: adb 29 lists it "authorizing" while its key's
    // signature waits and "offline" (never "connecting" for a network phone) before it
    // answers CNXN; a shell command fails at once. Released, the same connection goes online.
    void stalledHandshake_data() {
        QTest::addColumn<QString>("handshake");
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<QString>("stderrText");
        QTest::newRow("signature unanswered") << "stallsAtAuth"
                                              << "authorizing"
                                              << "error: device still authorizing";
        QTest::newRow("CNXN unanswered") << "stallsAtConnect"
                                         << "offline"
                                         << "error: device offline";
    }
    void stalledHandshake() {
        QFETCH(QString, handshake);
        QFETCH(QString, listedAs);
        QFETCH(QString, stderrText);
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"handshake", handshake}},
                             listedAs),
                 qPrintable(phone.error()));
        const AdbRun stalled = phone.shell(QStringLiteral("am get-current-user"));
        QVERIFY2(stalled.exitCode == 1 && stalled.err.trimmed() == stderrText,
                 qPrintable(stalled.describe()));
        QCOMPARE(phone.state(), listedAs);
        QCOMPARE(phone.commands(), QStringList());

        const SimulatedPhone::ControlReply released =
            phone.control(QStringLiteral("release-handshake"));
        QVERIFY2(released.ok, qPrintable(released.error));
        QVERIFY2(phone.waitForState(QStringLiteral("device")), qPrintable(phone.state()));
        const AdbRun answered = phone.shell(QStringLiteral("am get-current-user"));
        QVERIFY2(answered.exitCode == 0 && answered.out == QStringLiteral("0\n"),
                 qPrintable(answered.describe()));
    }

    // A phone whose user has not allowed the computer yet: released, the handshake goes on to
    // the public key and adb lists it "unauthorized".
    void stalledHandshakeOfUnauthorizedPhone() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {{"handshake", "stallsAtAuth"}},
                             QStringLiteral("authorizing")),
                 qPrintable(phone.error()));
        QVERIFY(phone.control(QStringLiteral("release-handshake")).ok);
        QVERIFY2(phone.waitForState(QStringLiteral("unauthorized")), qPrintable(phone.state()));
    }

    // The phone takes the command and vanishes; adb reconnects by itself. What adb reports
    // depends on whether the phone had accepted the command's stream.
    void droppedConnection_data() {
        QTest::addColumn<QString>("dropPoint");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrText");
        QTest::newRow("before the stream is accepted") << "beforeAccept" << 1 << "error: closed\n";
        QTest::newRow("while the command runs") << "afterAccept" << 0 << QString();
    }
    void droppedConnection() {
        QFETCH(QString, dropPoint);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrText);
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             {{"dropAfterCommands", 1}, {"dropPoint", dropPoint}}),
                 qPrintable(phone.error()));
        QCOMPARE(phone.shell(QStringLiteral("echo one")).out, QStringLiteral("one\n"));
        const AdbRun dropped = phone.shell(QStringLiteral("am get-current-user"));
        QVERIFY2(dropped.exitCode == exitCode, qPrintable(dropped.describe()));
        QCOMPARE(dropped.out, QString());
        QCOMPARE(dropped.err, stderrText);
        QCOMPARE(phone.commands(), (QStringList{"echo one", "am get-current-user"}));

        QVERIFY2(phone.waitForState(QStringLiteral("device")), qPrintable(phone.state()));
        const AdbRun again = phone.shell(QStringLiteral("am get-current-user"));
        QVERIFY2(again.exitCode == 0 && again.out == QStringLiteral("0\n"),
                 qPrintable(again.describe()));
    }

    // adb connect reports a refused connection in words only: whoever connects must read them.
    void failedConnectExitsZero() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QVERIFY(phone.unplug());
        QCOMPARE(m_adb.run({QStringLiteral("disconnect"), phone.serial()}).exitCode, 0);
        const AdbRun connect = m_adb.run({QStringLiteral("connect"), phone.serial()});
        QVERIFY2(connect.exitCode == 0, qPrintable(connect.describe()));
        QVERIFY2((connect.out + connect.err).contains(QLatin1String("failed to connect")),
                 qPrintable(connect.describe()));
        QCOMPARE(phone.state(), QString());
    }

    // dropCount: the next commands drop as well, one after the other, then the phone answers.
    void repeatedDrop() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"),
                             {{"dropAfterCommands", 0}, {"dropCount", 2}}),
                 qPrintable(phone.error()));
        for (int drop = 0; drop < 2; ++drop) {
            const AdbRun dropped = phone.shell(QStringLiteral("echo dropped"));
            QVERIFY2(dropped.exitCode == 1 && dropped.err == QStringLiteral("error: closed\n"),
                     qPrintable(dropped.describe()));
            QVERIFY2(phone.waitForState(QStringLiteral("device")), qPrintable(phone.state()));
        }
        const AdbRun answered = phone.shell(QStringLiteral("echo answered"));
        QVERIFY2(answered.exitCode == 0 && answered.out == QStringLiteral("answered\n"),
                 qPrintable(answered.describe()));
        QCOMPARE(phone.commands(), (QStringList{"echo dropped", "echo dropped", "echo answered"}));
    }

    void unpluggedPhone() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        QVERIFY(phone.unplug());
        QVERIFY2(phone.waitForState(QStringLiteral("offline")), qPrintable(phone.state()));
        const AdbRun offline = phone.shell(QStringLiteral("am get-current-user"));
        QCOMPARE(offline.exitCode, 1);
        QCOMPARE(offline.err.trimmed(), QStringLiteral("error: device offline"));

        QVERIFY(phone.plug());
        // adb retries an offline network device on its own schedule (several seconds apart).
        QVERIFY2(phone.waitForState(QStringLiteral("device"), 90000), qPrintable(phone.state()));
        QCOMPARE(phone.shell(QStringLiteral("am get-current-user")).exitCode, 0);
    }

    // Without shell_v2 adb falls back to the old service: a terminal's line ends, no exit code.
    void legacyShell() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(
            phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"features", QJsonArray{"cmd"}}}),
            qPrintable(phone.error()));
        const AdbRun user = phone.shell(QStringLiteral("am get-current-user"));
        QCOMPARE(user.exitCode, 0);
        QCOMPARE(user.out, QStringLiteral("0\r\n"));
        const AdbRun unknown = phone.shell(QStringLiteral("frobnicate"));
        QCOMPARE(unknown.exitCode, 0);
        QCOMPARE(unknown.out, QStringLiteral("/system/bin/sh: frobnicate: not found\r\n"));
        QCOMPARE(unknown.err, QString());
    }

    void delayHoldsTheAnswer() {
        SimulatedPhone phone(m_adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready"), {{"delayMs", 400}}),
                 qPrintable(phone.error()));
        QElapsedTimer clock;
        clock.start();
        const AdbRun run = phone.shell(QStringLiteral("am get-current-user"));
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(run.out, QStringLiteral("0\n"));
    }

    void garbageOnTheAdbPort_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("phoneHangsUp");
        QByteArray noise(4096, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 131 + 7) % 251);
        const QByteArray hostHello = QByteArrayLiteral("host::features=shell_v2,cmd");
        QTest::newRow("noise") << noise << true;
        QTest::newRow("bad magic")
            << adbMessage(cnxnWord, 0x01000001, 4096, hostHello, std::nullopt, 0x12345678u) << true;
        QTest::newRow("length far beyond the limit")
            << adbMessage(cnxnWord, 0x01000001, 4096, {}, 0xfffffff0u) << true;
        QTest::newRow("unknown command") << adbMessage(0x44434241, 0, 0, {}) << true;
        QTest::newRow("OPEN before CNXN, then a cut header")
            << adbMessage(openWord, 1, 0, QByteArrayLiteral("shell:getprop")) + QByteArray(10, 'x')
            << false;
        QTest::newRow("zero stream id and unknown service")
            << adbMessage(cnxnWord, 0x01000001, 4096, hostHello) + adbMessage(openWord, 0, 0, {}) +
                   adbMessage(openWord, 7, 0, QByteArrayLiteral("sync:"))
            << false;
    }
    void garbageOnTheAdbPort() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, phoneHangsUp);
        SimulatedPhone* phone = sharedPhone(QStringLiteral("xiaomi-hyperos-ready"));
        QVERIFY(phone);
        {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, phone->adbPort());
            QVERIFY(socket.waitForConnected(10000));
            socket.write(bytes);
            QVERIFY(socket.waitForBytesWritten(10000));
            if (phoneHangsUp)
                QVERIFY(socket.state() == QAbstractSocket::UnconnectedState ||
                        socket.waitForDisconnected(10000));
        }
        const AdbRun run = phone->shell(QStringLiteral("echo still here"));
        QVERIFY2(run.exitCode == 0 && run.out == QStringLiteral("still here\n"),
                 qPrintable(run.describe()));
    }
};

QTEST_GUILESS_MAIN(TestPhoneSimulator)
#include "tst_phone_simulator.moc"
