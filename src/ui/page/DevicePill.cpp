#include "DevicePill.h"

#include "PhoneLabels.h"

DevicePillContent devicePillFor(AssistantStage stage, const std::optional<AppStatus>& appStatus,
                                std::optional<AssistantErrorCode> failureCode) {
    const bool connectionLost =
        stage == AssistantStage::failure && failureCode == AssistantErrorCode::transportLost;
    if (appStatus && stageStep(stage) != AssistantFlowStep::connect && !connectionLost)
        return {DevicePillIndicator::connected, phoneDisplayName(appStatus->device)};
    const QString notConnected = QStringLiteral("未连接手机");
    switch (stage) {
    case AssistantStage::noDevice:
    case AssistantStage::phoneConfirmationRequired:
    case AssistantStage::connectionUnstable:
        return {DevicePillIndicator::waiting, notConnected};
    default:
        return {DevicePillIndicator::idle, notConnected};
    }
}

QString devicePillIndicatorName(DevicePillIndicator indicator) {
    static const char* const names[] = {"connected", "waiting", "idle"};
    return QString::fromLatin1(names[static_cast<int>(indicator)]);
}
