#pragma once

#include "AdbCommandResult.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <stdexcept>

// The process could not be started; what() is the platform's description.
class AdbProcessStartError : public std::runtime_error {
public:
    explicit AdbProcessStartError(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

// Runs one child process with a time-out and collects both output streams. Stateless: the
// task owns the process, so a run whose caller lost interest still runs to its end or its
// time-out and cleans up after itself.
class AdbProcessRunner {
public:
    // After the time-out: SIGTERM, then SIGKILL when the process is still there this much later.
    static constexpr std::chrono::milliseconds terminateGrace{2000};
    // After the process has ended, each output stream gets this long to reach its end.
    static constexpr std::chrono::milliseconds collectWindow{2000};
    // An output stream that passes this many bytes ends the run like a time-out does, and the
    // result says so instead of holding the text.
    static constexpr qsizetype outputLimit = 16 * 1024 * 1024;

    // The child inherits the environment; arguments go to it as they are, never through a
    // shell. Throws AdbProcessStartError when the process cannot be started. A process ended
    // by a signal reports the negated signal number, one killed after its grace -1. A process
    // that outlives even SIGKILL is left to finish on its own; nothing waits for it.
    static QCoro::Task<AdbCommandResult> run(QString executable, QStringList arguments,
                                             std::chrono::milliseconds timeout,
                                             std::optional<QString> workingDirectory);
};
