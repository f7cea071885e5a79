#include "VersionRule.h"

#include <QRegularExpression>

std::optional<AppVersion> parseAppVersion(const std::optional<QString>& versionName) {
    if (!versionName)
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(?!\\d)"));
    const QRegularExpressionMatch match = pattern.match(versionName->trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    qint64 parts[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        parts[i] = match.capturedView(i + 1).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return AppVersion{parts[0], parts[1], parts[2]};
}

VersionCheck checkCompatibility(const AppStatus& status) {
    const std::optional<AppVersion> version = parseAppVersion(status.versionName);
    if (!version)
        return {false, QStringLiteral("versionName 无法可靠解析")};
    if (*version < minimumVersionName)
        return {false, QStringLiteral("版本低于 4.5.1")};
    if (!status.versionCode)
        return {false, QStringLiteral("versionCode 无法可靠解析")};
    if (*status.versionCode >= minimumVersionCode) {
        return {true, *version == minimumVersionName ? QStringLiteral("版本达到最低要求")
                                                     : QStringLiteral("版本高于最低要求")};
    }
    return {false, QStringLiteral("versionCode 低于 1212")};
}
