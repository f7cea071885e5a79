#pragma once

#include "AdbDeviceState.h"

#include <QString>
#include <optional>

struct RomInfo {
    QString name; // "ColorOS", "HyperOS" or "MIUI"
    std::optional<qint64> majorVersion;

    bool operator==(const RomInfo&) const = default;
};

// One phone as adb sees it; phones are told apart by serial alone.
struct PhoneDevice {
    QString serial;
    AdbDeviceState state = AdbDeviceState::unsupported;
    QString model;
    QString manufacturer;
    QString androidVersion;
    std::optional<RomInfo> rom;
    // The name the owner knows the phone by ("Xiaomi 14" for model 23127PN0CC); empty when the
    // phone names none or has not been inspected yet.
    QString marketName;
    // adb's own word for the state ("device", "authorizing", "no permissions"), as listed.
    QString stateWord;

    bool operator==(const PhoneDevice&) const = default;
};
