#pragma once

#include <QString>

// One finished adb run.
struct AdbCommandResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    bool timedOut = false;

    // Standard output, a line feed and standard error, trimmed.
    QString combinedOutput() const;
};
