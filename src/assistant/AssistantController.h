#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"
#include "PhoneDevice.h"
#include "UsbBus.h"
#include "UsbSighting.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AdbCommandError;
class AdbTool;

// The one object that knows where the assistant stands. Listeners connect to changed() and
// then read the whole state again.
class AssistantController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stageName READ stageNameText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString notice READ noticeText NOTIFY changed)
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY changed)
    Q_PROPERTY(QString diagnosticsText READ diagnosticsText NOTIFY changed)

public:
    struct Timing {
        std::chrono::milliseconds backgroundInterval{2000};
        std::chrono::milliseconds retryDelay{800};
        // Measures how long a phone's adb interface has been on the bus unlisted.
        std::function<std::chrono::steady_clock::time_point()> clock =
            &std::chrono::steady_clock::now;
        // adb's device tracking must report its first list within this long to count as up.
        std::chrono::milliseconds watchStartTimeout{8000};
        // How long a phone that adb has just begun to list may stay in a handshake state.
        std::chrono::milliseconds arrivalGrace{2000};
    };

    // Production: the bundle's adb, the built-in digest table, the fixed intervals.
    explicit AssistantController(QObject* parent = nullptr);
    // Tests: another adb tool, shorter intervals (and another clock) and a described USB bus
    // (none: the bus is unknown).
    AssistantController(std::shared_ptr<AdbTool> tool, Timing timing, QObject* parent = nullptr,
                        std::unique_ptr<UsbBus> usbBus = nullptr);
    ~AssistantController() override;

    AssistantStage stage() const;
    bool busy() const;
    QList<PhoneDevice> devices() const;
    std::optional<AppStatus> appStatus() const;
    // The phones of the chooser as their getprop read them, for their names; a phone whose read
    // failed is missing.
    QList<PhoneDevice> identifiedPhones() const;
    std::optional<AssistantFailure> failure() const;
    std::optional<AssistantStage> stageBeforeFailure() const;
    std::optional<QString> notice() const;
    // The phone that background detection waits for after an interrupted revoke.
    std::optional<PhoneDevice> preferredPhone() const;
    UsbSighting usbSighting() const;
    QStringList logLines() const;
    QString diagnosticsText() const;
    bool disposed() const;

    // Hides the serials of the listed phones and home-folder user names, then trims.
    QString redact(const QString& text) const;
    // Adds one line to the diagnostics log, redacted (facts of the computer, such as the
    // renderer the window draws with).
    void log(const QString& message);
    // Redacts and logs the error's text ("操作失败：…"), then classifies it; the start-up and
    // repair flows pass their flags.
    AssistantFailure describeFailure(const AdbCommandError& error, bool startup = false,
                                     bool duringGrant = false);
    // adb's device tracking, read from the adb server: running from a successful start until
    // dispose (but for its back-off), alive once its first list has come: then the tick runs
    // no adb.
    bool deviceWatchRunning() const;
    bool deviceWatchAlive() const;
    // The list of the tracking's latest frame; none while it is not alive.
    std::optional<QList<PhoneDevice>> trackedDevices() const;
    // Increases with every operation that supersedes earlier ones (each detection among them).
    quint64 generation() const;
    // Operations started and not finished yet, counting those whose results disposal voided:
    // they still run to the end of their adb command.
    int pendingOperations() const;

    QString stageNameText() const { return stageName(stage()); }
    QString noticeText() const { return notice().value_or(QString()); }

public slots:
    void start();
    void refresh(bool manual = true);
    void chooseDevice(const PhoneDevice& device);
    // The listed phone that this serial and transport identify (see isSamePhone; a transport
    // of 0 is none): the chooser's rows pass both, since adb's "(no serial number)" alone
    // names no phone.
    void chooseListedPhone(const QString& serial, qint64 transportId);
    void repair();
    void revoke();
    void dispose();

signals:
    void changed();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
