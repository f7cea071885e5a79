#pragma once

#include "PermissionStatus.h"
#include "PhoneDevice.h"

#include <QString>
#include <compare>
#include <optional>

// What the assistant knows of the Zorvan app on one phone and user.
struct AppStatus {
    PhoneDevice device;
    qint64 userId = 0;
    bool installed = false;
    bool declaresPermission = false;
    PermissionStatus permission = PermissionStatus::unknown;
    std::optional<QString> versionName;
    std::optional<qint64> versionCode;

    bool operator==(const AppStatus&) const = default;
};

struct AppVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    auto operator<=>(const AppVersion&) const = default;
};

struct VersionCheck {
    bool compatible = false;
    QString reason;
};
