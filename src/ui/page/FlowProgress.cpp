#include "FlowProgress.h"

namespace {

constexpr std::array<AssistantFlowStep, 3> allSteps{
    AssistantFlowStep::connect, AssistantFlowStep::check, AssistantFlowStep::finish};

bool isWorkingStage(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::initializing:
    case AssistantStage::scanning:
    case AssistantStage::checkingPhone:
    case AssistantStage::fixing:
    case AssistantStage::revoking:
        return true;
    default:
        return false;
    }
}

} // namespace

FlowProgress flowProgressFor(AssistantStage stage, std::optional<AssistantStage> stageBeforeFailure,
                             const std::optional<AppStatus>& appStatus,
                             std::optional<AssistantErrorCode> failureCode) {
    const bool failed = stage == AssistantStage::failure;
    const AssistantStage placing = failed ? stageBeforeFailure.value_or(stage) : stage;
    const bool complete = stage == AssistantStage::success || stage == AssistantStage::alreadyFixed;
    const bool working = isWorkingStage(stage);

    FlowProgress progress;
    progress.currentStep = stageStep(placing);
    const int current = int(progress.currentStep);
    for (const AssistantFlowStep step : allSteps) {
        const int index = int(step);
        ZorvanStatus status = ZorvanStatus::pending;
        if (index < current || complete)
            status = ZorvanStatus::done;
        else if (index == current)
            status = failed ? ZorvanStatus::error
                            : (working ? ZorvanStatus::running : ZorvanStatus::current);
        progress.statuses[index] = status;
    }

    auto& details = progress.details;
    const bool connectionLost = failed && failureCode == AssistantErrorCode::transportLost;
    if (progress.statusOf(AssistantFlowStep::connect) == ZorvanStatus::done && !connectionLost)
        details[std::size_t(AssistantFlowStep::connect)] = QStringLiteral("已连接");
    if (progress.statusOf(AssistantFlowStep::check) == ZorvanStatus::done && appStatus &&
        appStatus->versionName)
        details[std::size_t(AssistantFlowStep::check)] = *appStatus->versionName;
    if (complete)
        details[std::size_t(AssistantFlowStep::finish)] = QStringLiteral("已完成");
    if (failed)
        details[std::size_t(current)] = QStringLiteral("失败");
    return progress;
}

QString flowStepLabel(AssistantFlowStep step) {
    switch (step) {
    case AssistantFlowStep::connect:
        return QStringLiteral("连接手机");
    case AssistantFlowStep::check:
        return QStringLiteral("检查Zorvan");
    case AssistantFlowStep::finish:
        return QStringLiteral("完成修复");
    }
    return {};
}

QString flowStepAccessibleLabel(const FlowProgress& progress, AssistantFlowStep step) {
    const QString detail = progress.detailOf(step);
    if (detail.isEmpty())
        return flowStepLabel(step);
    return flowStepLabel(step) + QStringLiteral("，") + detail;
}
