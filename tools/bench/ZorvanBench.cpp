// The assistant's performance ratios, each against a baseline measured side by side in the
// same run (absolute times do not hold on a shared machine):
//   start-up        process start to the first frame: AssistantShell / a minimal Qt Quick window
//   memory RSS      peak resident memory 2 s after the first frame, same starts
//   memory private  private memory (Private_Clean + Private_Dirty) at the same moment: what the
//                   process alone costs, without the shared pages of libraries and fonts; how
//                   many adb children live then (device tracking reads the adb server itself,
//                   so none should), on a line of its own
//   inspection      phone listed to stage ready, real adb and the phone simulator: the controller /
//                   the same adb commands run back to back by a shell script
//   reaction        the phone allows the computer at a random moment of the 2-s period, while
//                   the window waits in phoneConfirmationRequired: until the stage is ready /
//                   until `adb wait-for-device` (started beforehand) has returned and a shell
//                   script has then run the inspection's adb commands
//   waiting         CPU time over 60 s in noDevice: AssistantShell (with its adb runs, any live
//                   adb child, and its device tracking, which reads the adb server in the
//                   process itself) / 30 plain `adb devices -l` runs, four ways:
//                   the window visible offscreen with the software renderer; visible on an X server
//                   with the renderer that the shell picks there, as a Linux user gets it; visible
//                   on that X server forced to OpenGL with the threaded render loop, as on a
//                   machine with a GPU; unmapped on that X server, as a window manager does when it
//                   minimizes
// tools/bench/run-benchmarks.sh builds and runs it, with an Xvfb of its own for the X rows.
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
#include <QRandomGenerator>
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

// A numbered field of a /proc status file ("VmHWM:  1234 kB"), or nothing.
std::optional<qint64> statusField(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QRegularExpression field(QStringLiteral("^%1:\\s+(\\d+)").arg(name),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = field.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

// VmHWM of a running process, in MiB.
std::optional<double> peakResidentMiB(qint64 pid) {
    const std::optional<qint64> kB =
        statusField(QStringLiteral("/proc/%1/status").arg(pid), QStringLiteral("VmHWM"));
    return kB ? std::optional<double>(double(*kB) / 1024) : std::nullopt;
}

// The pages that only this process maps (its unique set size), in MiB. Resident memory also
// counts the pages of shared libraries and font files that every desktop program maps.
std::optional<double> privateMiB(qint64 pid) {
    const QString rollup = QStringLiteral("/proc/%1/smaps_rollup").arg(pid);
    const std::optional<qint64> clean = statusField(rollup, QStringLiteral("Private_Clean"));
    const std::optional<qint64> dirty = statusField(rollup, QStringLiteral("Private_Dirty"));
    if (!clean || !dirty)
        return std::nullopt;
    return double(*clean + *dirty) / 1024;
}

// User and system CPU time, in seconds, from a /proc stat file: of the process (or thread)
// itself and of the children it has waited for (the assistant's adb runs).
struct CpuTime {
    double own = 0;
    double children = 0;
};

std::optional<CpuTime> cpuTimeFrom(const QString& path) {
    QFile stat(path);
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

std::optional<CpuTime> cpuTime(qint64 pid) {
    return cpuTimeFrom(QStringLiteral("/proc/%1/stat").arg(pid));
}

// The live children of a process, from each thread's list of children.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile file(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(thread));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : file.readAll().split(' ')) {
            if (!id.trimmed().isEmpty())
                children << id.trimmed().toLongLong();
        }
    }
    return children;
}

// The live children that run adb.
int adbChildrenOf(qint64 pid) {
    int count = 0;
    for (const qint64 child : childrenOf(pid)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(child));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("adb"))
            ++count;
    }
    return count;
}

// CPU time of the live children, not yet counted in the parent's reaped-children time.
double liveChildrenSeconds(qint64 pid) {
    double seconds = 0;
    for (const qint64 child : childrenOf(pid)) {
        if (const std::optional<CpuTime> time = cpuTime(child))
            seconds += time->own;
    }
    return seconds;
}

// What a waiting process has spent so far: all of its threads, its GUI thread alone (the
// main thread, whose id is the process id) and how often that thread went to sleep, which is
// as often as something woke it.
struct WaitingCounters {
    CpuTime process;
    double guiThread = 0;
    qint64 guiWakeUps = 0;
    // Its live children (an adb run), whose time is not in `process.children` until reaped.
    double liveChildren = 0;
};

std::optional<WaitingCounters> waitingCounters(qint64 pid) {
    const QString thread = QStringLiteral("/proc/%1/task/%1/").arg(pid);
    const std::optional<CpuTime> process = cpuTime(pid);
    const std::optional<qint64> sleeps =
        statusField(thread + QStringLiteral("status"), QStringLiteral("voluntary_ctxt_switches"));
    // The scheduler's nanoseconds on CPU: clock ticks are too coarse for one thread.
    QFile schedstat(thread + QStringLiteral("schedstat"));
    if (!process || !sleeps || !schedstat.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const double guiSeconds = schedstat.readAll().split(' ').value(0).toDouble(&ok) / 1e9;
    if (!ok)
        return std::nullopt;
    return WaitingCounters{*process, guiSeconds, *sleeps, liveChildrenSeconds(pid)};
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

// Where a window program draws: offscreen with Qt Quick's software renderer (one thread, the
// same path on any machine); on an X server with the renderer that the program picks itself,
// as on a Linux desktop; or there forced to OpenGL and the threaded render loop.
enum class Screen { offscreen, x11, x11OpenGL };

QProcessEnvironment windowEnvironment(QProcessEnvironment environment, Screen screen,
                                      const QString& display) {
    for (const char* name :
         {"QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QSG_RENDER_LOOP", "QSG_INFO",
          "QT_LOGGING_RULES", "QT_MESSAGE_PATTERN", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    if (screen == Screen::offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    if (screen == Screen::x11OpenGL) {
        environment.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
        environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("threaded"));
    }
    return environment;
}

// Turns on the scene graph's report of every rendered frame; the message pattern stamps each
// report with the monotonic clock that QElapsedTimer also reads.
QProcessEnvironment withFrameReports(QProcessEnvironment environment) {
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{time boot} %{category}: %{message}"));
    return environment;
}

// "Frame rendered with 'software' renderloop…", "…syncAndRender: frame rendered in 5ms…".
bool isFrameReport(const QByteArray& line) {
    return line.contains("qt.scenegraph.time.renderloop: ") &&
           (line.contains("Frame rendered") || line.contains("frame rendered"));
}

// One start of a window program: when its first frame was rendered and how much memory it
// had used once started.
struct WindowStart {
    double firstFrameMs = 0;
    double peakMiB = 0;
    double privateMiB = 0;
    // The live adb children at the same moment.
    int adbChildren = 0;
};

std::optional<WindowStart> startWindow(const QString& program,
                                       const QProcessEnvironment& environment, int settleMs) {
    QProcess process;
    process.setProcessEnvironment(withFrameReports(environment));
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer reference;
    reference.start();
    const qint64 startedAt = reference.msecsSinceReference();
    process.start(program, {});
    if (!process.waitForStarted())
        return std::nullopt;

    static const QRegularExpression frameStamp(QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) "));
    QByteArray pending;
    std::optional<qint64> frameAt;
    const auto scan = [&] {
        pending += process.readAllStandardError();
        qsizetype end;
        while (!frameAt && (end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const QRegularExpressionMatch match = frameStamp.match(QString::fromUtf8(line));
            if (isFrameReport(line) && match.hasMatch())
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
        const std::optional<double> peak = peakResidentMiB(process.processId());
        const std::optional<double> unique = privateMiB(process.processId());
        const int adbChildren = adbChildrenOf(process.processId());
        if (peak && unique)
            result = WindowStart{double(*frameAt - startedAt), *peak, *unique, adbChildren};
    }
    process.kill();
    process.waitForFinished();
    return result;
}

// Runs a helper program to its end; its standard output, or nothing when it failed.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment, int timeoutMs) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// The ids of the process's mapped top-level windows on the X server of `environment`.
QStringList mappedWindowsOf(qint64 pid, const QProcessEnvironment& environment, bool wait) {
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), QString::number(pid)};
    if (wait)
        arguments.insert(1, QStringLiteral("--sync"));
    const std::optional<QByteArray> ids =
        runTool(QStringLiteral("xdotool"), arguments, environment, 15000);
    return ids ? QString::fromLatin1(*ids).split(u'\n', Qt::SkipEmptyParts) : QStringList{};
}

// Unmaps the process's windows, as a window manager does when it minimizes one: the program
// is told that its window is no longer exposed. False when there was no window to unmap.
bool unmapWindowsOf(qint64 pid, const QProcessEnvironment& environment) {
    const QStringList windows = mappedWindowsOf(pid, environment, true);
    for (const QString& window : windows) {
        if (!runTool(QStringLiteral("xdotool"),
                     {QStringLiteral("windowunmap"), QStringLiteral("--sync"), window}, environment,
                     15000))
            return false;
    }
    return !windows.isEmpty();
}

// The renderer and render loop a window program reported at start (scene graph and RHI
// information lines), for example "llvmpipe (LLVM 15.0.6, 256 bits), threaded render loop" or
// "software renderer".
QString rendererIn(const QByteArray& log) {
    const QString text = QString::fromUtf8(log);
    static const QRegularExpression renderer(QStringLiteral("RENDERER: (.*?) VERSION:"));
    static const QRegularExpression loop(QStringLiteral("(\\w+) render loop"));
    QStringList parts;
    if (text.contains(QLatin1String("Loading backend software")))
        parts << QStringLiteral("software renderer");
    if (const QRegularExpressionMatch match = renderer.match(text); match.hasMatch())
        parts << match.captured(1);
    if (const QRegularExpressionMatch match = loop.match(text); match.hasMatch())
        parts << match.captured(1) + QStringLiteral(" render loop");
    return parts.isEmpty() ? QStringLiteral("renderer not reported") : parts.join(u", ");
}

class Benchmarks {
public:
    Benchmarks(QString shell, QString minimalWindow, int runs, int waitSeconds, QString display,
               qint64 xServerPid)
        : m_shell(std::move(shell)), m_minimalWindow(std::move(minimalWindow)), m_runs(runs),
          m_waitSeconds(waitSeconds), m_display(std::move(display)), m_xServerPid(xServerPid) {}

    bool prepare() {
        if (!m_server.start()) {
            say(QStringLiteral("adb server: ") + m_server.error());
            return false;
        }
        m_environment = m_server.environment();
        return true;
    }

    // Start-up and both memory rows from the same alternating starts of both programs.
    QList<Ratio> startUpAndMemory() {
        QList<Ratio> ratios{{QStringLiteral("start-up"), {}, 0, 1.15, false},
                            {QStringLiteral("memory RSS"), {}, 0, 1.20, false},
                            {QStringLiteral("memory private"), {}, 0, 1.20, false}};
        const QProcessEnvironment environment =
            windowEnvironment(m_environment, Screen::offscreen, {});
        QList<double> shellFrames, minimalFrames, shellPeak, minimalPeak, shellOwn, minimalOwn;
        QList<double> adbChildren;
        constexpr int settleMs = 2000;
        // The first start of each fills the file cache; it is not counted.
        startWindow(m_shell, environment, 200);
        startWindow(m_minimalWindow, environment, 200);
        for (int run = 0; run < m_runs; ++run) {
            const std::optional<WindowStart> shell = startWindow(m_shell, environment, settleMs);
            const std::optional<WindowStart> minimal =
                startWindow(m_minimalWindow, environment, settleMs);
            if (!shell || !minimal) {
                say(QStringLiteral("start-up: a start showed no frame"));
                return ratios;
            }
            shellFrames << shell->firstFrameMs;
            minimalFrames << minimal->firstFrameMs;
            shellPeak << shell->peakMiB;
            minimalPeak << minimal->peakMiB;
            shellOwn << shell->privateMiB;
            minimalOwn << minimal->privateMiB;
            adbChildren << shell->adbChildren;
        }
        // Not part of the ratios (the baseline has none), but it would be part of the cost.
        say(QStringLiteral("memory: at most %1 live adb children at the reading (%2 starts; "
                           "device tracking reads the adb server in the process)")
                .arg(adbChildren.isEmpty()
                         ? 0
                         : *std::max_element(adbChildren.begin(), adbChildren.end()))
                .arg(adbChildren.size()));
        const auto fill = [this](Ratio& ratio, const QString& what, const QList<double>& shell,
                                 const QList<double>& minimal, const char* unit, int decimals) {
            ratio.detail = QStringLiteral("%1 %2 %3 / %4 %3 (medians of %5)")
                               .arg(what)
                               .arg(median(shell), 0, 'f', decimals)
                               .arg(QLatin1String(unit))
                               .arg(median(minimal), 0, 'f', decimals)
                               .arg(m_runs);
            ratio.value = median(shell) / median(minimal);
            ratio.measured = true;
        };
        fill(ratios[0], QStringLiteral("first frame"), shellFrames, minimalFrames, "ms", 0);
        fill(ratios[1], QStringLiteral("peak resident 2 s after it"), shellPeak, minimalPeak, "MiB",
             1);
        fill(ratios[2], QStringLiteral("Private_Clean + Private_Dirty then"), shellOwn, minimalOwn,
             "MiB", 1);
        return ratios;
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

    // The phone allows the computer at a random moment of the background period while the
    // window waits for it: the controller's way to `ready` against adb's own
    // `wait-for-device` followed by the inspection's commands in a shell script.
    Ratio reaction() {
        Ratio ratio{QStringLiteral("reaction"), {}, 0, 1.20, false};
        IsolatedAdbServer server;
        if (!server.start()) {
            say(QStringLiteral("reaction: ") + server.error());
            return ratio;
        }
        server.exportToProcessEnvironment();
        SimulatedPhone phone(server);
        if (!phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized"))) {
            say(QStringLiteral("reaction: ") + phone.error());
            return ratio;
        }
        AssistantController controller(
            std::make_shared<AdbTool>(AdbLocator(m_shell, QDir::currentPath()),
                                      builtInAdbDigests()),
            AssistantController::Timing{});
        QElapsedTimer clock;
        clock.start();
        qint64 readyAt = -1;
        QObject::connect(&controller, &AssistantController::changed, [&] {
            if (controller.stage() == AssistantStage::ready && readyAt < 0)
                readyAt = clock.elapsed();
        });
        const auto waiting = [&] {
            return controller.stage() == AssistantStage::phoneConfirmationRequired &&
                   !controller.busy();
        };
        controller.start();
        if (!waitUntil(waiting, 60000)) {
            say(QStringLiteral("reaction: the controller did not wait for the phone (stage %1)")
                    .arg(controller.stageNameText()));
            return ratio;
        }

        // The inspection's commands, as the phone received them at the first allowing.
        QString script;
        int commandCount = 0;
        QList<double> controllerTimes, adbTimes;
        const QString adb = quoted(IsolatedAdbServer::adbPath());
        for (int run = 0; run <= m_runs; ++run) {
            // Waiting again: the phone forgets this computer and the user re-detects.
            if (run > 0) {
                if (!phone.setAuthorized(false) ||
                    !phone.waitForState(QStringLiteral("unauthorized"))) {
                    say(QStringLiteral("reaction: the phone did not forget this computer"));
                    return ratio;
                }
                controller.refresh(true);
                if (!waitUntil(waiting, 60000)) {
                    say(QStringLiteral("reaction: the controller did not wait again"));
                    return ratio;
                }
            }
            phone.clearCommands();
            QProcess waitForDevice;
            // Started beforehand, on the phone's server (exported above), as a user would.
            waitForDevice.start(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), adb + QStringLiteral(" -s ") +
                                                           quoted(phone.serial()) +
                                                           QStringLiteral(" wait-for-device")});
            if (!waitForDevice.waitForStarted())
                return ratio;
            // A random moment of the 2-s period (the background timer runs since start).
            waitFor(300 + int(QRandomGenerator::global()->bounded(2000)));
            QProcess inspection;
            qint64 adbDoneAt = -1;
            QObject::connect(&inspection, &QProcess::finished,
                             [&] { adbDoneAt = clock.elapsed(); });
            QObject::connect(&waitForDevice, &QProcess::finished, [&] {
                if (!script.isEmpty())
                    inspection.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
                else
                    adbDoneAt = clock.elapsed();
            });
            readyAt = -1;
            const qint64 allowedAt = clock.elapsed();
            if (!phone.setAuthorized(true))
                return ratio;
            const bool done = waitUntil(
                [&] { return readyAt >= 0 && adbDoneAt >= 0 && !controller.busy(); }, 60000);
            if (!done) {
                say(QStringLiteral("reaction: a try did not end (stage %1)")
                        .arg(controller.stageNameText()));
                return ratio;
            }
            if (run == 0) {
                // The first try only learns the commands.
                const QStringList commands = phone.commands();
                commandCount = int(commands.size());
                for (const QString& command : commands) {
                    script += adb + QStringLiteral(" -s ") + quoted(phone.serial()) +
                              QStringLiteral(" shell");
                    for (const QString& word : command.split(QLatin1Char(' ')))
                        script += QLatin1Char(' ') + quoted(word);
                    script += QStringLiteral(" >/dev/null 2>&1\n");
                }
                continue;
            }
            controllerTimes << double(readyAt - allowedAt);
            adbTimes << double(adbDoneAt - allowedAt);
        }
        const double controllerTime = median(controllerTimes), adbTime = median(adbTimes);
        ratio.detail = QStringLiteral("%1 ms / %2 ms (wait-for-device and %3 adb commands; "
                                      "medians of %4)")
                           .arg(controllerTime, 0, 'f', 0)
                           .arg(adbTime, 0, 'f', 0)
                           .arg(commandCount)
                           .arg(m_runs);
        ratio.value = controllerTime / adbTime;
        ratio.measured = true;
        controller.dispose();
        return ratio;
    }

    // CPU over the waiting time in noDevice. `hidden`: the window is unmapped before the
    // measurement starts and must stay so until it ends.
    Ratio waiting(const QString& name, Screen screen, bool hidden) {
        // OpenGL without a GPU redraws the whole window for each change of the pulsing dot.
        // No process starts while nothing changes; OpenGL keeps its own target.
        Ratio ratio{name, {}, 0, !hidden && screen == Screen::x11OpenGL ? 2.00 : 0.30, false};
        if (screen != Screen::offscreen && m_display.isEmpty()) {
            say(name + QStringLiteral(": no X display (run-benchmarks.sh starts an Xvfb when "
                                      "one is installed: tools/bootstrap.sh)"));
            return ratio;
        }
        const QProcessEnvironment environment = windowEnvironment(m_environment, screen, m_display);
        QProcessEnvironment reporting = environment;
        // Printed once at start: which renderer and render loop the window really got.
        if (screen != Screen::offscreen)
            reporting.insert(QStringLiteral("QT_LOGGING_RULES"),
                             QStringLiteral("qt.scenegraph.general.debug=true;"
                                            "qt.rhi.general.debug=true"));
        QProcess shell;
        shell.setProcessEnvironment(reporting);
        shell.setStandardOutputFile(QProcess::nullDevice());
        if (!startWaiting(shell, environment, hidden, name))
            return ratio;
        const std::optional<WaitingCounters> before = waitingCounters(shell.processId());
        const std::optional<CpuTime> serverBefore =
            screen != Screen::offscreen && m_xServerPid ? cpuTime(m_xServerPid) : std::nullopt;

        QProcess plain;
        startPlainListings(plain);
        waitFor(m_waitSeconds * 1000);
        const std::optional<WaitingCounters> after = waitingCounters(shell.processId());
        const std::optional<CpuTime> serverAfter =
            serverBefore ? cpuTime(m_xServerPid) : std::nullopt;
        const bool stayedHidden =
            !hidden || mappedWindowsOf(shell.processId(), environment, false).isEmpty();
        const QString renderer = screen == Screen::offscreen
                                     ? QStringLiteral("offscreen, software renderer")
                                     : rendererIn(shell.readAllStandardError());
        shell.kill();
        shell.waitForFinished();
        const std::optional<double> plainSeconds = plainListingSeconds(plain);
        if (!before || !after || !plainSeconds) {
            say(name + QStringLiteral(": the CPU times could not be read"));
            return ratio;
        }
        if (!stayedHidden) {
            say(name + QStringLiteral(": the window was mapped again during the measurement"));
            return ratio;
        }
        // Frames are counted in a run of their own: reporting each one costs CPU.
        const std::optional<double> frames = frameRate(environment, hidden);

        const double ownSeconds = after->process.own - before->process.own;
        const double guiSeconds = after->guiThread - before->guiThread;
        const double adbSeconds = after->process.children - before->process.children;
        const double childSeconds = after->liveChildren - before->liveChildren;
        const double assistantSeconds = ownSeconds + adbSeconds + childSeconds;
        QString detail =
            QStringLiteral("CPU %1 s / %2 s over %3 s: GUI thread %4 s (woken %5 "
                           "times/s), other threads %6 s, adb runs %7 s, live adb children %8 s")
                .arg(assistantSeconds, 0, 'f', 2)
                .arg(*plainSeconds, 0, 'f', 2)
                .arg(m_waitSeconds)
                .arg(guiSeconds, 0, 'f', 2)
                .arg(double(after->guiWakeUps - before->guiWakeUps) / m_waitSeconds, 0, 'f', 1)
                .arg(std::max(0.0, ownSeconds - guiSeconds), 0, 'f', 2)
                .arg(adbSeconds, 0, 'f', 2)
                .arg(childSeconds, 0, 'f', 2);
        detail += QStringLiteral("; %1 frames/s")
                      .arg(frames ? QString::number(*frames, 'f', 1) : QStringLiteral("?"));
        detail += QStringLiteral("; ") + renderer;
        if (serverBefore && serverAfter)
            detail += QStringLiteral("; X server %1 s (not counted)")
                          .arg(serverAfter->own - serverBefore->own, 0, 'f', 2);
        ratio.detail = detail;
        ratio.value = assistantSeconds / *plainSeconds;
        ratio.measured = true;
        return ratio;
    }

private:
    // Starts the shell and lets start-up (adb checks, first listing, QML) finish; for a hidden
    // run, unmaps its window too.
    bool startWaiting(QProcess& shell, const QProcessEnvironment& environment, bool hidden,
                      const QString& name) {
        shell.start(m_shell, {});
        if (!shell.waitForStarted()) {
            say(name + QStringLiteral(": the shell did not start"));
            return false;
        }
        waitFor(6000);
        if (!hidden)
            return true;
        if (!unmapWindowsOf(shell.processId(), environment)) {
            say(name + QStringLiteral(": the window could not be unmapped (xdotool)"));
            shell.kill();
            shell.waitForFinished();
            return false;
        }
        // The unmap reaches the window as an expose event without a region.
        waitFor(1000);
        return true;
    }

    // The baseline: one plain listing every 2 seconds, as many as the assistant's background
    // detection makes in the same time, and the shell's `times` at the end.
    void startPlainListings(QProcess& plain) const {
        plain.setProcessEnvironment(m_environment);
        plain.start(QStringLiteral("/bin/bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("for i in $(seq %1); do %2 devices -l >/dev/null 2>&1; "
                                    "sleep 2; done; times")
                         .arg(m_waitSeconds / 2)
                         .arg(quoted(IsolatedAdbServer::adbPath()))});
    }

    static std::optional<double> plainListingSeconds(QProcess& plain) {
        if (!plain.waitForFinished(120000))
            return std::nullopt;
        // `times`: the shell's own user and system time, then its children's.
        static const QRegularExpression timesLine(
            QStringLiteral("^(\\d+)m([\\d.]+)s (\\d+)m([\\d.]+)s$"),
            QRegularExpression::MultilineOption);
        QRegularExpressionMatchIterator lines =
            timesLine.globalMatch(QString::fromLatin1(plain.readAllStandardOutput()));
        double seconds = -1;
        while (lines.hasNext()) {
            const QRegularExpressionMatch match = lines.next();
            seconds = match.captured(1).toDouble() * 60 + match.captured(2).toDouble() +
                      match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
        }
        return seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
    }

    // Frames rendered per second while waiting, from the scene graph's frame reports.
    std::optional<double> frameRate(const QProcessEnvironment& environment, bool hidden) {
        constexpr int countSeconds = 10;
        QProcess shell;
        shell.setProcessEnvironment(withFrameReports(environment));
        shell.setStandardOutputFile(QProcess::nullDevice());
        if (!startWaiting(shell, environment, hidden, QStringLiteral("frame count")))
            return std::nullopt;
        shell.readAllStandardError();
        waitFor(countSeconds * 1000);
        const QList<QByteArray> lines = shell.readAllStandardError().split('\n');
        shell.kill();
        shell.waitForFinished();
        return double(std::count_if(lines.cbegin(), lines.cend(), isFrameReport)) / countSeconds;
    }

    QString m_shell;
    QString m_minimalWindow;
    int m_runs;
    int m_waitSeconds;
    QString m_display;
    qint64 m_xServerPid;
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
                                        QStringLiteral("Length of each waiting measurement."),
                                        QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"),
        QStringLiteral(
            "Comma-separated subset: start-up (with both memory rows), inspection, "
            "reaction, waiting-software, waiting-default, waiting-opengl, waiting-hidden."),
        QStringLiteral("names"));
    const QCommandLineOption shellOption(
        QStringLiteral("shell"), QStringLiteral("AssistantShell to measure."),
        QStringLiteral("path"), QStringLiteral(ZORVAN_SHELL_PROGRAM));
    const QCommandLineOption minimalOption(
        QStringLiteral("minimal"), QStringLiteral("Baseline window program."),
        QStringLiteral("path"), QStringLiteral(ZORVAN_MINIMAL_WINDOW));
    const QCommandLineOption displayOption(
        QStringLiteral("x-display"),
        QStringLiteral("X server for the rows on X (an Xvfb with Mesa)."),
        QStringLiteral("display"));
    const QCommandLineOption serverOption(
        QStringLiteral("x-server-pid"),
        QStringLiteral("Process of that X server, whose CPU time is shown beside the rows."),
        QStringLiteral("pid"));
    parser.addOptions({runsOption, waitOption, onlyOption, shellOption, minimalOption,
                       displayOption, serverOption});
    parser.process(application);
    const QStringList only = parser.value(onlyOption).split(u',', Qt::SkipEmptyParts);
    const auto wanted = [&only](const char* name) {
        return only.isEmpty() || only.contains(QLatin1String(name));
    };

    Benchmarks benchmarks(parser.value(shellOption), parser.value(minimalOption),
                          parser.value(runsOption).toInt(), parser.value(waitOption).toInt(),
                          parser.value(displayOption), parser.value(serverOption).toLongLong());
    if (!benchmarks.prepare())
        return 1;

    QList<Ratio> ratios;
    if (wanted("start-up"))
        ratios << benchmarks.startUpAndMemory();
    if (wanted("inspection"))
        ratios << benchmarks.inspection();
    if (wanted("reaction"))
        ratios << benchmarks.reaction();
    if (wanted("waiting-software"))
        ratios << benchmarks.waiting(QStringLiteral("waiting, software"), Screen::offscreen, false);
    if (wanted("waiting-default"))
        ratios << benchmarks.waiting(QStringLiteral("waiting, default"), Screen::x11, false);
    if (wanted("waiting-opengl"))
        ratios << benchmarks.waiting(QStringLiteral("waiting, OpenGL"), Screen::x11OpenGL, false);
    if (wanted("waiting-hidden"))
        ratios << benchmarks.waiting(QStringLiteral("waiting, hidden"), Screen::x11OpenGL, true);

    say({});
    bool allMeasured = !ratios.isEmpty();
    for (const Ratio& ratio : ratios) {
        if (!ratio.measured) {
            say(QStringLiteral("%1  not measured").arg(ratio.name, -18));
            allMeasured = false;
            continue;
        }
        // A third decimal when two would hide a miss (1.052 against 1.05).
        const bool hiddenMiss = ratio.value > ratio.target &&
                                QString::number(ratio.value, 'f', 2).toDouble() <= ratio.target;
        say(QStringLiteral("%1  %2×  (target ≤ %3×%4)")
                .arg(ratio.name, -18)
                .arg(ratio.value, 0, 'f', hiddenMiss ? 3 : 2)
                .arg(ratio.target, 0, 'f', 2)
                .arg(ratio.value <= ratio.target ? QString() : QStringLiteral(", missed")));
        say(QStringLiteral("    ") + ratio.detail);
    }
    return allMeasured ? 0 : 1;
}
