#include "FailureAdvice.h"

#include "PhoneIdentity.h"
#include "VersionRule.h"

namespace {

// ColorOS from 16 on hides "禁止权限监控"; only the English setting remains.
constexpr qint64 lastColorOsWithPermissionMonitor = 15;

const QString reconnectAndRetry = QStringLiteral("拔掉数据线重新连接，然后回到助手重新修复");

BrandNote xiaomiNote() {
    return {QStringLiteral("“USB 调试（安全设置）”"),
            QStringLiteral("小米手机需要额外打开“USB 调试（安全设置）”，打开后再试一次即可。"),
            {QStringLiteral("进入“设置 → 更多设置 → 开发者选项”"),
             QStringLiteral("打开“USB 调试（安全设置）”，如提示登录小米账号请按提示完成"),
             reconnectAndRetry}};
}

BrandNote newColorOsNote(const RomInfo& rom) {
    const QString romLabel = rom.name + QLatin1Char(' ') + QString::number(*rom.majorVersion);
    return {
        QStringLiteral("“Disable system optimization”"),
        romLabel +
            QStringLiteral(" 隐藏了授权所需的开关，需要先把系统语言切换为 English 才能找到。"),
        {QStringLiteral("在手机设置中把系统语言切换为 English"),
         QStringLiteral("进入开发者选项（Developer options），打开“Disable system optimization”"),
         reconnectAndRetry, QStringLiteral("修复完成后，可以把系统语言改回中文")}};
}

BrandNote oppoNote() {
    return {
        QStringLiteral("“禁止权限监控”"),
        QStringLiteral("OPPO / 一加手机需要额外打开“禁止权限监控”，打开后再试一次即可。"),
        {QStringLiteral("进入“设置 → 其他设置（或系统设置）→ 开发者选项”"),
         QStringLiteral("打开“禁止权限监控”；找不到时，先把系统语言切换为 English，再打开“Disable "
                        "system optimization”"),
         reconnectAndRetry}};
}

} // namespace

std::optional<BrandNote> brandNoteFor(PhoneBrand brand, const std::optional<RomInfo>& rom) {
    switch (brand) {
    case PhoneBrand::xiaomi:
        return xiaomiNote();
    case PhoneBrand::oppo:
        if (rom && rom->name == QLatin1String("ColorOS") && rom->majorVersion &&
            *rom->majorVersion > lastColorOsWithPermissionMonitor)
            return newColorOsNote(*rom);
        return oppoNote();
    default:
        return std::nullopt;
    }
}

std::optional<BrandNote> brandNoteForStatus(const std::optional<AppStatus>& appStatus) {
    if (!appStatus)
        return std::nullopt;
    const PhoneDevice& device = appStatus->device;
    return brandNoteFor(brandFromManufacturer(device.manufacturer), device.rom);
}

QStringList failureChecklistFor(std::optional<AssistantErrorCode> code,
                                const std::optional<BrandNote>& note) {
    switch (code.value_or(AssistantErrorCode::unknown)) {
    case AssistantErrorCode::adbUnavailable:
    case AssistantErrorCode::adbServerFailed:
        return {QStringLiteral("关闭并重新打开Zorvan Auto 助手"),
                QStringLiteral("如果仍然失败，请复制下方诊断日志联系我们")};
    case AssistantErrorCode::grantRejected:
        if (note)
            return note->steps;
        return {QStringLiteral("确认开发者选项中的 USB 调试仍然开启"),
                QStringLiteral("保持手机解锁，并在手机上允许这台电脑调试"),
                QStringLiteral("返回助手后重新执行修复")};
    case AssistantErrorCode::verificationFailed: {
        QStringList steps{QStringLiteral("保持手机解锁和数据线连接")};
        if (note)
            steps << QStringLiteral("确认") + note->settingName + QStringLiteral("仍然开启");
        steps << QStringLiteral("返回助手后重新执行修复");
        return steps;
    }
    case AssistantErrorCode::timeout:
    case AssistantErrorCode::transportLost:
        return {QStringLiteral("保持手机解锁，重新插拔数据线"),
                QStringLiteral("确认 USB 用途仍为“传输文件”"),
                QStringLiteral("确认开发者选项中的 USB 调试仍然开启")};
    case AssistantErrorCode::packageMissing:
        return {QStringLiteral("确认手机上已经安装Zorvan"), QStringLiteral("安装完成后重新检测")};
    case AssistantErrorCode::permissionNotDeclared:
        return {QStringLiteral("将Zorvan更新到 ") + minimumVersionText +
                    QStringLiteral(" 或更高版本"),
                QStringLiteral("更新完成后重新检测")};
    case AssistantErrorCode::unknown:
        break;
    }
    return {QStringLiteral("保持手机解锁，并确认数据线连接正常"),
            QStringLiteral("重新检测；如果仍然失败，请复制诊断日志联系我们")};
}

bool failureOffersTutorial(std::optional<AssistantErrorCode> code) {
    if (!code)
        return false;
    switch (*code) {
    case AssistantErrorCode::transportLost:
    case AssistantErrorCode::timeout:
    case AssistantErrorCode::grantRejected:
    case AssistantErrorCode::verificationFailed:
        return true;
    default:
        return false;
    }
}

ShortcutAction failureRetryAction(std::optional<AssistantErrorCode> code) {
    return code == AssistantErrorCode::adbUnavailable ? ShortcutAction::start
                                                      : ShortcutAction::refresh;
}

FailureCardContent failureCardFor(const std::optional<AssistantFailure>& failure,
                                  const std::optional<AppStatus>& appStatus) {
    const std::optional<AssistantErrorCode> code =
        failure ? std::optional(failure->code) : std::nullopt;
    const std::optional<BrandNote> note = brandNoteForStatus(appStatus);

    FailureCardContent content;
    content.title = failure ? failure->title : QStringLiteral("暂时无法完成修复");
    if (code == AssistantErrorCode::grantRejected && note)
        content.message = note->message;
    else if (failure)
        content.message = failure->message;
    else
        content.message = QStringLiteral("请恢复手机连接后重新检测。");
    content.checklist = failureChecklistFor(code, note);
    content.offersTutorial = failureOffersTutorial(code);
    content.retryAction = failureRetryAction(code);
    return content;
}
