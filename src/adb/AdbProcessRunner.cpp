#include "AdbProcessRunner.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QProcess>

#ifdef Q_OS_UNIX
#include "ProcessOutputPipe.h"

#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

// True once the process has exited, false when `timeout` passed first.
QCoro::Task<bool> waitForExit(QProcess& process, std::chrono::milliseconds timeout) {
    if (process.state() == QProcess::NotRunning)
        co_return true;
    if (timeout <= 0ms)
        co_return false;
    co_await qCoro(&process, &QProcess::finished, timeout);
    co_return process.state() == QProcess::NotRunning;
}

// One signal for "the start is decided", either way. QProcess's own started() and
// stateChanged() carry a private-signal tag that the coroutine signal awaiter would bind
// to a null reference.
class StartWatch : public QObject {
    Q_OBJECT

public:
    explicit StartWatch(QProcess& process) {
        connect(&process, &QProcess::started, this, [this] { emit settled(); });
        connect(&process, &QProcess::errorOccurred, this, [this] { emit settled(); });
    }

signals:
    void settled();
};

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime()));
}

int exitCodeOf(const QProcess& process) {
    if (process.exitStatus() == QProcess::NormalExit)
        return process.exitCode();
    // Ended by a signal: exitCode() is the signal's number. Never let that read as success.
    return process.exitCode() > 0 ? -process.exitCode() : -1;
}

} // namespace

QCoro::Task<AdbCommandResult> AdbProcessRunner::run(QString executable, QStringList arguments,
                                                    std::chrono::milliseconds timeout,
                                                    std::optional<QString> workingDirectory) {
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (workingDirectory)
        process.setWorkingDirectory(*workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    StartWatch startWatch(process);

#ifdef Q_OS_UNIX
    ProcessOutputPipe standardOutput;
    ProcessOutputPipe standardError;
    if (!standardOutput.isOpen())
        throw AdbProcessStartError(standardOutput.errorString());
    if (!standardError.isOpen())
        throw AdbProcessStartError(standardError.errorString());
    // QProcess leaves the child's stdout and stderr alone; the modifier, run in the forked
    // child just before exec, points them at our pipes.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setChildProcessModifier(
        [out = standardOutput.writeEnd(), err = standardError.writeEnd()] {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
        });
    process.start();
    // The child has its copies now (or was never forked); the pipes end when the child's do.
    standardOutput.closeWriteEnd();
    standardError.closeWriteEnd();
#else
    QByteArray standardOutputData;
    QByteArray standardErrorData;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { standardOutputData += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { standardErrorData += process.readAllStandardError(); });
    process.start();
#endif

    // Depending on the platform a start failure shows at once or once the child reports back.
    while (process.state() == QProcess::Starting)
        co_await qCoro(&startWatch, &StartWatch::settled);
    if (process.error() == QProcess::FailedToStart)
        throw AdbProcessStartError(process.errorString());

    AdbCommandResult result;
    bool killed = false;
    if (!co_await waitForExit(process, timeout)) {
        result.timedOut = true;
        process.terminate();
        if (!co_await waitForExit(process, terminateGrace)) {
            process.kill();
            killed = true;
        }
    }

    const QDeadlineTimer collectDeadline(collectWindow);
    if (killed) {
        // SIGKILL cannot be ignored; reap the child here rather than block in ~QProcess.
        co_await waitForExit(process, remaining(collectDeadline));
    }
    result.exitCode = killed ? -1 : exitCodeOf(process);

#ifdef Q_OS_UNIX
    // A stream still open at the deadline (a grandchild holds the pipe) yields nothing rather
    // than a cut-off part.
    ProcessOutputPipe* const pipes[] = {&standardOutput, &standardError};
    for (ProcessOutputPipe* pipe : pipes) {
        if (!pipe->isFinished() && remaining(collectDeadline) > 0ms)
            co_await qCoro(pipe, &ProcessOutputPipe::finished, remaining(collectDeadline));
    }
    if (standardOutput.isFinished())
        result.standardOutput = QString::fromUtf8(standardOutput.data());
    if (standardError.isFinished())
        result.standardError = QString::fromUtf8(standardError.data());
#else
    // Without pipes of our own the streams end with the process.
    standardOutputData += process.readAllStandardOutput();
    standardErrorData += process.readAllStandardError();
    result.standardOutput = QString::fromUtf8(standardOutputData);
    result.standardError = QString::fromUtf8(standardErrorData);
#endif
    co_return result;
}

#include "AdbProcessRunner.moc"
