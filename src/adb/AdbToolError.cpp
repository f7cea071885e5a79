#include "AdbToolError.h"

AdbToolError::AdbToolError(const QString& text) : std::runtime_error(text.toStdString()) {}

AdbToolError AdbToolError::badState(const QString& message) {
    return AdbToolError(QStringLiteral("Bad state: ") + message);
}

AdbToolError AdbToolError::fileFailure(const QString& description) {
    return AdbToolError(description);
}
