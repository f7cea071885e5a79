#pragma once

#include <QString>

// One finished adb run.
struct AdbCommandResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    bool timedOut = false;
    // The run was ended because its output passed AdbProcessRunner::outputLimit; both texts
    // are then empty.
    bool outputLimitExceeded = false;

    // Standard output, a line feed and standard error, trimmed.
    QString combinedOutput() const;
};
