// The assistant's four performance ratios, each against a baseline measured side by side in
// the same run (absolute times do not hold on a shared machine):
//   start-up    process start to the first frame: AssistantShell / a minimal Qt Quick window
//   memory      peak resident memory after start-up: AssistantShell / the minimal window
//   inspection  phone listed to stage ready, real adb and the phone simulator: the controller /
//               the same adb commands run back to back by a shell script
//   waiting     CPU time over 60 s in noDevice: AssistantShell (with its adb runs) / 30 plain
//               `adb devices -l` runs
// tools/bench/run-benchmarks.sh builds and runs it.
#include "AdbDigestTable.h"
#include "AdbLocator.h"
#include "AdbTool.h"
#include "AssistantController.h"
#include "SimulatedPhone.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Runs the event loop until `done` holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void waitFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// VmHWM of a running process, in MiB.
std::optional<double> peakResidentMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression peak(QStringLiteral("^VmHWM:\\s+(\\d+) kB"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() / 1024;
}

// User and system CPU time, in seconds, of a process itself and of the children it has
// waited for (the assistant's adb runs).
struct CpuTime {
    double own = 0;
    double children = 0;
};

std::optional<CpuTime> cpuTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return std::nullopt;
    // utime, stime, cutime, cstime are fields 14 to 17 of the whole line.
    const double tick = double(sysconf(_SC_CLK_TCK));
    return CpuTime{(fields.at(11).toDouble() + fields.at(12).toDouble()) / tick,
                   (fields.at(13).toDouble() + fields.at(14).toDouble()) / tick};
}

QString quoted(const QString& word) {
    QString text = word;
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

struct Ratio {
    QString name;
    QString detail;
    double value = 0;
    double target = 0;
    bool measured = false;
};

// One start of a window program: when its first frame was rendered and how much memory it
// had used once started.
struct WindowStart {
    double firstFrameMs = 0;
    double peakMiB = 0;
};

// The scene graph reports every rendered frame when its timing category is on; the message
// pattern stamps the report with the monotonic clock that QElapsedTimer also reads.
std::optional<WindowStart> startWindow(const QString& program, QProcessEnvironment environment,
                                       int settleMs) {
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{time boot} %{category}: %{message}"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer reference;
    reference.start();
    const qint64 startedAt = reference.msecsSinceReference();
    process.start(program, {});
    if (!process.waitForStarted())
        return std::nullopt;

    static const QRegularExpression frameLine(
        QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) qt\\.scenegraph\\.time\\.renderloop: .*rendered"));
    QByteArray pending;
    std::optional<qint64> frameAt;
    const auto scan = [&] {
        pending += process.readAllStandardError();
        qsizetype end;
        while (!frameAt && (end = pending.indexOf('\n')) >= 0) {
            const QRegularExpressionMatch match =
                frameLine.match(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
            if (match.hasMatch())
                frameAt = match.captured(1).toLongLong() * 1000 + match.captured(2).toLongLong();
        }
        if (frameAt)
            pending.clear();
        return frameAt.has_value() || process.state() == QProcess::NotRunning;
    };
    waitUntil(scan, 60000);
    std::optional<WindowStart> result;
    if (frameAt) {
        waitFor(settleMs);
        process.readAllStandardError();
        if (const std::optional<double> peak = peakResidentMiB(process.processId()))
            result = WindowStart{double(*frameAt - startedAt), *peak};
    }
    process.kill();
    process.waitForFinished();
    return result;
}

class Benchmarks {
public:
    Benchmarks(QString shell, QString minimalWindow, int runs, int waitSeconds)
        : m_shell(std::move(shell)), m_minimalWindow(std::move(minimalWindow)), m_runs(runs),
          m_waitSeconds(waitSeconds) {}

    bool prepare() {
        if (!m_server.start()) {
            say(QStringLiteral("adb server: ") + m_server.error());
            return false;
        }
        m_environment = m_server.environment();
        return true;
    }

    // Start-up and memory from the same alternating starts of both programs.
    QList<Ratio> startUpAndMemory() {
        QList<double> shellFrames, minimalFrames, shellMemory, minimalMemory;
        constexpr int settleMs = 2000;
        // The first start of each fills the file cache; it is not counted.
        startWindow(m_shell, m_environment, 200);
        startWindow(m_minimalWindow, m_environment, 200);
        for (int run = 0; run < m_runs; ++run) {
            const std::optional<WindowStart> shell = startWindow(m_shell, m_environment, settleMs);
            const std::optional<WindowStart> minimal =
                startWindow(m_minimalWindow, m_environment, settleMs);
            if (!shell || !minimal) {
                say(QStringLiteral("start-up: a start showed no frame"));
                return {{QStringLiteral("start-up"), {}, 0, 1.15, false},
                        {QStringLiteral("memory"), {}, 0, 1.20, false}};
            }
            shellFrames << shell->firstFrameMs;
            minimalFrames << minimal->firstFrameMs;
            shellMemory << shell->peakMiB;
            minimalMemory << minimal->peakMiB;
        }
        const double shellFrame = median(shellFrames), minimalFrame = median(minimalFrames);
        const double shellPeak = median(shellMemory), minimalPeak = median(minimalMemory);
        return {{QStringLiteral("start-up"),
                 QStringLiteral("first frame %1 ms / %2 ms (medians of %3)")
                     .arg(shellFrame, 0, 'f', 0)
                     .arg(minimalFrame, 0, 'f', 0)
                     .arg(m_runs),
                 shellFrame / minimalFrame, 1.15, true},
                {QStringLiteral("memory"),
                 QStringLiteral("peak resident %1 MiB / %2 MiB")
                     .arg(shellPeak, 0, 'f', 1)
                     .arg(minimalPeak, 0, 'f', 1),
                 shellPeak / minimalPeak, 1.20, true}};
    }

    Ratio inspection() {
        Ratio ratio{QStringLiteral("inspection"), {}, 0, 1.05, false};
        // Phones connect to a server of their own, so that the shell's starts above never
        // saw one.
        IsolatedAdbServer server;
        if (!server.start()) {
            say(QStringLiteral("inspection: ") + server.error());
            return ratio;
        }
        server.exportToProcessEnvironment();
        SimulatedPhone phone(server);
        if (!phone.start(QStringLiteral("xiaomi-hyperos-ready"))) {
            say(QStringLiteral("inspection: ") + phone.error());
            return ratio;
        }

        // The production controller, with the bundle's adb and the built-in digests.
        AssistantController controller(
            std::make_shared<AdbTool>(AdbLocator(m_shell, QDir::currentPath()),
                                      builtInAdbDigests()),
            AssistantController::Timing{});
        QElapsedTimer clock;
        clock.start();
        qint64 listedAt = -1, readyAt = -1;
        QObject::connect(&controller, &AssistantController::changed, [&] {
            const AssistantStage stage = controller.stage();
            if (stage == AssistantStage::checkingPhone && listedAt < 0)
                listedAt = clock.elapsed();
            // A refresh notifies once before it leaves the previous inspection's `ready`.
            if (stage == AssistantStage::ready && listedAt >= 0 && readyAt < 0)
                readyAt = clock.elapsed();
        });
        const auto inspect = [&](const std::function<void()>& begin) -> std::optional<double> {
            listedAt = readyAt = -1;
            begin();
            const bool ready = waitUntil([&] { return readyAt >= 0 && !controller.busy(); }, 60000);
            if (!ready || listedAt < 0)
                return std::nullopt;
            return double(readyAt - listedAt);
        };

        if (!inspect([&] { controller.start(); })) {
            say(QStringLiteral("inspection: the controller did not reach ready (stage %1)")
                    .arg(controller.stageNameText()));
            return ratio;
        }
        // The commands of one inspection, as the phone received them.
        phone.clearCommands();
        if (!inspect([&] { controller.refresh(true); }))
            return ratio;
        const QStringList commands = phone.commands();
        QString script;
        for (const QString& command : commands) {
            script += quoted(IsolatedAdbServer::adbPath()) + QStringLiteral(" -s ") +
                      quoted(phone.serial()) + QStringLiteral(" shell");
            for (const QString& word : command.split(QLatin1Char(' ')))
                script += QLatin1Char(' ') + quoted(word);
            script += QStringLiteral(" >/dev/null 2>&1\n");
        }

        QList<double> controllerTimes, scriptTimes;
        for (int run = 0; run < m_runs; ++run) {
            const std::optional<double> controllerTime = inspect([&] { controller.refresh(true); });
            QProcess shell;
            QElapsedTimer scriptClock;
            scriptClock.start();
            shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
            const bool finished = shell.waitForFinished(60000) && shell.exitCode() == 0;
            const double scriptTime = double(scriptClock.elapsed());
            if (!controllerTime || !finished) {
                say(QStringLiteral("inspection: a run failed"));
                return ratio;
            }
            controllerTimes << *controllerTime;
            scriptTimes << scriptTime;
        }
        const double controllerTime = median(controllerTimes), scriptTime = median(scriptTimes);
        ratio.detail = QStringLiteral("%1 ms / %2 ms for %3 adb commands (medians of %4)")
                           .arg(controllerTime, 0, 'f', 0)
                           .arg(scriptTime, 0, 'f', 0)
                           .arg(commands.size())
                           .arg(m_runs);
        ratio.value = controllerTime / scriptTime;
        ratio.measured = true;
        controller.dispose();
        return ratio;
    }

    Ratio waiting() {
        Ratio ratio{QStringLiteral("waiting"), {}, 0, 1.10, false};
        QProcess shell;
        shell.setProcessEnvironment(m_environment);
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.setStandardErrorFile(QProcess::nullDevice());
        shell.start(m_shell, {});
        if (!shell.waitForStarted())
            return ratio;
        // Start-up (adb checks, first listing, QML) is over long before this.
        waitFor(6000);
        const std::optional<CpuTime> before = cpuTime(shell.processId());

        // The baseline runs alongside: one plain listing every 2 seconds, as many as the
        // assistant's background detection makes in the same time.
        const int listings = m_waitSeconds / 2;
        QProcess plain;
        plain.setProcessEnvironment(m_environment);
        plain.start(QStringLiteral("/bin/bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("for i in $(seq %1); do %2 devices -l >/dev/null 2>&1; "
                                    "sleep 2; done; times")
                         .arg(listings)
                         .arg(quoted(IsolatedAdbServer::adbPath()))});
        waitFor(m_waitSeconds * 1000);
        const std::optional<CpuTime> after = cpuTime(shell.processId());
        shell.kill();
        shell.waitForFinished();
        if (!plain.waitForFinished(120000) || !before || !after)
            return ratio;

        // `times`: the shell's own user and system time, then its children's.
        static const QRegularExpression timesLine(
            QStringLiteral("^(\\d+)m([\\d.]+)s (\\d+)m([\\d.]+)s$"),
            QRegularExpression::MultilineOption);
        QRegularExpressionMatchIterator lines =
            timesLine.globalMatch(QString::fromLatin1(plain.readAllStandardOutput()));
        double plainSeconds = -1;
        while (lines.hasNext()) {
            const QRegularExpressionMatch match = lines.next();
            plainSeconds = match.captured(1).toDouble() * 60 + match.captured(2).toDouble() +
                           match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
        }
        if (plainSeconds <= 0)
            return ratio;
        const double ownSeconds = after->own - before->own;
        const double adbSeconds = after->children - before->children;
        const double assistantSeconds = ownSeconds + adbSeconds;
        ratio.detail = QStringLiteral("CPU %1 s (window and event loop %2 s, adb runs %3 s) / "
                                      "%4 s over %5 s")
                           .arg(assistantSeconds, 0, 'f', 2)
                           .arg(ownSeconds, 0, 'f', 2)
                           .arg(adbSeconds, 0, 'f', 2)
                           .arg(plainSeconds, 0, 'f', 2)
                           .arg(m_waitSeconds);
        ratio.value = assistantSeconds / plainSeconds;
        ratio.measured = true;
        return ratio;
    }

private:
    QString m_shell;
    QString m_minimalWindow;
    int m_runs;
    int m_waitSeconds;
    IsolatedAdbServer m_server;
    QProcessEnvironment m_environment;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures the assistant's performance ratios against baselines."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Starts and inspections of each kind."),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption waitOption(QStringLiteral("wait-seconds"),
                                        QStringLiteral("Length of the waiting measurement."),
                                        QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"),
        QStringLiteral("Comma-separated subset: start-up (with memory), inspection, waiting."),
        QStringLiteral("names"));
    const QCommandLineOption shellOption(
        QStringLiteral("shell"), QStringLiteral("AssistantShell to measure."),
        QStringLiteral("path"), QStringLiteral(ZORVAN_SHELL_PROGRAM));
    const QCommandLineOption minimalOption(
        QStringLiteral("minimal"), QStringLiteral("Baseline window program."),
        QStringLiteral("path"), QStringLiteral(ZORVAN_MINIMAL_WINDOW));
    parser.addOptions({runsOption, waitOption, onlyOption, shellOption, minimalOption});
    parser.process(application);
    const QStringList only = parser.value(onlyOption).split(u',', Qt::SkipEmptyParts);
    const auto wanted = [&only](const char* name) {
        return only.isEmpty() || only.contains(QLatin1String(name));
    };

    Benchmarks benchmarks(parser.value(shellOption), parser.value(minimalOption),
                          parser.value(runsOption).toInt(), parser.value(waitOption).toInt());
    if (!benchmarks.prepare())
        return 1;
    say(QStringLiteral("platform %1").arg(qEnvironmentVariable("QT_QPA_PLATFORM", "default")));

    QList<Ratio> ratios;
    if (wanted("start-up"))
        ratios << benchmarks.startUpAndMemory();
    if (wanted("inspection"))
        ratios << benchmarks.inspection();
    if (wanted("waiting"))
        ratios << benchmarks.waiting();

    bool allMeasured = !ratios.isEmpty();
    for (const Ratio& ratio : ratios) {
        if (!ratio.measured) {
            say(QStringLiteral("%1  not measured").arg(ratio.name, -10));
            allMeasured = false;
            continue;
        }
        say(QStringLiteral("%1  %2×  (target ≤ %3×%4)  %5")
                .arg(ratio.name, -10)
                .arg(ratio.value, 0, 'f', 2)
                .arg(ratio.target, 0, 'f', 2)
                .arg(ratio.value <= ratio.target ? QString() : QStringLiteral(", missed"))
                .arg(ratio.detail));
    }
    return allMeasured ? 0 : 1;
}
