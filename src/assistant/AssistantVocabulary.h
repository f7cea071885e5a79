#pragma once

// The words the controller, the phone operations and the window share. The phone states,
// brands and permission states live with the layers that produce them; they are part of
// the same vocabulary.
#include "AdbDeviceState.h"
#include "PermissionStatus.h"
#include "PhoneBrand.h"

#include <QString>

enum class AssistantStage {
    initializing,
    scanning,
    noDevice,
    phoneConfirmationRequired,
    connectionUnstable,
    unsupportedDeviceState,
    chooseDevice,
    checkingPhone,
    appMissing,
    appNeedsUpdate,
    ready,
    alreadyFixed,
    fixing,
    success,
    revoking,
    failure,
};

enum class AssistantFlowStep { connect, check, finish };

enum class AssistantErrorCode {
    adbUnavailable,
    adbServerFailed,
    transportLost,
    packageMissing,
    permissionNotDeclared,
    grantRejected,
    verificationFailed,
    timeout,
    unknown,
};

enum class ZorvanTone { neutral, blue, green, amber, red };
enum class ZorvanButtonVariant { primary, secondary };
enum class ZorvanStatus { done, current, pending, error, running };

// What the failure card shows.
struct AssistantFailure {
    AssistantErrorCode code = AssistantErrorCode::unknown;
    QString title;
    QString message;
    QString detail;

    bool operator==(const AssistantFailure&) const = default;
};

AssistantFlowStep stageStep(AssistantStage stage);

// Value names as written in the code ("noDevice", "grantRejected", "amber", ...), for QML
// and for test output.
QString stageName(AssistantStage stage);
QString flowStepName(AssistantFlowStep step);
QString errorCodeName(AssistantErrorCode code);
QString toneName(ZorvanTone tone);
QString buttonVariantName(ZorvanButtonVariant variant);
QString statusName(ZorvanStatus status);
