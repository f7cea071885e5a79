#pragma once

#include "AppStatus.h"

#include <QString>
#include <optional>

// The oldest Zorvan app that the repair supports: both numbers must be reached.
inline constexpr AppVersion minimumVersionName{4, 5, 1};
inline constexpr qint64 minimumVersionCode = 1212;
// The same minimum as the screens quote it.
inline const QString minimumVersionText = QStringLiteral("4.5.1-1212");

// "major.minor.patch" at the start of the trimmed name; anything after the third number that
// is not a digit is ignored. None for no name, another form, or a number too large.
std::optional<AppVersion> parseAppVersion(const std::optional<QString>& versionName);

// Judges versionName first, then versionCode; neither makes up for the other.
VersionCheck checkCompatibility(const AppStatus& status);
