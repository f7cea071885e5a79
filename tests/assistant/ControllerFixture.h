#pragma once

// Shared by the controller tests: a temporary bundle whose adb is the scripted fake adb
// (tests/support/fakeadb) beside a small adb server for device tracking
// (tests/support/FakeAdbServer.h), scenario builders for the answers of a phone, and helpers
// that read what the controller logged and which stages it went through.

#include "../support/FakeAdbServer.h"
#include "../support/fakeadb/FakeAdbCallLog.h"
#include "AdbLocator.h"
#include "AdbTool.h"
#include "AssistantController.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef FAKE_ADB_PROGRAM
#error "FAKE_ADB_PROGRAM must name the built fake adb"
#endif

struct FakeResponse {
    QString standardOutput;
    QString standardError;
    int exitCode = 0;
    int delayMs = 0;
    QString gate; // answer only once a file of this name exists next to the fake

    QJsonObject toJson() const {
        return {{"stdout", standardOutput},
                {"stderr", standardError},
                {"exitCode", exitCode},
                {"delayMs", delayMs},
                {"gate", gate}};
    }
};

inline FakeResponse answer(const QString& out, int exitCode = 0) {
    FakeResponse response;
    response.standardOutput = out;
    response.exitCode = exitCode;
    return response;
}

inline FakeResponse failWith(const QString& err, int exitCode = 1) {
    FakeResponse response;
    response.standardError = err;
    response.exitCode = exitCode;
    return response;
}

// Rules are tried in the order they were added; the first whose pattern matches the
// arguments joined by spaces answers. The Nth matching call gets the Nth response, and the
// last response repeats.
class FakeAdbScenario {
public:
    FakeAdbScenario& on(const QString& pattern, const QList<FakeResponse>& responses) {
        QJsonArray list;
        for (const FakeResponse& response : responses)
            list.append(response.toJson());
        m_rules.append(QJsonObject{{"match", pattern}, {"responses", list}});
        return *this;
    }
    FakeAdbScenario& on(const QString& pattern, const FakeResponse& response) {
        return on(pattern, QList<FakeResponse>{response});
    }

    // `version` and `start-server` succeed.
    FakeAdbScenario& preparable() {
        on(QStringLiteral("^version$"),
           answer(QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n")));
        on(QStringLiteral("^start-server$"), answer(QString()));
        return *this;
    }

    FakeAdbScenario& listing(const QList<FakeResponse>& responses) {
        return on(QStringLiteral("^devices -l$"), responses);
    }

    QJsonObject toJson() const { return {{"rules", m_rules}}; }

private:
    QJsonArray m_rules;
};

struct ListedPhone {
    QString serial;
    QString state = QStringLiteral("device");
    QString model = QStringLiteral("Redmi_Note_12");
};

// `adb devices -l` output listing these phones.
inline QString deviceListing(const QList<ListedPhone>& phones) {
    QString text = QStringLiteral("List of devices attached\n");
    int transport = 1;
    for (const ListedPhone& phone : phones) {
        text += phone.serial + QStringLiteral("       ") + phone.state;
        if (phone.state == QStringLiteral("device"))
            text += QStringLiteral(" usb:1-1 product:sunstone model:") + phone.model +
                    QStringLiteral(" device:sunstone");
        text += QStringLiteral(" transport_id:%1\n").arg(transport++);
    }
    return text + QLatin1Char('\n');
}

inline FakeResponse listingOf(const QList<ListedPhone>& phones) {
    return answer(deviceListing(phones));
}

// The answers a phone gives to the inspection of the Zorvan app.
struct FakePhone {
    QString serial;
    // How adb addresses it, e.g. "-t 1" for adb's "(no serial number)"; "-s SERIAL" when empty.
    QString target;
    QString manufacturer = QStringLiteral("Xiaomi");
    QString model = QStringLiteral("Redmi Note 12");
    QString marketName; // ro.product.marketname when not empty
    QString androidVersion = QStringLiteral("14");
    qint64 userId = 0;
    bool installed = true;
    QString versionName = QStringLiteral("4.6.0");
    QString versionCode = QStringLiteral("1300");
    bool declaresPermission = true;
    // Answers of `cmd package check-permission`, one per call, the last repeating.
    QStringList permissionAnswers{QStringLiteral("denied")};

    QString shellPattern(const QString& command) const {
        const QString address = target.isEmpty() ? QStringLiteral("-s ") + serial : target;
        return QLatin1Char('^') + QRegularExpression::escape(address) + QStringLiteral(" shell ") +
               command;
    }

    QString getprop() const {
        QString text = QStringLiteral("[ro.build.version.release]: [%1]\n"
                                      "[ro.product.manufacturer]: [%2]\n"
                                      "[ro.product.model]: [%3]\n")
                           .arg(androidVersion, manufacturer, model);
        if (!marketName.isEmpty())
            text += QStringLiteral("[ro.product.marketname]: [%1]\n").arg(marketName);
        return text;
    }

    // The whole package list of the phone's user.
    QString packageList() const {
        QString text = QStringLiteral("package:android\npackage:com.android.settings\n");
        if (installed)
            text += QStringLiteral("package:com.orbelwick.zorvan\n");
        return text;
    }

    QString dumpsys() const {
        QString text = QStringLiteral("Packages:\n  Package [com.orbelwick.zorvan] (1a2b3c):\n");
        if (!versionCode.isEmpty())
            text += QStringLiteral("    versionCode=") + versionCode +
                    QStringLiteral(" minSdk=24 targetSdk=34\n");
        if (!versionName.isEmpty())
            text += QStringLiteral("    versionName=") + versionName + QLatin1Char('\n');
        if (declaresPermission)
            text += QStringLiteral("    requested permissions:\n"
                                   "      android.permission.WRITE_SECURE_SETTINGS\n");
        return text;
    }

    // Adds the rules for reading this phone's app status (and for grant and revoke, which
    // succeed unless a rule added earlier answers them).
    void addTo(FakeAdbScenario& scenario) const {
        scenario.on(shellPattern(QStringLiteral("getprop$")), answer(getprop()));
        scenario.on(shellPattern(QStringLiteral("am get-current-user$")),
                    answer(QString::number(userId) + QLatin1Char('\n')));
        scenario.on(shellPattern(QStringLiteral("pm list packages ")), answer(packageList()));
        scenario.on(shellPattern(QStringLiteral("dumpsys package ")), answer(dumpsys()));
        QList<FakeResponse> permission;
        for (const QString& word : permissionAnswers)
            permission.append(answer(word + QLatin1Char('\n')));
        scenario.on(shellPattern(QStringLiteral("cmd package check-permission ")), permission);
        // No clear word: the dumpsys text decides, and it holds no grant line.
        scenario.on(shellPattern(QStringLiteral("pm check-permission ")), answer(QString()));
        scenario.on(shellPattern(QStringLiteral("pm grant ")), answer(QString()));
        scenario.on(shellPattern(QStringLiteral("pm revoke ")), answer(QString()));
    }
};

// A scenario in which adb prepares and lists this phone alone.
inline FakeAdbScenario scenarioFor(const FakePhone& phone, FakeAdbScenario scenario = {}) {
    scenario.preparable().listing({listingOf({{phone.serial}})});
    phone.addTo(scenario);
    return scenario;
}

Q_DECLARE_METATYPE(ListedPhone)
Q_DECLARE_METATYPE(FakePhone)

// A temporary bundle: <root>/Bundle.app/Contents/{MacOS,Resources/platform-tools/adb}, the adb
// being a copy of the fake, proven by a digest table made for that copy. Its adb server for
// device tracking listens on a port of its own, which ANDROID_ADB_SERVER_PORT names while the
// bundle lives; it sends no list until the test releases one.
class FakeAdbBundle {
public:
    FakeAdbBundle() {
        m_savedPort = qgetenv("ANDROID_ADB_SERVER_PORT");
        m_hadPort = qEnvironmentVariableIsSet("ANDROID_ADB_SERVER_PORT");
        if (!m_server.listen())
            return;
        qputenv("ANDROID_ADB_SERVER_PORT", QByteArray::number(m_server.port()));
        const QString contents = m_root.path() + QStringLiteral("/Bundle.app/Contents");
        m_tools = contents + QStringLiteral("/Resources/platform-tools");
        m_program = contents + QStringLiteral("/MacOS/AssistantShell");
        if (!QDir().mkpath(m_tools) || !QDir().mkpath(contents + QStringLiteral("/MacOS")))
            return;
        const QString adb = m_tools + QStringLiteral("/adb");
        if (!QFile::copy(QStringLiteral(FAKE_ADB_PROGRAM), adb))
            return;
        QFile file(adb);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_digest = QString::fromLatin1(
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }

    ~FakeAdbBundle() {
        if (m_hadPort)
            qputenv("ANDROID_ADB_SERVER_PORT", m_savedPort);
        else
            qunsetenv("ANDROID_ADB_SERVER_PORT");
    }
    FakeAdbBundle(const FakeAdbBundle&) = delete;
    FakeAdbBundle& operator=(const FakeAdbBundle&) = delete;

    bool isValid() const { return m_root.isValid() && !m_digest.isEmpty() && m_server.port() != 0; }
    FakeAdbServer& server() { return m_server; }
    QString toolsPath() const { return m_tools; }

    void setScenario(const FakeAdbScenario& scenario) {
        // Written whole and renamed into place, so a running fake never reads half a file.
        QSaveFile file(m_tools + QStringLiteral("/fakeadb-scenario.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(scenario.toJson()).toJson());
        QVERIFY(file.commit());
    }

    std::shared_ptr<AdbTool> makeTool() const {
        const QHash<QString, QString> digests{{QStringLiteral("adb"), m_digest}};
        return std::make_shared<AdbTool>(AdbLocator(m_program, m_root.path()), digests);
    }
    // A digest table that the copy does not match.
    std::shared_ptr<AdbTool> makeToolWithWrongDigest() const {
        const QHash<QString, QString> digests{{QStringLiteral("adb"), QString(64, '0')}};
        return std::make_shared<AdbTool>(AdbLocator(m_program, m_root.path()), digests);
    }

    // Every argument list the fake received, joined by spaces, oldest first.
    QStringList calls() const { return readCalls(QStringLiteral("fakeadb-calls.log")); }
    // The calls that have answered.
    QStringList finishedCalls() const { return readCalls(QStringLiteral("fakeadb-finished.log")); }

    int countCalls(const QString& pattern) const {
        const QRegularExpression expression(pattern);
        int count = 0;
        for (const QString& call : calls())
            count += expression.match(call).hasMatch() ? 1 : 0;
        return count;
    }

    // Releases the next frame of adb's device tracking: adb's rows for these phones.
    void release(const QList<ListedPhone>& phones) {
        QString rows = deviceListing(phones);
        rows.remove(QStringLiteral("List of devices attached\n"));
        rows.chop(1); // the blank line that ends `adb devices -l`
        m_server.release(rows.toUtf8());
    }
    // Every open and later tracking connection is closed at once, as when the adb server goes
    // away; `false` lets later ones run again.
    void setWatchEnding(bool ending) { m_server.setClosing(ending); }
    // Tracking requests so far, and those whose connection is still open.
    int watchRequests() const { return m_server.trackingRequests(); }
    int openWatches() const { return m_server.openTrackingConnections(); }

    void openGate(const QString& name) {
        QFile file(m_tools + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private:
    QStringList readCalls(const QString& name) const {
        return readFakeAdbCalls(m_tools + QLatin1Char('/') + name);
    }

    FakeAdbServer m_server;
    QByteArray m_savedPort;
    bool m_hadPort = false;
    QTemporaryDir m_root;
    QString m_tools;
    QString m_program;
    QString m_digest;
};

// Short intervals so that background detection, the retry pause and the grace of a phone on
// its way in do not slow the tests.
inline AssistantController::Timing quickTiming() {
    AssistantController::Timing timing;
    timing.backgroundInterval = std::chrono::milliseconds(100);
    timing.retryDelay = std::chrono::milliseconds(50);
    timing.arrivalGrace = std::chrono::milliseconds(300);
    return timing;
}

// Background detection too slow to interfere: for tests that drive every detection.
inline AssistantController::Timing manualTiming() {
    return {std::chrono::hours(1), std::chrono::milliseconds(50)};
}

// The messages of the log lines, without their time stamps.
inline QStringList logMessages(const AssistantController& controller) {
    QStringList messages;
    for (const QString& line : controller.logLines())
        messages.append(line.mid(line.indexOf(QStringLiteral("  ")) + 2));
    return messages;
}

// The serial of the phone that background detection waits for, if any.
inline std::optional<QString> preferredSerial(const AssistantController& controller) {
    const std::optional<PhoneDevice> phone = controller.preferredPhone();
    return phone ? std::optional<QString>(phone->serial) : std::nullopt;
}

// Stages seen at change notifications, consecutive repeats folded, plus the count of
// notifications.
class StageRecorder : public QObject {
public:
    explicit StageRecorder(AssistantController& controller) : m_controller(controller) {
        m_stages.append(controller.stage());
        connect(&controller, &AssistantController::changed, this, [this] {
            ++m_notifications;
            if (m_stages.last() != m_controller.stage())
                m_stages.append(m_controller.stage());
        });
    }
    QList<AssistantStage> stages() const { return m_stages; }
    int notifications() const { return m_notifications; }
    void clear() {
        m_stages = {m_controller.stage()};
        m_notifications = 0;
    }

private:
    AssistantController& m_controller;
    QList<AssistantStage> m_stages;
    int m_notifications = 0;
};

// Waits until the controller is idle in `stage`. Generous: a listing may take a while on a
// loaded machine.
#define WAIT_FOR_STAGE(controller, expected)                                                       \
    QTRY_VERIFY_WITH_TIMEOUT((controller).stage() == (expected) && !(controller).busy() &&         \
                                 (controller).pendingOperations() == 0,                            \
                             15000)

namespace QTest {
template <> inline char* toString(const AssistantStage& stage) {
    return qstrdup(qPrintable(stageName(stage)));
}
template <> inline char* toString(const AssistantErrorCode& code) {
    return qstrdup(qPrintable(errorCodeName(code)));
}
template <> inline char* toString(const QList<AssistantStage>& stages) {
    QStringList names;
    for (AssistantStage stage : stages)
        names.append(stageName(stage));
    return qstrdup(qPrintable(names.join(QStringLiteral(" → "))));
}
} // namespace QTest
