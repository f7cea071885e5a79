/*
 * Expands a short PageScenario into a complete AssistantPageState. pageStateFor() is the entry
 * point: it builds the phone from its name, then lets the stage decide whether devices, an app
 * status, a USB sighting or a failure are filled in, each made by a helper above it. The functions
 * are inline and keep no state, so several test programs can include them. A phone name without an
 * entry gives no phone, and the parts that depend on it then stay empty.
 */
#pragma once

// Controller states for the page, one per stage, as the controller would hold them: which
// phone was inspected, what failed and how. Shared by the page tests and the whole-window
// screenshots.

#include "AdbCommandError.h"
#include "AssistantPageModel.h"
#include "FailureDescription.h"

#include <QStringList>
#include <optional>

// Several fields count in one stage alone: `notice` and `usb` in noDevice, `identicalPhones` in
// chooseDevice, `failureCode` and `stageBeforeFailure` in failure. Elsewhere pageStateFor()
// ignores them.
struct PageScenario {
    AssistantStage stage = AssistantStage::initializing;
    // The inspected phone: "xiaomi" (HyperOS 2), "oppo" (ColorOS 16), "oppo15" (ColorOS 15),
    // "vivo", "huawei", "honor", "samsung", "unnamed" (no maker, no model) or "none".
    QString phone = QStringLiteral("xiaomi");
    // Stage failure: what failed, and in which stage (none: not remembered).
    AssistantErrorCode failureCode = AssistantErrorCode::unknown;
    // Copied into the state as it is, without a check that it suits `failureCode`.
    std::optional<AssistantStage> stageBeforeFailure = AssistantStage::fixing;
    // Can make a resting stage busy, but false has no effect in the five working stages, which
    // pageStateFor() always marks busy.
    bool busy = false;
    bool notice = false;
    // Stage chooseDevice: two phones of the same make and model.
    bool identicalPhones = false;
    // What the USB bus shows while no phone is listed: "unknown", "none", "vivoCharging" or
    // "oppoDebuggingUnreachable".
    QString usb = QStringLiteral("unknown");
};

// "none" gives a sighting with its first member true and no phone, whereas "unknown" gives a
// default-constructed one. A misspelt name also ends in that last case, without an error.
inline UsbSighting scenarioUsb(const QString& name) {
    // Interface class, subclass and protocol, as USB descriptors give them. The vivo offers just
    // the first interface; the oppo offers both, so its debugging is on although no phone is
    // listed.
    const UsbInterfaceClass mtp{0x06, 0x01, 0x01};
    const UsbInterfaceClass adb{0xff, 0x42, 0x01};
    if (name == QLatin1String("none"))
        return {true, std::nullopt, false};
    if (name == QLatin1String("vivoCharging"))
        return {true, androidPhoneOf({0x2d95, 0x6003, {mtp}}), false};
    if (name == QLatin1String("oppoDebuggingUnreachable"))
        return {true, androidPhoneOf({0x22d9, 0x2769, {mtp, adb}}), true};
    return {};
}

// The default serial ends in 2C4D, the same ending that the masked serial in sampleLogLines()
// shows.
inline std::optional<PhoneDevice>
scenarioPhone(const QString& name, const QString& serial = QStringLiteral("8A7X0B2C4D")) {
    // These values hold unless a branch below replaces them, so xiaomi, vivo, honor and samsung
    // keep Android 14. `rom` is set for xiaomi and the two oppo names and otherwise keeps its
    // default.
    PhoneDevice phone;
    phone.serial = serial;
    phone.state = AdbDeviceState::ready;
    phone.androidVersion = QStringLiteral("14");
    if (name == QLatin1String("xiaomi")) {
        phone.manufacturer = QStringLiteral("Xiaomi");
        phone.model = QStringLiteral("Redmi Note 12 Turbo");
        phone.rom = RomInfo{QStringLiteral("HyperOS"), 2};
    } else if (name == QLatin1String("oppo")) {
        phone.manufacturer = QStringLiteral("OPPO");
        phone.model = QStringLiteral("Find X8");
        phone.androidVersion = QStringLiteral("16");
        phone.rom = RomInfo{QStringLiteral("ColorOS"), 16};
    } else if (name == QLatin1String("oppo15")) {
        phone.manufacturer = QStringLiteral("OPPO");
        phone.model = QStringLiteral("Reno 12");
        phone.androidVersion = QStringLiteral("15");
        phone.rom = RomInfo{QStringLiteral("ColorOS"), 15};
    } else if (name == QLatin1String("vivo")) {
        phone.manufacturer = QStringLiteral("vivo");
        phone.model = QStringLiteral("X100 Pro");
    } else if (name == QLatin1String("huawei")) {
        phone.manufacturer = QStringLiteral("HUAWEI");
        phone.model = QStringLiteral("Mate 40 Pro");
        phone.androidVersion = QStringLiteral("12");
    } else if (name == QLatin1String("honor")) {
        phone.manufacturer = QStringLiteral("HONOR");
        phone.model = QStringLiteral("Magic6");
    } else if (name == QLatin1String("samsung")) {
        phone.manufacturer = QStringLiteral("samsung");
        phone.model = QStringLiteral("SM-S9180");
    } else if (name == QLatin1String("unnamed")) {
        // Still a phone, but with the version cleared and maker and model never set. The names
        // without a branch, "none" among them, give no phone.
        phone.androidVersion.clear();
    } else {
        return std::nullopt;
    }
    return phone;
}

// Derives the app's whole condition from the stage, so the two cannot contradict each other. For
// appMissing the app is not installed, declares no permission, keeps the default version fields
// and has the permission denied.
inline AppStatus scenarioAppStatus(const PhoneDevice& phone, AssistantStage stage) {
    AppStatus status;
    status.device = phone;
    status.installed = stage != AssistantStage::appMissing;
    status.declaresPermission = status.installed;
    if (status.installed) {
        // appNeedsUpdate gets 4.3.2 with code 1180; the other stages with the app installed get
        // 4.6.0 with code 1300.
        const bool old = stage == AssistantStage::appNeedsUpdate;
        status.versionName = old ? QStringLiteral("4.3.2") : QStringLiteral("4.6.0");
        status.versionCode = old ? 1180 : 1300;
    }
    // Revoking counts as granted because the permission is still held while it is being taken
    // back. Fixing, for the same reason, still counts as denied.
    const bool granted = stage == AssistantStage::alreadyFixed ||
                         stage == AssistantStage::success || stage == AssistantStage::revoking;
    status.permission = granted ? PermissionStatus::granted : PermissionStatus::denied;
    return status;
}

// The failure the controller records for `code`, made the way the controller makes it.
inline AssistantFailure scenarioFailure(AssistantErrorCode code) {
    // The text goes in twice, as the error's message and as the last argument. The three flags are
    // easy to mix up: grantRejected passes false, false, true, so just `grant` is set.
    const auto described = [](const QString& text, bool timedOut, bool startup, bool grant) {
        return describeFailure(AdbCommandError(text, std::nullopt, timedOut), startup, grant, text);
    };
    // The first six cases do not hand `code` on. In those that go through `described`,
    // describeFailure() works from the text and the flags, so changing a sample text may change
    // the failure that results.
    switch (code) {
    case AssistantErrorCode::adbUnavailable:
        return described(QStringLiteral("adb 文件校验失败"), false, true, false);
    case AssistantErrorCode::transportLost:
        return described(QStringLiteral("error: device offline"), false, false, false);
    case AssistantErrorCode::grantRejected:
        return described(QStringLiteral("java.lang.SecurityException: grant not allowed"), false,
                         false, true);
    case AssistantErrorCode::verificationFailed:
        return verificationFailure();
    case AssistantErrorCode::timeout:
        return described(QStringLiteral("adb 命令超时"), true, false, false);
    case AssistantErrorCode::unknown:
        return described(QStringLiteral("Failure [INSTALL_FAILED_INTERNAL_ERROR]"), false, false,
                         false);
    // Filled in by hand, so here `code` itself goes into the result.
    case AssistantErrorCode::adbServerFailed:
    case AssistantErrorCode::packageMissing:
    case AssistantErrorCode::permissionNotDeclared:
        // No operation produces these; the card still has their checklists.
        return {code, QStringLiteral("暂时无法完成修复"),
                QStringLiteral("请重新插拔数据线后再试。如果仍然失败，请复制诊断信息联系我们。"),
                QString()};
    }
    // Reached just for a value that is none of the enumerators above. Without a default case,
    // compilers can warn when a new error code is not handled.
    return {};
}

inline AssistantPageState pageStateFor(const PageScenario& scenario) {
    AssistantPageState state;
    state.stage = scenario.stage;
    state.busy = scenario.busy;
    const std::optional<PhoneDevice> phone = scenarioPhone(scenario.phone);
    // Sets the busy flag apart from the data, because fixing and revoking also need a phone and an
    // app status from the second switch.
    switch (scenario.stage) {
    case AssistantStage::initializing:
    case AssistantStage::scanning:
    case AssistantStage::checkingPhone:
    case AssistantStage::fixing:
    case AssistantStage::revoking:
        state.busy = true;
        break;
    default:
        break;
    }
    // Initializing, scanning and checkingPhone match no case here, so their state holds no device
    // and no app status.
    switch (scenario.stage) {
    case AssistantStage::noDevice:
        state.usb = scenarioUsb(scenario.usb);
        if (scenario.notice)
            state.notice =
                QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。");
        break;
    case AssistantStage::phoneConfirmationRequired:
    case AssistantStage::connectionUnstable:
    case AssistantStage::unsupportedDeviceState:
        if (phone) {
            // scenarioPhone() gives a ready phone, so a copy is changed to the connection state
            // that belongs to the stage: connectionUnstable, for example, lists it as offline.
            PhoneDevice listed = *phone;
            listed.state = scenario.stage == AssistantStage::phoneConfirmationRequired
                               ? AdbDeviceState::unauthorized
                           : scenario.stage == AssistantStage::connectionUnstable
                               ? AdbDeviceState::offline
                               : AdbDeviceState::unsupported;
            state.devices = {listed};
        }
        break;
    case AssistantStage::chooseDevice: {
        // With `identicalPhones` both entries come from the same name and differ in serial and
        // transport id alone. Otherwise the second is "oppo", so a scenario whose own phone is
        // "oppo" gets two alike as well.
        const QString second = scenario.identicalPhones ? scenario.phone : QStringLiteral("oppo");
        auto first = scenarioPhone(scenario.phone, QStringLiteral("8A7X0B2C4D"));
        auto other = scenarioPhone(second, QStringLiteral("QV7104HJ2F"));
        // adb's transports, numbered as it lists them.
        if (first) {
            first->transportId = 1;
            state.devices << *first;
        }
        // Each phone is added on its own: with phone "none" and `identicalPhones` false, the list
        // holds just the oppo, still with transport id 2.
        if (other) {
            other->transportId = 2;
            state.devices << *other;
        }
        break;
    }
    case AssistantStage::appMissing:
    case AssistantStage::appNeedsUpdate:
    case AssistantStage::ready:
    case AssistantStage::alreadyFixed:
    case AssistantStage::fixing:
    case AssistantStage::success:
    case AssistantStage::revoking:
        // Without a phone the stage stays as it was asked for, but devices and app status remain
        // empty.
        if (phone) {
            state.devices = {*phone};
            state.appStatus = scenarioAppStatus(*phone, scenario.stage);
        }
        break;
    case AssistantStage::failure:
        state.failure = scenarioFailure(scenario.failureCode);
        state.stageBeforeFailure = scenario.stageBeforeFailure;
        // A failure of the start-up or of a listing comes before any inspection.
        if (phone && scenario.failureCode != AssistantErrorCode::adbUnavailable) {
            state.devices = {*phone};
            // Uses the condition of the ready stage: app installed at 4.6.0, permission not yet
            // granted.
            state.appStatus = scenarioAppStatus(*phone, AssistantStage::ready);
        }
        break;
    default:
        break;
    }
    return state;
}

// A few lines as the diagnostics log holds them.
inline QStringList sampleLogLines() {
    // The lines agree with the other helpers: Android 14 and the serial ending 2C4D from
    // scenarioPhone(), version 4.6.0 with code 1300 from scenarioAppStatus(), and the text of
    // grantRejected from scenarioFailure(). Change them together, or a screenshot may contradict
    // itself.
    return {
        QStringLiteral("2025-01-06T10:21:03.114+08:00  手机连接组件初始化成功"),
        QStringLiteral("2025-01-06T10:21:05.402+08:00  已识别 Android 手机，系统版本 14"),
        QStringLiteral("2025-01-06T10:21:05.977+08:00  Zorvan版本诊断：versionName=4.6.0，"
                       "versionCode=1300，兼容=true，版本高于最低要求"),
        QStringLiteral("2025-01-06T10:21:09.530+08:00  操作失败：java.lang.SecurityException: "
                       "grant not allowed for ••••2C4D"),
    };
}
