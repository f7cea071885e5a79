#include "SimulatedPhone.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr int pollIntervalMs = 100;
constexpr int simulatorStartMs = 10000;
constexpr int controlTimeoutMs = 10000;

// Variables that would point adb at another server, device or key set than the test's own.
const char* const foreignAdbVariables[] = {"ANDROID_SERIAL",   "ADB_VENDOR_KEYS",
                                           "ANDROID_SDK_HOME", "ANDROID_USER_HOME",
                                           "ADB_TRACE",        "ANDROID_ADB_SERVER_ADDRESS"};

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString tail(const QString& text, int chars = 2000) {
    return text.size() <= chars ? text : QStringLiteral("…") + text.right(chars);
}

} // namespace

QString AdbRun::describe() const {
    return QStringLiteral("finished=%1 exit=%2\nstdout: %3\nstderr: %4")
        .arg(finished ? QStringLiteral("yes") : QStringLiteral("no (killed)"))
        .arg(exitCode)
        .arg(tail(out), tail(err));
}

// --- IsolatedAdbServer ---

IsolatedAdbServer::IsolatedAdbServer() = default;

IsolatedAdbServer::~IsolatedAdbServer() {
    if (m_started)
        run({QStringLiteral("-P"), QString::number(m_port), QStringLiteral("kill-server")}, 10000);
    for (const auto& [name, value] : std::as_const(m_savedEnvironment)) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

QString IsolatedAdbServer::adbPath() {
    const QString chosen = qEnvironmentVariable("ZORVAN_E2E_ADB");
    if (!chosen.isEmpty())
        return chosen;
#ifdef ZORVAN_E2E_DEFAULT_ADB
    if (QFileInfo(QStringLiteral(ZORVAN_E2E_DEFAULT_ADB)).isExecutable())
        return QStringLiteral(ZORVAN_E2E_DEFAULT_ADB);
#endif
    return QStringLiteral("/usr/bin/adb");
}

bool IsolatedAdbServer::start() {
    if (!QFileInfo(adbPath()).isExecutable()) {
        m_error = QStringLiteral("no adb at ") + adbPath();
        return false;
    }
    m_home = std::make_unique<QTemporaryDir>();
    m_port = freePort();
    if (!m_home->isValid() || m_port == 0) {
        m_error = QStringLiteral("cannot make a temporary HOME or find a free port");
        return false;
    }
    m_environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : foreignAdbVariables)
        m_environment.remove(QString::fromLatin1(name));
    // A test on a USB bus that umockdev describes keeps its adb server off that bus: adb
    // itself would try to open the described devices.
    for (const char* name : {"LD_PRELOAD", "UMOCKDEV_DIR"})
        m_environment.remove(QString::fromLatin1(name));
    m_environment.insert(QStringLiteral("ANDROID_ADB_SERVER_PORT"), QString::number(m_port));
    m_environment.insert(QStringLiteral("HOME"), m_home->path());

    m_started = true; // from here on the destructor stops whatever did start
    const AdbRun started = run({QStringLiteral("start-server")});
    m_startOutput = (started.out + started.err).trimmed();
    if (!started.finished || started.exitCode != 0) {
        m_error = QStringLiteral("adb start-server failed: ") + started.describe();
        return false;
    }
    return true;
}

AdbRun IsolatedAdbServer::run(const QStringList& args, int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(adbPath(), args);
    AdbRun result;
    if (!process.waitForStarted(timeoutMs)) {
        result.err = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    result.exitCode =
        process.exitStatus() == QProcess::NormalExit && result.finished ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString IsolatedAdbServer::stateOf(const QString& serial) const {
    static const QRegularExpression lineBreak(QStringLiteral("\\r?\\n"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const AdbRun listed = run({QStringLiteral("devices")}, 10000);
    for (const QString& line : listed.out.split(lineBreak)) {
        const QStringList fields = line.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
        if (fields.size() >= 2 && fields[0] == serial)
            return fields[1];
    }
    return {};
}

bool IsolatedAdbServer::waitForState(const QString& serial, const QString& state,
                                     int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (stateOf(serial) == state)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pollIntervalMs);
    }
}

void IsolatedAdbServer::exportToProcessEnvironment() {
    QStringList names{QStringLiteral("ANDROID_ADB_SERVER_PORT"), QStringLiteral("HOME")};
    for (const char* name : foreignAdbVariables)
        names << QString::fromLatin1(name);
    for (const QString& name : names) {
        const QByteArray key = name.toLatin1();
        const bool present = qEnvironmentVariableIsSet(key.constData());
        m_savedEnvironment.append(
            {key, present ? std::optional(qgetenv(key.constData())) : std::nullopt});
        if (m_environment.contains(name))
            qputenv(key.constData(), m_environment.value(name).toLocal8Bit());
        else
            qunsetenv(key.constData());
    }
}

// --- SimulatedPhone ---

SimulatedPhone::SimulatedPhone(IsolatedAdbServer& server) : m_server(server) {}

SimulatedPhone::~SimulatedPhone() {
    stop();
}

QString SimulatedPhone::scenarioPath(const QString& scenario) {
    if (scenario.contains(QLatin1Char('/')) || scenario.endsWith(QLatin1String(".json")))
        return scenario;
    return QStringLiteral(ZORVAN_SIMULATOR_SCENARIOS "/") + scenario + QStringLiteral(".json");
}

QString SimulatedPhone::simulatorPath() {
    return QStringLiteral(ZORVAN_PHONE_SIMULATOR);
}

bool SimulatedPhone::start(const QString& scenario, const QJsonObject& overrides,
                           const QString& expectedState) {
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    QStringList args{QStringLiteral("--scenario"),       scenarioPath(scenario),
                     QStringLiteral("--port"),           QStringLiteral("0"),
                     QStringLiteral("--control-port"),   QStringLiteral("0"),
                     QStringLiteral("--exit-with-stdin")};
    if (!overrides.isEmpty())
        args << QStringLiteral("--set")
             << QString::fromUtf8(QJsonDocument(overrides).toJson(QJsonDocument::Compact));
    // A file, not a pipe: a long test must not stall the simulator on a full pipe.
    m_process.setStandardErrorFile(m_dir->filePath(QStringLiteral("simulator.log")));
    m_process.start(simulatorPath(), args);
    if (!m_process.waitForStarted(simulatorStartMs)) {
        m_error = QStringLiteral("phone-simulator did not start: ") + m_process.errorString();
        return false;
    }

    const QDeadlineTimer deadline(simulatorStartMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
    m_adbPort = static_cast<quint16>(ports.value(QStringLiteral("adbPort")).toInt());
    m_controlPort = static_cast<quint16>(ports.value(QStringLiteral("controlPort")).toInt());
    m_serial = ports.value(QStringLiteral("serial")).toString();
    if (m_adbPort == 0 || m_controlPort == 0 || m_serial.isEmpty()) {
        m_error = QStringLiteral("phone-simulator printed no ports; its log:\n") + log();
        return false;
    }

    const AdbRun connected = m_server.run({QStringLiteral("connect"), m_serial});
    m_connectOutput = (connected.out + connected.err).trimmed();
    // adb connect exits with 0 even when it failed: the device list decides.
    if (!waitForState(expectedState)) {
        m_error =
            QStringLiteral("adb does not list %1 as %2 (state now \"%3\"); adb connect said: %4\n"
                           "simulator log:\n%5")
                .arg(m_serial, expectedState, state(), m_connectOutput, tail(log()));
        return false;
    }
    return true;
}

void SimulatedPhone::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (!m_serial.isEmpty())
        m_server.run({QStringLiteral("disconnect"), m_serial}, 10000);
    m_process.closeWriteChannel(); // --exit-with-stdin
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString SimulatedPhone::log() const {
    if (!m_dir)
        return {};
    QFile file(m_dir->filePath(QStringLiteral("simulator.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

AdbRun SimulatedPhone::shell(const QString& command, int timeoutMs) const {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QStringList args{QStringLiteral("-s"), m_serial, QStringLiteral("shell")};
    args << command.split(whiteSpace, Qt::SkipEmptyParts);
    return m_server.run(args, timeoutMs);
}

SimulatedPhone::ControlReply SimulatedPhone::control(const QString& request) const {
    ControlReply reply;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_controlPort);
    if (!socket.waitForConnected(controlTimeoutMs)) {
        reply.error = QStringLiteral("control port: ") + socket.errorString();
        return reply;
    }
    socket.write((request + QLatin1Char('\n')).toUtf8());
    QStringList lines;
    qsizetype expected = -1; // lines the reply still announces
    const QDeadlineTimer deadline(controlTimeoutMs);
    while (expected != 0) {
        while (expected != 0 && socket.canReadLine()) {
            QString line = QString::fromUtf8(socket.readLine());
            line.chop(1);
            if (expected > 0) {
                lines << line;
                --expected;
            } else if (line.startsWith(QLatin1String("OK "))) {
                expected = line.mid(3).toLongLong();
                reply.ok = true;
            } else {
                reply.error = line.startsWith(QLatin1String("ERR ")) ? line.mid(4) : line;
                return reply;
            }
        }
        if (expected == 0)
            break;
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(
                                         std::max<qint64>(1, deadline.remainingTime())))) {
            reply.ok = false;
            reply.error = QStringLiteral("no complete reply to: ") + request;
            return reply;
        }
    }
    reply.lines = lines;
    return reply;
}

QStringList SimulatedPhone::commands() const {
    return control(QStringLiteral("commands")).lines;
}

bool SimulatedPhone::clearCommands() const {
    return control(QStringLiteral("clear-commands")).ok;
}

bool SimulatedPhone::set(const QJsonObject& patch) const {
    return control(QStringLiteral("set ") +
                   QString::fromUtf8(QJsonDocument(patch).toJson(QJsonDocument::Compact)))
        .ok;
}

bool SimulatedPhone::setCurrentUser(int user) const {
    return control(QStringLiteral("user %1").arg(user)).ok;
}

bool SimulatedPhone::setGranted(int user, bool granted) const {
    return control(QStringLiteral("granted %1 %2").arg(user).arg(granted ? "true" : "false")).ok;
}

bool SimulatedPhone::setInstalled(int user, bool installed) const {
    return control(QStringLiteral("installed %1 %2").arg(user).arg(installed ? "true" : "false"))
        .ok;
}

bool SimulatedPhone::setAuthorized(bool authorized) const {
    return control(QStringLiteral("authorized %1").arg(authorized ? "true" : "false")).ok;
}

bool SimulatedPhone::drop() const {
    return control(QStringLiteral("drop")).ok;
}

bool SimulatedPhone::unplug() const {
    return control(QStringLiteral("unplug")).ok;
}

bool SimulatedPhone::plug() const {
    return control(QStringLiteral("plug")).ok;
}
