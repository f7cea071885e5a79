#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"
#include "PhoneBrand.h"
#include "PhoneDevice.h"
#include "Shortcuts.h"

#include <QString>
#include <QStringList>
#include <optional>

// An extra developer setting that some systems require before they accept the grant.
struct BrandNote {
    QString settingName; // with its Chinese quotation marks
    QString message;
    QStringList steps;

    bool operator==(const BrandNote&) const = default;
};

// Xiaomi and OPPO / OnePlus only; OPPO's note depends on the ColorOS version.
std::optional<BrandNote> brandNoteFor(PhoneBrand brand, const std::optional<RomInfo>& rom);

// The note for the phone the controller last inspected; none when no phone is known.
std::optional<BrandNote> brandNoteForStatus(const std::optional<AppStatus>& appStatus);

// What to check, in order; `code` is none when there is no failure record.
QStringList failureChecklistFor(std::optional<AssistantErrorCode> code,
                                const std::optional<BrandNote>& note);

// Everything the failure card decides from the failure and the inspected phone.
struct FailureCardContent {
    QString title;
    QString message;
    QStringList checklist;
    bool offersTutorial = false;
    ShortcutAction retryAction = ShortcutAction::refresh; // start or refresh, as ⌘R does

    bool operator==(const FailureCardContent&) const = default;
};

FailureCardContent failureCardFor(const std::optional<AssistantFailure>& failure,
                                  const std::optional<AppStatus>& appStatus);

// Connection and grant troubles are the ones the tutorial helps with.
bool failureOffersTutorial(std::optional<AssistantErrorCode> code);

// Prepare the phone connection component again when that is what failed, else detect again.
ShortcutAction failureRetryAction(std::optional<AssistantErrorCode> code);
