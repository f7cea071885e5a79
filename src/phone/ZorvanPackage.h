#pragma once

#include <QString>

namespace ZorvanPackage {
inline const QString packageId = QStringLiteral("com.orbelwick.zorvan");
inline const QString permission = QStringLiteral("android.permission.WRITE_SECURE_SETTINGS");
} // namespace ZorvanPackage
