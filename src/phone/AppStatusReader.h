#pragma once

#include "AdbClient.h"
#include "AppStatus.h"
#include "PhoneDevice.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

// The user id printed by `am get-current-user`: an optional sign and decimal digits after
// trimming, not negative. None otherwise.
std::optional<qint64> parseCurrentUser(const QString& output);

// Whether `pm list packages` printed the line "package:<packageId>" (whole trimmed lines).
bool packageListContains(const QString& output, const QString& packageId);

// versionName= and versionCode= as the package's dumpsys text prints them.
std::optional<QString> versionNameFromDumpsys(const QString& dumpsys);
std::optional<qint64> versionCodeFromDumpsys(const QString& dumpsys);

// Identity, current user, install state, versions and permission of the Zorvan app, one adb
// command after another. Fails with the first failed step's AdbCommandError; an empty answer
// from the phone fails as a lost connection. `client` must outlive the task.
QCoro::Task<AppStatus> readAppStatus(AdbClient& client, PhoneDevice device);
