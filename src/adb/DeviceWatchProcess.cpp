#include "DeviceWatchProcess.h"

#include "AdbProcessRunner.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// Enough of adb's complaint to name it in the log ("unknown host service").
constexpr qsizetype errorOutputKept = 512;

} // namespace

DeviceWatchProcess::DeviceWatchProcess(QString executable, std::chrono::milliseconds startTimeout,
                                       QObject* parent)
    : QObject(parent), m_executable(std::move(executable)), m_startTimeout(startTimeout) {
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        if (!m_alive)
            finish(QStringLiteral("连接组件未在 %1 秒内报告手机列表")
                       .arg(double(m_startTimeout.count()) / 1000.0));
    });
}

DeviceWatchProcess::~DeviceWatchProcess() {
    stop();
}

qint64 DeviceWatchProcess::processId() const {
    return m_process ? m_process->processId() : 0;
}

void DeviceWatchProcess::start() {
    if (m_process)
        return;
    m_process = new QProcess;
    m_process->setProgram(m_executable);
    m_process->setArguments({QStringLiteral("track-devices"), QStringLiteral("-l")});
    if (m_executable.startsWith(QLatin1Char('/')))
        m_process->setWorkingDirectory(QFileInfo(m_executable).absolutePath());
    m_process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // The child must not outlive an assistant that crashes or is killed: the kernel sends it
    // SIGTERM when its parent dies. A parent that died before the call is caught by the check.
    m_process->setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::raise(SIGTERM);
    });
#endif
    // macOS has no parent-death signal: there an orphaned child ends when it next writes to its
    // closed pipe (SIGPIPE), that is at the next change of adb's list.

    connect(m_process, &QProcess::readyReadStandardOutput, this, &DeviceWatchProcess::readFrames);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray more = m_process->readAllStandardError();
        m_errorOutput.append(more.left(qMax<qsizetype>(0, errorOutputKept - m_errorOutput.size())));
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(QStringLiteral("无法启动：") + m_process->errorString());
    });
    connect(
        m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            readFrames();
            if (!m_process)
                return;
            m_errorOutput.append(m_process->readAllStandardError());
            QString reason = status == QProcess::NormalExit
                                 ? QStringLiteral("连接组件退出，状态 %1").arg(exitCode)
                                 : QStringLiteral("连接组件被信号 %1 结束").arg(exitCode);
            const QString said = QString::fromUtf8(m_errorOutput.left(errorOutputKept)).trimmed();
            if (!said.isEmpty())
                reason += QStringLiteral("：") + said;
            finish(reason);
        });
    m_startTimer.start(m_startTimeout);
    m_process->start();
}

void DeviceWatchProcess::readFrames() {
    if (!m_process)
        return;
    const DeviceWatchParser::Result result = m_parser.feed(m_process->readAllStandardOutput());
    for (const QList<PhoneDevice>& devices : result.frames) {
        m_alive = true;
        m_startTimer.stop();
        emit frame(devices);
        // A listener may have stopped the watch.
        if (!m_process)
            return;
    }
    if (result.error)
        finish(QStringLiteral("无法读取连接组件的手机列表：") + *result.error);
}

void DeviceWatchProcess::finish(const QString& reason) {
    if (!m_process)
        return;
    stop();
    emit ended(reason);
}

void DeviceWatchProcess::stop() {
    m_startTimer.stop();
    QProcess* const process = m_process;
    if (!process)
        return;
    m_process = nullptr;
    m_alive = false;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Destroying a running QProcess would block until the child is gone: the object lives on
    // until the child has ended and then deletes itself.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->terminate();
    QTimer::singleShot(AdbProcessRunner::terminateGrace, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}
