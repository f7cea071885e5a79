#pragma once

#include "AssistantVocabulary.h"
#include "UsbSighting.h"

#include <QList>
#include <QString>
#include <optional>

// One row of the no-phone checklist.
struct NoDeviceChecklistRow {
    QString title;
    QString hint;
    ZorvanStatus status = ZorvanStatus::pending;
    bool offersTutorial = false;

    bool operator==(const NoDeviceChecklistRow&) const = default;
};

struct NoDeviceNotice {
    QString title;
    QString message;

    bool operator==(const NoDeviceNotice&) const = default;
};

// What the no-phone card checks off, from what the USB bus shows while adb finds no phone: a
// phone on the bus has a data cable; one with its adb interface has USB debugging on.
struct NoDeviceChecklist {
    QList<NoDeviceChecklistRow> rows;
    // Debugging is on, yet adb cannot reach the phone: another program holds it.
    std::optional<NoDeviceNotice> notice;

    bool operator==(const NoDeviceChecklist&) const = default;
};

NoDeviceChecklist noDeviceChecklistFor(const UsbSighting& usb);
