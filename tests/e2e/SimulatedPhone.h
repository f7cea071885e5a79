#pragma once

// End-to-end fixture: an adb server of the test's own and phone simulators connected to it,
// reached through the real adb. Both classes clean up in their destructors, also when a test
// fails half-way: declare the server first, then its phones.
//
//     IsolatedAdbServer adb;
//     QVERIFY2(adb.start(), qPrintable(adb.error()));
//     SimulatedPhone phone(adb);
//     QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
//     const AdbRun run = phone.shell(QStringLiteral("am get-current-user"));

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// One finished adb invocation.
struct AdbRun {
    bool finished = false; // false: it did not end within its time-out and was killed
    int exitCode = -1;
    QString out;
    QString err;
    QString describe() const; // for failure messages
};

// An adb server on a free port with a temporary HOME, so that tests neither meet the user's
// adb server and keys nor each other. Stopped with `adb kill-server` when destroyed.
class IsolatedAdbServer {
public:
    IsolatedAdbServer();
    ~IsolatedAdbServer();
    IsolatedAdbServer(const IsolatedAdbServer&) = delete;
    IsolatedAdbServer& operator=(const IsolatedAdbServer&) = delete;

    // The adb under test: $ZORVAN_E2E_ADB, else the one the build bundles, else /usr/bin/adb.
    static QString adbPath();

    // Runs `adb start-server` in the isolated environment.
    bool start();
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }
    // What `adb start-server` printed (the daemon's start lines).
    QString startOutput() const { return m_startOutput; }
    // ANDROID_ADB_SERVER_PORT and HOME of this server, on top of the test's environment.
    QProcessEnvironment environment() const { return m_environment; }

    AdbRun run(const QStringList& args, int timeoutMs = 30000) const;
    // The state `adb devices` shows for the serial ("device", "unauthorized", "offline"…),
    // or the empty text when it is not listed.
    QString stateOf(const QString& serial) const;
    // Polls `adb devices` until the serial shows `state`; false after the time-out.
    bool waitForState(const QString& serial, const QString& state, int timeoutMs = 30000) const;

    // Makes adb children of this test process (the assistant's own adb runs) use this server.
    // The previous values come back when the server is destroyed.
    void exportToProcessEnvironment();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    quint16 m_port = 0;
    bool m_started = false;
    QProcessEnvironment m_environment;
    QString m_error;
    QString m_startOutput;
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_savedEnvironment;
};

// One running phone simulator, connected to an isolated adb server. Stopped when destroyed.
class SimulatedPhone {
public:
    struct ControlReply {
        bool ok = false;
        QStringList lines; // data lines of an OK reply
        QString error;     // the reason of an ERR reply, or what went wrong on the way
    };

    explicit SimulatedPhone(IsolatedAdbServer& server);
    ~SimulatedPhone();
    SimulatedPhone(const SimulatedPhone&) = delete;
    SimulatedPhone& operator=(const SimulatedPhone&) = delete;

    // A scenario name from tools/phone-simulator/scenarios (without .json), or a path.
    static QString scenarioPath(const QString& scenario);
    static QString simulatorPath();

    // Starts the simulator with the scenario (overrides applied on top), runs
    // `adb connect 127.0.0.1:PORT` and waits until adb lists the phone in `expectedState`.
    bool start(const QString& scenario, const QJsonObject& overrides = {},
               const QString& expectedState = QStringLiteral("device"));
    void stop();

    QString serial() const { return m_serial; }
    quint16 adbPort() const { return m_adbPort; }
    quint16 controlPort() const { return m_controlPort; }
    QString error() const { return m_error; }
    // What `adb connect` printed.
    QString connectOutput() const { return m_connectOutput; }
    // The simulator's log (its standard error) so far.
    QString log() const;

    // `adb -s SERIAL shell` with the command's words as arguments.
    AdbRun shell(const QString& command, int timeoutMs = 30000) const;
    QString state() const { return m_server.stateOf(m_serial); }
    bool waitForState(const QString& state, int timeoutMs = 30000) const {
        return m_server.waitForState(m_serial, state, timeoutMs);
    }

    // The control channel (see `help` there).
    ControlReply control(const QString& request) const;
    QStringList commands() const;
    bool clearCommands() const;
    bool set(const QJsonObject& patch) const;
    bool setCurrentUser(int user) const;
    bool setGranted(int user, bool granted) const;
    bool setInstalled(int user, bool installed) const;
    bool setAuthorized(bool authorized) const;
    // Cuts the adb connection; adb reconnects by itself.
    bool drop() const;
    // Unplugged, the phone refuses connections and adb lists it offline; plug brings it back.
    bool unplug() const;
    bool plug() const;

private:
    IsolatedAdbServer& m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    quint16 m_adbPort = 0;
    quint16 m_controlPort = 0;
    QString m_serial;
    QString m_error;
    QString m_connectOutput;
};
