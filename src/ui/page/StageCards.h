#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"
#include "PhoneDevice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The one card the stage area shows, chosen by the stage alone.
enum class CardKind {
    progress,
    noDevice,
    attention,
    deviceChooser,
    appMissing,
    appUpdate,
    ready,
    success,
    operationProgress,
    failure,
};

CardKind cardKindFor(AssistantStage stage);

// The card's component name: "ProgressCard", "NoDeviceCard", "AttentionCard", ...
QString cardComponentName(CardKind kind);

struct CardHeaderText {
    QString title;
    QString subtitle;

    bool operator==(const CardHeaderText&) const = default;
};

// The spinner card of initializing, scanning and checkingPhone; none for other stages.
std::optional<CardHeaderText> progressCardFor(AssistantStage stage);

// The situations an AttentionCard stands for. The last one is not a stage: it replaces the
// chooser when the connected phones cannot be told apart.
enum class AttentionSituation {
    phoneConfirmationRequired,
    connectionUnstable,
    unsupportedDeviceState,
    indistinguishablePhones,
};

struct AttentionCardContent {
    char32_t icon = 0;
    ZorvanTone tone = ZorvanTone::neutral;
    QString title;
    QString subtitle;
    QStringList steps;
    QString actionLabel; // the primary button always detects again
    QString actionHint;
    std::optional<QString> tutorialLabel; // the secondary button opens the tutorial
    bool autoDetect = false;

    bool operator==(const AttentionCardContent&) const = default;
};

// The listed phones tell an unsupported state that the computer causes itself: Linux's adb may
// not open the phone without udev rules.
AttentionCardContent attentionCardFor(AttentionSituation situation,
                                      const QList<PhoneDevice>& devices = {});

// The attention situation of a stage that shows an AttentionCard directly.
std::optional<AttentionSituation> attentionSituationFor(AssistantStage stage);

struct ProgressStepText {
    QString label;
    ZorvanStatus status = ZorvanStatus::pending;

    bool operator==(const ProgressStepText&) const = default;
};

// The grant and revoke progress cards. Their steps are fixed: they do not follow the command.
struct OperationProgressContent {
    QString title;
    QString subtitle;
    QList<ProgressStepText> steps;

    bool operator==(const OperationProgressContent&) const = default;
};

std::optional<OperationProgressContent> operationProgressFor(AssistantStage stage);

// The success card says whether this run granted the permission or found it granted already.
CardHeaderText successHeaderFor(bool alreadyFixed);

// A version value and whether it is drawn in the monospace style.
struct VersionRowText {
    QString text;
    bool monospace = true;

    bool operator==(const VersionRowText&) const = default;
};

// The ready card's Zorvan row: the version label, or "已安装" in the ordinary style.
VersionRowText readyVersionRow(const std::optional<AppStatus>& status);

// The update card's "当前版本" row: the version label, or "版本未知".
VersionRowText updateVersionRow(const std::optional<AppStatus>& status);
