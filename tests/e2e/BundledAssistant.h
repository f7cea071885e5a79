#pragma once

// The assistant as it ships, for end-to-end tests: the production controller running the
// bundle's adb, proven by the digest table built into the program, against simulated phones
// (SimulatedPhone.h). Only the intervals can be chosen.

#include "AdbDigestTable.h"
#include "AdbLocator.h"
#include "AdbTool.h"
#include "AssistantController.h"
#include "SimulatedPhone.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <memory>

#ifndef ZORVAN_BUNDLE_MACOS_DIR
#error "ZORVAN_BUNDLE_MACOS_DIR must name the bundle's Contents/MacOS folder"
#endif

// The controller the application creates, except that its program path is the bundle's
// AssistantShell instead of the test executable, so that it finds the bundle's adb.
// Tests of the USB bus pass the system's (under umockdev, a described one).
inline std::unique_ptr<AssistantController>
bundledController(AssistantController::Timing timing = {}, std::unique_ptr<UsbBus> usbBus = {}) {
    auto tool = std::make_shared<AdbTool>(
        AdbLocator(QStringLiteral(ZORVAN_BUNDLE_MACOS_DIR "/AssistantShell"), QDir::currentPath()),
        builtInAdbDigests());
    return std::make_unique<AssistantController>(std::move(tool), timing, nullptr,
                                                 std::move(usbBus));
}

// The messages of the log lines, without their time stamps.
inline QStringList logMessages(const AssistantController& controller) {
    QStringList messages;
    for (const QString& line : controller.logLines())
        messages.append(line.mid(line.indexOf(QStringLiteral("  ")) + 2));
    return messages;
}

// Where the controller stands, for failure messages.
inline QString describeController(const AssistantController& controller) {
    QString text = QStringLiteral("stage %1, busy %2, pending %3")
                       .arg(stageName(controller.stage()))
                       .arg(controller.busy())
                       .arg(controller.pendingOperations());
    if (const auto failure = controller.failure())
        text +=
            QStringLiteral(", failure %1: %2").arg(errorCodeName(failure->code), failure->detail);
    return text + QStringLiteral("\nlog:\n") + logMessages(controller).join(QLatin1Char('\n'));
}

// Stages seen at change notifications, consecutive repeats folded.
class StageTrail : public QObject {
public:
    explicit StageTrail(const AssistantController& controller) : m_controller(controller) {
        m_stages.append(controller.stage());
        connect(&controller, &AssistantController::changed, this, [this] {
            if (m_stages.last() != m_controller.stage())
                m_stages.append(m_controller.stage());
        });
    }
    QList<AssistantStage> stages() const { return m_stages; }
    void clear() { m_stages = {m_controller.stage()}; }

private:
    const AssistantController& m_controller;
    QList<AssistantStage> m_stages;
};

// The shell commands the phone received that change the permission ("pm grant …",
// "pm revoke …").
inline QStringList permissionChanges(const SimulatedPhone& phone) {
    QStringList changes;
    for (const QString& command : phone.commands()) {
        if (command.startsWith(QLatin1String("pm grant ")) ||
            command.startsWith(QLatin1String("pm revoke ")))
            changes.append(command);
    }
    return changes;
}

// The users whose Zorvan holds the permission, as the simulated phone itself knows it.
inline QSet<int> grantedUsers(const SimulatedPhone& phone) {
    const SimulatedPhone::ControlReply reply = phone.control(QStringLiteral("state"));
    QSet<int> users;
    if (!reply.ok || reply.lines.isEmpty())
        return users;
    const QJsonObject state = QJsonDocument::fromJson(reply.lines.first().toUtf8()).object();
    const QJsonArray granted = state.value(QStringLiteral("app"))
                                   .toObject()
                                   .value(QStringLiteral("grantedUsers"))
                                   .toArray();
    for (const QJsonValue& user : granted)
        users.insert(user.toInt());
    return users;
}

inline QString grantCommand(int user) {
    return QStringLiteral(
               "pm grant --user %1 com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS")
        .arg(user);
}

inline QString revokeCommand(int user) {
    return QStringLiteral(
               "pm revoke --user %1 com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS")
        .arg(user);
}

// Waits until the controller is idle in `expected`. Generous: every step runs the real adb.
#define WAIT_FOR_STAGE(controller, expected)                                                       \
    QTRY_VERIFY2_WITH_TIMEOUT((controller).stage() == (expected) && !(controller).busy() &&        \
                                  (controller).pendingOperations() == 0,                           \
                              qPrintable(describeController(controller)), 30000)

// Starts an isolated adb server that the controller's adb runs use too.
#define START_ADB_SERVER(server)                                                                   \
    do {                                                                                           \
        QVERIFY2((server).start(), qPrintable((server).error()));                                  \
        (server).exportToProcessEnvironment();                                                     \
    } while (false)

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
