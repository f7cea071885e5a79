#include "AdbCommandResult.h"

QString AdbCommandResult::combinedOutput() const {
    return (standardOutput + QLatin1Char('\n') + standardError).trimmed();
}
