#include "AssistantVocabulary.h"

AssistantFlowStep stageStep(AssistantStage stage) {
    switch (stage) {
    case AssistantStage::initializing:
    case AssistantStage::scanning:
    case AssistantStage::noDevice:
    case AssistantStage::phoneConfirmationRequired:
    case AssistantStage::connectionUnstable:
    case AssistantStage::unsupportedDeviceState:
    case AssistantStage::chooseDevice:
        return AssistantFlowStep::connect;
    case AssistantStage::checkingPhone:
    case AssistantStage::appMissing:
    case AssistantStage::appNeedsUpdate:
    case AssistantStage::ready:
        return AssistantFlowStep::check;
    case AssistantStage::alreadyFixed:
    case AssistantStage::fixing:
    case AssistantStage::success:
    case AssistantStage::revoking:
    case AssistantStage::failure:
        return AssistantFlowStep::finish;
    }
    return AssistantFlowStep::finish;
}

QString stageName(AssistantStage stage) {
    static const char* const names[] = {
        "initializing",
        "scanning",
        "noDevice",
        "phoneConfirmationRequired",
        "connectionUnstable",
        "unsupportedDeviceState",
        "chooseDevice",
        "checkingPhone",
        "appMissing",
        "appNeedsUpdate",
        "ready",
        "alreadyFixed",
        "fixing",
        "success",
        "revoking",
        "failure",
    };
    return QString::fromLatin1(names[static_cast<int>(stage)]);
}

QString flowStepName(AssistantFlowStep step) {
    static const char* const names[] = {"connect", "check", "finish"};
    return QString::fromLatin1(names[static_cast<int>(step)]);
}

QString errorCodeName(AssistantErrorCode code) {
    static const char* const names[] = {
        "adbUnavailable",
        "adbServerFailed",
        "transportLost",
        "packageMissing",
        "permissionNotDeclared",
        "grantRejected",
        "verificationFailed",
        "timeout",
        "unknown",
    };
    return QString::fromLatin1(names[static_cast<int>(code)]);
}

QString toneName(ZorvanTone tone) {
    static const char* const names[] = {"neutral", "blue", "green", "amber", "red"};
    return QString::fromLatin1(names[static_cast<int>(tone)]);
}

QString buttonVariantName(ZorvanButtonVariant variant) {
    return variant == ZorvanButtonVariant::primary ? QStringLiteral("primary")
                                                   : QStringLiteral("secondary");
}

QString statusName(ZorvanStatus status) {
    static const char* const names[] = {"done", "current", "pending", "error", "running"};
    return QString::fromLatin1(names[static_cast<int>(status)]);
}
