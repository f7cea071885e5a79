#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"

#include <QString>
#include <array>
#include <optional>

// What the flow panel and the top bar show; indexed by AssistantFlowStep.
struct FlowProgress {
    AssistantFlowStep currentStep = AssistantFlowStep::connect;
    std::array<ZorvanStatus, 3> statuses{ZorvanStatus::pending, ZorvanStatus::pending,
                                         ZorvanStatus::pending};
    std::array<QString, 3> details; // empty: the step shows no detail

    ZorvanStatus statusOf(AssistantFlowStep step) const { return statuses[std::size_t(step)]; }
    QString detailOf(AssistantFlowStep step) const { return details[std::size_t(step)]; }

    bool operator==(const FlowProgress&) const = default;
};

// A failure is placed in the step of the stage it interrupted, when that stage is known. After
// a lost connection (failure transportLost) the connect step does not say "已连接".
FlowProgress flowProgressFor(AssistantStage stage, std::optional<AssistantStage> stageBeforeFailure,
                             const std::optional<AppStatus>& appStatus,
                             std::optional<AssistantErrorCode> failureCode = std::nullopt);

// "连接手机", "检查Zorvan", "完成修复".
QString flowStepLabel(AssistantFlowStep step);

// One accessibility node per step row: the step name, with "，" and the detail when there is one.
QString flowStepAccessibleLabel(const FlowProgress& progress, AssistantFlowStep step);
