/*
 * Runs the two operations that change the app's permission on the phone, as coroutines on the
 * shared State. repair() and revoke() are the outer shells: they claim busy, open a new generation
 * and turn errors into a stage or a failure, while repairSteps() and revokeSteps() do the work.
 * Both steps begin with recheckPhone(), whose fresh AppStatus is the only one they act on; an
 * empty result ends the operation. After each wait they compare the generation again, so an
 * outdated operation stops before it writes to State.
 */
#include "AdbCommandError.h"
#include "AppStatusReader.h"
#include "AssistantControllerState.h"
#include "PermissionCheck.h"
#include "PermissionCommands.h"
#include "VersionRule.h"

// Repair and revoke: each first makes sure that the phone and the user seen still need it, then
// changes the permission and reads it back.

namespace {

const QString revokePhoneMissingNotice =
    QStringLiteral("未检测到刚才修复的手机，请重新连接该手机后再试。");

} // namespace

QCoro::Task<> AssistantController::State::repair() {
    const auto self = shared_from_this();
    if (disposed || busy || !appStatus)
        co_return;
    // Declared after self, so it is destroyed first and its reference to State is still valid when
    // it lowers the count.
    const Pending pending(*this);
    try {
        // A copy, because recheckPhone() clears or replaces appStatus while the user id seen here
        // is still needed for comparison.
        const AppStatus seen = *appStatus;
        const quint64 g = ++generation;
        setBusy(true);
        try {
            co_await repairSteps(seen, g);
        } catch (const AdbCommandError& error) {
            if (indicatesUnauthorized(error)) {
                log(QStringLiteral("手机需要重新确认 USB 调试授权"));
                setStage(AssistantStage::phoneConfirmationRequired);
            } else {
                // The arguments are startup = false and duringGrant = true, so the failure is
                // described as one met while granting.
                enterFailure(describeFailure(error, false, true));
            }
        }
        setBusy(false);
    } catch (...) {
        abandon("repair", std::current_exception());
    }
}

QCoro::Task<> AssistantController::State::revoke() {
    const auto self = shared_from_this();
    if (disposed || busy || !appStatus)
        co_return;
    const Pending pending(*this);
    try {
        const AppStatus seen = *appStatus;
        const quint64 g = ++generation;
        setBusy(true);
        try {
            co_await revokeSteps(seen, g);
        } catch (const AdbCommandError& error) {
            if (indicatesUnauthorized(error)) {
                // Remembered before the stage changes, so that the interrupted revoke can return
                // to this phone once it is authorized again.
                preferredPhone = seen.device;
                log(QStringLiteral("撤销前需要在手机上重新确认 USB 调试授权"));
                setStage(AssistantStage::phoneConfirmationRequired);
            } else {
                enterFailure(describeFailure(error));
            }
        }
        setBusy(false);
    } catch (...) {
        abandon("revoke", std::current_exception());
    }
}

// Makes sure the phone and user the user saw are still there and still need the
// operation. Without a result the fresh state has already been shown.
QCoro::Task<std::optional<AppStatus>>
AssistantController::State::recheckPhone(AppStatus seen, quint64 g, bool forRevoke) {
    const auto self = shared_from_this();
    setStage(AssistantStage::checkingPhone);
    const QList<PhoneDevice> listed = co_await client->listDevices();
    if (!isCurrent(g))
        co_return std::nullopt;
    devices = listed;

    const std::optional<PhoneDevice> phone = findSamePhone(listed, seen.device);
    if (!phone || phone->state != AdbDeviceState::ready) {
        // The old status no longer describes a usable phone. With it gone, repair() and revoke()
        // return at once until a new inspection stores one.
        appStatus.reset();
        if (forRevoke) {
            preferredPhone = seen.device;
            if (!phone) {
                notice = revokePhoneMissingNotice;
                log(QStringLiteral("撤销前检测：未找到待撤销设备"));
            }
        }
        stageForDevice(phone);
        co_return std::nullopt;
    }

    const AppStatus fresh = co_await readWithOneRetry(*phone, g);
    if (!isCurrent(g))
        co_return std::nullopt;
    storeAppStatus(fresh);
    const VersionCheck verdict = checkCompatibility(fresh);
    const bool appNotReady = !(fresh.installed && fresh.declaresPermission && verdict.compatible);
    // Only the exact target state counts as done: a status other than denied lets a revoke go on,
    // and one other than granted lets a repair go on.
    const bool alreadyDone = forRevoke ? fresh.permission == PermissionStatus::denied
                                       : fresh.permission == PermissionStatus::granted;
    // The permission is handled per user. If user 0 was seen and user 10 is now active, the
    // operation stops here, and the new user's state is shown for a fresh decision.
    const bool userChanged = fresh.userId != seen.userId;
    if (userChanged)
        log(QStringLiteral("操作前检测到手机用户已切换：%1 → %2，需要重新确认")
                .arg(seen.userId)
                .arg(fresh.userId));
    if (!userChanged && !appNotReady && !alreadyDone)
        co_return fresh;
    judgeAppStatus(fresh);
    co_return std::nullopt;
}

QCoro::Task<> AssistantController::State::repairSteps(AppStatus seen, quint64 g) {
    const auto self = shared_from_this();
    const std::optional<AppStatus> checked = co_await recheckPhone(seen, g, false);
    if (!checked)
        co_return;
    setStage(AssistantStage::fixing);
    const AdbTarget target = AdbTarget::of(checked->device);
    co_await grantPermission(*client, target, checked->userId);
    // The grant may already have taken effect on the phone; leaving here only skips the read-back
    // and the stage change.
    if (!isCurrent(g))
        co_return;
    const PermissionStatus readBack = co_await checkPermission(*client, target, checked->userId);
    if (!isCurrent(g))
        co_return;
    if (readBack == PermissionStatus::granted) {
        AppStatus granted = *checked;
        granted.installed = true;
        granted.declaresPermission = true;
        granted.permission = PermissionStatus::granted;
        appStatus = granted;
        log(QStringLiteral("修复完成"));
        setStage(AssistantStage::success);
    } else {
        log(QStringLiteral("授权结果验证失败，检测状态：") + permissionStatusName(readBack));
        enterFailure(verificationFailure());
    }
}

QCoro::Task<> AssistantController::State::revokeSteps(AppStatus seen, quint64 g) {
    const auto self = shared_from_this();
    const std::optional<AppStatus> checked = co_await recheckPhone(seen, g, true);
    if (!checked)
        co_return;
    setStage(AssistantStage::revoking);
    const PermissionStatus readBack =
        co_await revokePermission(*client, AdbTarget::of(checked->device), checked->userId);
    if (!isCurrent(g))
        co_return;
    // Thrown rather than handled here, so it reaches the catch in revoke(), which chooses the
    // stage; preferredPhone and appStatus stay as they were.
    if (readBack != PermissionStatus::denied)
        throw AdbCommandError(QStringLiteral("撤销结果验证失败，检测状态：") +
                              permissionStatusName(readBack));
    AppStatus revoked = *checked;
    revoked.installed = true;
    revoked.declaresPermission = true;
    revoked.permission = PermissionStatus::denied;
    appStatus = revoked;
    log(QStringLiteral("已撤销修复能力"));
    // Cleared only after denied was read back, since there is no longer a revoke to resume.
    preferredPhone.reset();
    setStage(AssistantStage::ready);
}
