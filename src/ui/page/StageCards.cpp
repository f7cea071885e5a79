/*
 * Maps each stage to the kind of card that shows it, and supplies the fixed texts, icons and hints
 * of several of those cards. cardKindFor picks the kind; the content functions then switch on the
 * stage again and return nothing for stages that belong to other cards, so a stage moved to
 * another kind must be moved in both places. Nothing is stored: the same arguments give the same
 * content.
 */
#include "StageCards.h"

#include "DeviceListParser.h"
#include "PhoneLabels.h"

namespace {

// These code points lie in Unicode's private use area, so they show as icons only in a font that
// defines them.
constexpr char32_t iconPhone = 0xF8CF;
constexpr char32_t iconLink = 0xF6E5;
constexpr char32_t iconWarning = 0xF660;

const QString redetect = QStringLiteral("重新检测");
// keyHintText and keyHintWords recognize the hints by comparing them with the same literals. A
// hint changed only here would no longer become "Ctrl+R" off the Mac, nor be read out as words.
const QString reloadHint = QStringLiteral("⌘R");
const QString returnHint = QStringLiteral("↵");
const QString openTutorial = QStringLiteral("打开连接教程");

} // namespace

CardKind cardKindFor(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::initializing:
    case AssistantStage::scanning:
    case AssistantStage::checkingPhone:
        return CardKind::progress;
    case AssistantStage::noDevice:
        return CardKind::noDevice;
    case AssistantStage::phoneConfirmationRequired:
    case AssistantStage::connectionUnstable:
    case AssistantStage::unsupportedDeviceState:
        return CardKind::attention;
    case AssistantStage::chooseDevice:
        return CardKind::deviceChooser;
    case AssistantStage::appMissing:
        return CardKind::appMissing;
    case AssistantStage::appNeedsUpdate:
        return CardKind::appUpdate;
    case AssistantStage::ready:
        return CardKind::ready;
    case AssistantStage::alreadyFixed:
    case AssistantStage::success:
        return CardKind::success;
    case AssistantStage::fixing:
    case AssistantStage::revoking:
        return CardKind::operationProgress;
    case AssistantStage::failure:
        return CardKind::failure;
    }
    // Every listed stage has returned by now. The switch has no default label, so a compiler that
    // checks enum switches can report a stage added without a card; until then such a stage shows
    // the failure card.
    return CardKind::failure;
}

QString cardComponentName(CardKind kind) {
    // Indexed by the enum's value, so the order must be that of CardKind: attention is 2 and gives
    // "AttentionCard". A kind added to the enum needs its name at the same position, or later
    // kinds get the wrong component and the last one reads past the end.
    static const char* const names[] = {
        "ProgressCard",  "NoDeviceCard", "AttentionCard", "DeviceChooserCard",     "AppMissingCard",
        "AppUpdateCard", "ReadyCard",    "SuccessCard",   "OperationProgressCard", "FailureCard",
    };
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

// Covers the same three stages for which cardKindFor returns progress.
std::optional<CardHeaderText> progressCardFor(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::initializing:
        return CardHeaderText{QStringLiteral("正在准备修复工具"),
                              QStringLiteral("首次启动可能需要一点时间，请稍候。")};
    case AssistantStage::scanning:
        return CardHeaderText{QStringLiteral("正在查找手机"),
                              QStringLiteral("请使用数据线连接 Android 手机。")};
    case AssistantStage::checkingPhone:
        return CardHeaderText{QStringLiteral("正在检查Zorvan"),
                              QStringLiteral("正在确认安装版本和自动恢复能力。")};
    default:
        return std::nullopt;
    }
}

namespace {

// One phone without permission is enough, even among others in a different state. An empty list
// gives false, and so the advice to start the phone normally.
bool lacksUsbAccess(const QList<PhoneDevice>& devices) {
    for (const PhoneDevice& device : devices) {
        if (device.stateWord == QLatin1String(noPermissionsStateWord))
            return true;
    }
    return false;
}

} // namespace

AttentionCardContent attentionCardFor(AttentionSituation situation,
                                      const QList<PhoneDevice>& devices) {
    // The results are filled in by position, following the field order of AttentionCardContent.
    // Several neighbouring fields are strings, so swapping two of them would still compile and
    // show the wrong text.
    switch (situation) {
    case AttentionSituation::phoneConfirmationRequired:
        // Return re-detects here (the user answers on the phone, then confirms), so the
        // hint is "↵" rather than "⌘R".
        return {iconPhone,
                ZorvanTone::blue,
                QStringLiteral("请在手机上允许 USB 调试"),
                QStringLiteral("手机上会出现“是否允许 USB 调试”的询问。"),
                {QStringLiteral("勾选“始终允许使用这台计算机进行调试”"),
                 QStringLiteral("点击“允许”，然后保持手机解锁")},
                QStringLiteral("我已允许"),
                returnHint,
                openTutorial,
                true};
    // The hint is "⌘R" because returnKeyAction has no action for this stage, while reloadKeyAction
    // detects again.
    case AttentionSituation::connectionUnstable:
        return {iconLink,
                ZorvanTone::amber,
                QStringLiteral("手机连接不稳定"),
                QStringLiteral("请拔下数据线后重新连接，并保持手机解锁。"),
                {},
                redetect,
                reloadHint,
                openTutorial,
                true};
    case AttentionSituation::unsupportedDeviceState:
        // The only situation that looks at the listed phones: the state word decides whether the
        // user is told to fix the computer's access or to restart and reconnect the phone.
        return {iconWarning,
                ZorvanTone::amber,
                QStringLiteral("手机当前状态无法修复"),
                lacksUsbAccess(devices)
                    ? QStringLiteral("电脑没有访问这部手机的权限。请安装 Android 的 udev 规则"
                                     "（Debian 的 android-sdk-platform-tools-common "
                                     "软件包），然后重新插拔数据线。")
                    : QStringLiteral("请让手机正常开机并进入桌面，然后重新连接。"),
                {},
                redetect,
                reloadHint,
                std::nullopt,
                true};
    // attentionSituationFor does not return this value, so a caller has to ask for it by name. It
    // is also the one situation with autoDetect off.
    case AttentionSituation::indistinguishablePhones:
        return {iconPhone,
                ZorvanTone::amber,
                QStringLiteral("连接了多台相同的手机"),
                QStringLiteral("为了避免修复错手机，请暂时只保留一台手机连接。"),
                {},
                redetect,
                reloadHint,
                std::nullopt,
                false};
    }
    // A value outside the enum gets the struct's defaults: no icon, empty texts and no automatic
    // detection.
    return {};
}

// The stages named here must stay those that cardKindFor maps to the attention kind; one missing
// here would have an attention card without a situation to fill it.
std::optional<AttentionSituation> attentionSituationFor(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::phoneConfirmationRequired:
        return AttentionSituation::phoneConfirmationRequired;
    case AssistantStage::connectionUnstable:
        return AttentionSituation::connectionUnstable;
    case AssistantStage::unsupportedDeviceState:
        return AttentionSituation::unsupportedDeviceState;
    default:
        return std::nullopt;
    }
}

// The first two steps are done from the moment the card appears and the last one stays running. No
// step turns to done here; the end of the operation shows as a change of stage, which brings
// another card.
std::optional<OperationProgressContent> operationProgressFor(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::fixing:
        return OperationProgressContent{QStringLiteral("正在为Zorvan开启恢复能力"),
                                        QStringLiteral("通常几秒内完成，请保持手机解锁。"),
                                        {{QStringLiteral("确认手机连接"), ZorvanStatus::done},
                                         {QStringLiteral("检查Zorvan状态"), ZorvanStatus::done},
                                         {QStringLiteral("写入修复授权"), ZorvanStatus::running}}};
    case AssistantStage::revoking:
        return OperationProgressContent{QStringLiteral("正在撤销自动恢复能力"),
                                        QStringLiteral("请保持手机连接，完成前不要关闭助手。"),
                                        {{QStringLiteral("确认手机连接"), ZorvanStatus::done},
                                         {QStringLiteral("检查当前授权"), ZorvanStatus::done},
                                         {QStringLiteral("撤销修复授权"), ZorvanStatus::running}}};
    default:
        return std::nullopt;
    }
}

// The success and alreadyFixed stages share one card kind, so the kind alone cannot choose the
// text and the flag has to.
CardHeaderText successHeaderFor(bool alreadyFixed) {
    if (alreadyFixed)
        return {QStringLiteral("Zorvan已具备自动恢复能力"),
                QStringLiteral("这台手机已经完成修复，无需重复操作。")};
    return {
        QStringLiteral("Zorvan已开启自动恢复能力"),
        QStringLiteral("修复已完成，授权状态已经过验证。之后无障碍服务被系统关闭时，Zorvan会尝试"
                       "自动恢复。")};
}

VersionRowText readyVersionRow(const std::optional<AppStatus>& status) {
    // No label comes back without a status or with an absent or blank version name. The words
    // shown instead are no version value, so they are not drawn in monospace.
    if (const auto label = versionLabel(status))
        return {*label, true};
    return {QStringLiteral("已安装"), false};
}

VersionRowText updateVersionRow(const std::optional<AppStatus>& status) {
    // Here the monospace style stays on for the fallback words as well, unlike in the ready card's
    // row.
    return {versionLabel(status).value_or(QStringLiteral("版本未知")), true};
}
