#pragma once

#include <QString>

// WRITE_SECURE_SETTINGS for the Zorvan package and the phone's current user.
enum class PermissionStatus { granted, denied, unknown };

// "granted", "denied", "unknown": the names the log lines use.
QString permissionStatusName(PermissionStatus status);
