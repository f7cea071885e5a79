#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"

#include <QString>
#include <optional>

// The top bar's indicator: a green dot for a connected phone, a pulsing amber dot while the
// assistant waits for the phone, a quiet dot otherwise.
enum class DevicePillIndicator { connected, waiting, idle };

struct DevicePillContent {
    DevicePillIndicator indicator = DevicePillIndicator::idle;
    QString text;

    bool operator==(const DevicePillContent&) const = default;
};

// Connected only past the connect step: a phone that must be confirmed again, or whose
// connection was lost (failure transportLost), shows as not connected even while its last
// status is still known.
DevicePillContent devicePillFor(AssistantStage stage, const std::optional<AppStatus>& appStatus,
                                std::optional<AssistantErrorCode> failureCode = std::nullopt);

// "connected", "waiting", "idle".
QString devicePillIndicatorName(DevicePillIndicator indicator);
