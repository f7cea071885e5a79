#include "AdbCommandError.h"
#include "AppStatusReader.h"
#include "AssistantControllerState.h"
#include "VersionRule.h"

#include <QCoroTimer>
#include <vector>

// Reading a phone: its identity and the Zorvan app's state, with one retry after a short break
// of the connection, and the stage that state calls for.

namespace {

// The phone as support needs it: Android version, then maker and model code (never the
// marketing name, which many models share).
QString identificationLine(const PhoneDevice& device) {
    QString line = QStringLiteral("已识别 Android 手机，系统版本 ") + device.androidVersion;
    QStringList hardware;
    for (const QString& part : {device.manufacturer.trimmed(), device.model.trimmed()}) {
        if (!part.isEmpty())
            hardware << part;
    }
    if (!hardware.isEmpty())
        line += QStringLiteral("，机型 ") + hardware.join(QLatin1Char(' '));
    return line;
}

QString versionDiagnosis(const AppStatus& status, const VersionCheck& verdict) {
    const QString unknown = QStringLiteral("未知");
    return QStringLiteral("Zorvan版本诊断：versionName=") + status.versionName.value_or(unknown) +
           QStringLiteral("，versionCode=") +
           (status.versionCode ? QString::number(*status.versionCode) : unknown) +
           QStringLiteral("，兼容=") +
           (verdict.compatible ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("，") + verdict.reason;
}

} // namespace

QCoro::Task<> AssistantController::State::chooseDevice(PhoneDevice device) {
    const auto self = shared_from_this();
    if (disposed || busy)
        co_return;
    const Pending pending(*this);
    try {
        co_await inspectDevice(std::move(device), std::nullopt);
    } catch (...) {
        abandon("chooseDevice", std::current_exception());
    }
}

// The names of the phones to choose from, read side by side with the inspection's `getprop`
// (each with its own time-out) while the caller (detect) holds busy. A phone whose read fails
// is left out: the chooser names it by its listing.
QCoro::Task<> AssistantController::State::readPhoneNames(QList<PhoneDevice> phones, quint64 g) {
    const auto self = shared_from_this();
    identifiedPhones.clear();
    // Each read starts as it is made; awaiting them in turn waits for the slowest.
    std::vector<QCoro::Task<PhoneDevice>> reads;
    reads.reserve(phones.size());
    for (const PhoneDevice& phone : phones)
        reads.push_back(client->readIdentity(phone));
    QList<PhoneDevice> identified;
    for (QCoro::Task<PhoneDevice>& read : reads) {
        try {
            identified.append(co_await std::move(read));
        } catch (const AdbCommandError& error) {
            if (isCurrent(g))
                log(QStringLiteral("读取手机名称失败，改为显示型号：") + error.message());
        }
    }
    if (isCurrent(g))
        identifiedPhones = identified;
}

// With a generation the caller (detect) holds busy; without one this call owns it.
QCoro::Task<> AssistantController::State::inspectDevice(PhoneDevice device,
                                                        std::optional<quint64> callerGeneration) {
    const auto self = shared_from_this();
    if (disposed || (busy && !callerGeneration))
        co_return;
    const bool ownsBusy = !callerGeneration;
    quint64 g = 0;
    if (ownsBusy) {
        setBusy(true);
        g = ++generation;
    } else {
        g = *callerGeneration;
    }
    setStage(AssistantStage::checkingPhone);
    try {
        const AppStatus status = co_await readWithOneRetry(device, g);
        if (isCurrent(g)) {
            storeAppStatus(status);
            judgeAppStatus(status);
        }
    } catch (const AdbCommandError& error) {
        if (generation == g) {
            if (indicatesUnauthorized(error)) {
                log(QStringLiteral("手机需要重新确认 USB 调试授权"));
                setStage(AssistantStage::phoneConfirmationRequired);
            } else {
                enterFailure(describeFailure(error));
            }
        }
    }
    if (ownsBusy)
        setBusy(false);
}

// One automatic retry after a short break of the connection; never a third attempt. If
// the operation was voided during the pause, the first error passes on.
QCoro::Task<AppStatus> AssistantController::State::readWithOneRetry(PhoneDevice device, quint64 g) {
    const auto self = shared_from_this();
    std::exception_ptr firstFailure;
    try {
        co_return co_await readAppStatus(*client, device);
    } catch (const AdbCommandError& error) {
        if (!indicatesTransientDisconnect(error))
            throw;
        firstFailure = std::current_exception();
    }
    log(QStringLiteral("手机连接短暂中断，正在自动重试"));
    co_await QCoro::sleepFor(timing.retryDelay);
    if (!isCurrent(g))
        std::rethrow_exception(firstFailure);
    co_return co_await readAppStatus(*client, device);
}

// First half of applying an inspection: keep it and say which Android it runs.
void AssistantController::State::storeAppStatus(const AppStatus& status) {
    appStatus = status;
    log(identificationLine(status.device));
}

// Second half: the stage the app's state calls for.
void AssistantController::State::judgeAppStatus(const AppStatus& status) {
    if (!status.installed) {
        setStage(AssistantStage::appMissing);
        return;
    }
    const VersionCheck verdict = checkCompatibility(status);
    log(versionDiagnosis(status, verdict));
    if (!verdict.compatible || !status.declaresPermission)
        setStage(AssistantStage::appNeedsUpdate);
    else if (status.permission == PermissionStatus::granted)
        setStage(AssistantStage::alreadyFixed);
    else
        setStage(AssistantStage::ready);
}
