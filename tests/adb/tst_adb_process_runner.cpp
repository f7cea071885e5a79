#include "AdbProcessRunner.h"
#include "AdbTestSupport.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A shell script in its own folder, run directly through the runner.
class Script {
public:
    explicit Script(const QByteArray& body) {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n" + body + "\n");
            file.close();
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner);
        }
    }
    QString path() const { return m_dir.path() + QStringLiteral("/adb"); }
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString directory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

TaskOutcome<AdbCommandResult> runScript(const Script& script, std::chrono::milliseconds timeout,
                                        QStringList arguments = {},
                                        std::optional<QString> workingDirectory = std::nullopt) {
    return awaitOutcome(AdbProcessRunner::run(script.path(), std::move(arguments), timeout,
                                              std::move(workingDirectory)));
}

qint64 readPid(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

bool processExists(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Writes a line into the FIFO at `path` once a reader has opened it; false if none did in time.
bool releaseThroughFifo(const QString& path) {
    const QDeadlineTimer limit(10s);
    while (!limit.hasExpired()) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            const bool written = ::write(fd, "go\n", 3) == 3;
            ::close(fd);
            return written;
        }
        QThread::msleep(5);
    }
    return false;
}

// Blocks until a child of this process has ended, without reaping it: Qt reaps it when its
// event loop sees the end, which is then seen in one pass with whatever fell due meanwhile.
bool holdUntilAChildHasEnded() {
    int options = WEXITED | WNOHANG | WNOWAIT;
#ifdef __WALL
    options |= __WALL; // Linux: also a child that does not signal its end with SIGCHLD
#endif
    const QDeadlineTimer limit(10s);
    while (!limit.hasExpired()) {
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, options) == 0 && info.si_pid != 0)
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Runs `hold` right after the first queued call the event loop delivers while it lives. The
// runner learns through such a call that its process has started, and goes on at once to wait
// for the exit: the hold then runs with that wait and its time-out armed.
class HoldAfterFirstQueuedCall : public QObject {
public:
    explicit HoldAfterFirstQueuedCall(std::function<void()> hold) : m_hold(std::move(hold)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HoldAfterFirstQueuedCall() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall && m_hold) {
            QMetaObject::invokeMethod(this, std::exchange(m_hold, {}), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_hold;
};

// Numbers the passes of the event loop (a pass begins where the dispatcher wakes or would wait)
// and notes the first pass, once started, that delivered each of: the end of a child process
// (QProcess's notifier of it) and the firing of a single-shot timer of at most `timeOutUpTo`
// (a wait's time-out).
class PassRecorder : public QObject {
public:
    explicit PassRecorder(std::chrono::milliseconds timeOutUpTo) : m_timeOutUpTo(timeOutUpTo) {
        const auto* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { ++m_pass; });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ++m_pass; });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PassRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    void start() { m_recording = true; }
    std::optional<int> exitPass() const { return m_exitPass; }
    std::optional<int> timeOutPass() const { return m_timeOutPass; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_recording)
            return false;
        if (event->type() == QEvent::SockAct && !m_exitPass &&
            qobject_cast<QSocketNotifier*>(watched) && qobject_cast<QProcess*>(watched->parent()))
            m_exitPass = m_pass;
        if (event->type() == QEvent::Timer && !m_timeOutPass) {
            const auto* timer = qobject_cast<QTimer*>(watched);
            if (timer && timer->isSingleShot() && timer->intervalAsDuration() <= m_timeOutUpTo)
                m_timeOutPass = m_pass;
        }
        return false;
    }

private:
    const std::chrono::milliseconds m_timeOutUpTo;
    bool m_recording = false;
    int m_pass = 0;
    std::optional<int> m_exitPass;
    std::optional<int> m_timeOutPass;
};

} // namespace

class TestAdbProcessRunner : public QObject {
    Q_OBJECT

private slots:
    void finishedRun_data();
    void finishedRun();
    void argumentsReachTheProcessUnchanged();
    void environmentAndWorkingDirectory();
    void outputIsReadWhileTheProcessRuns();
    void timeOut_data();
    void timeOut();
    void grandchildHoldingAPipe();
    void outputPassesTheLimitAfterExit();
    void startFailure_data();
    void startFailure();
    void abandonedRunStillEndsItsProcess();
    void exitAndTimeOutInOnePass();
};

void TestAdbProcessRunner::finishedRun_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");

    QTest::newRow("silent exit 3") << QByteArray("exit 3") << 3 << QString() << QString();
    QTest::newRow("both streams") << QByteArray("echo out; echo err >&2; exit 0") << 0
                                  << QStringLiteral("out\n") << QStringLiteral("err\n");
    QTest::newRow("stderr only, exit 1") << QByteArray("printf '  error: closed  \\n' >&2; exit 1")
                                         << 1 << QString() << QStringLiteral("  error: closed  \n");
    QTest::newRow("utf-8 and an invalid byte")
        << QByteArray("printf '\\346\\211\\213\\346\\234\\272\\377'") << 0
        << (QStringLiteral("手机") + QChar(QChar::ReplacementCharacter)) << QString();
    QTest::newRow("ended by SIGTERM") << QByteArray("echo before; kill -TERM $$") << -15
                                      << QStringLiteral("before\n") << QString();
    QTest::newRow("ended by SIGSEGV")
        << QByteArray("kill -SEGV $$") << -11 << QString() << QString();
}

void TestAdbProcessRunner::finishedRun() {
    QFETCH(QByteArray, body);
    const Script script(body);
    const auto outcome = runScript(script, 20s);
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.value, qPrintable(outcome.otherError.value_or(QString())));
    QTEST(outcome.value->exitCode, "exitCode");
    QTEST(outcome.value->standardOutput, "standardOutput");
    QTEST(outcome.value->standardError, "standardError");
    QVERIFY(!outcome.value->timedOut);
}

void TestAdbProcessRunner::argumentsReachTheProcessUnchanged() {
    const Script script("printf '[%s]\\n' \"$@\"");
    const QStringList arguments{QStringLiteral("a b"), QStringLiteral("$(touch x)"),
                                QStringLiteral("*"), QString(), QStringLiteral("用户;ls")};
    const auto outcome = runScript(script, 20s, arguments);
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->standardOutput,
             QStringLiteral("[a b]\n[$(touch x)]\n[*]\n[]\n[用户;ls]\n"));
    QVERIFY(!QFileInfo::exists(script.file(QStringLiteral("x"))));
}

void TestAdbProcessRunner::environmentAndWorkingDirectory() {
    const Script script("pwd; printf '%s' \"$ZORVAN_RUNNER_TEST_MARK\"");
    qputenv("ZORVAN_RUNNER_TEST_MARK", "inherited");
    QTemporaryDir elsewhere;
    const auto outcome = runScript(script, 20s, {}, elsewhere.path());
    qunsetenv("ZORVAN_RUNNER_TEST_MARK");
    QVERIFY(outcome.value);
    const QStringList lines = outcome.value->standardOutput.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QFileInfo(lines.at(0)).canonicalFilePath(),
             QFileInfo(elsewhere.path()).canonicalFilePath());
    QCOMPARE(lines.at(1), QStringLiteral("inherited"));
}

void TestAdbProcessRunner::outputIsReadWhileTheProcessRuns() {
    // Far more than a pipe buffer: a runner that read only after exit would never see it end.
    const Script script("head -c 3000000 /dev/zero | tr '\\000' 'a'; echo done >&2");
    const auto outcome = runScript(script, 30s);
    QVERIFY(outcome.value);
    QVERIFY(!outcome.value->timedOut);
    QCOMPARE(outcome.value->exitCode, 0);
    QCOMPARE(outcome.value->standardOutput.size(), 3000000);
    QCOMPARE(outcome.value->standardError, QStringLiteral("done\n"));
}

void TestAdbProcessRunner::timeOut_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("ends on SIGTERM") << QByteArray("echo started; exec sleep 30") << -15;
    QTest::newRow("ignores SIGTERM, killed")
        << QByteArray("echo started; trap '' TERM; exec sleep 30") << -1;
    QTest::newRow("exits 0 on SIGTERM")
        << QByteArray("trap 'exit 0' TERM; echo started; while :; do sleep 0.05; done") << 0;
}

void TestAdbProcessRunner::timeOut() {
    QFETCH(QByteArray, body);
    const Script script(body);
    const auto outcome = runScript(script, 300ms);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
    QVERIFY(outcome.value->timedOut);
    QTEST(outcome.value->exitCode, "exitCode");
    QCOMPARE(outcome.value->standardOutput, QStringLiteral("started\n"));
}

void TestAdbProcessRunner::grandchildHoldingAPipe() {
    // The background sleep keeps stdout open after the script has exited; stderr ends with it.
    const Script script("sleep 20 2>/dev/null & echo $! > grandchild.pid\n"
                        "echo partial; echo err >&2; exit 0");
    QElapsedTimer clock;
    clock.start();
    const auto outcome = runScript(script, 20s, {}, script.directory());
    const qint64 pid = readPid(script.file(QStringLiteral("grandchild.pid")));
    if (processExists(pid))
        ::kill(pid_t(pid), SIGKILL);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->exitCode, 0);
    QVERIFY(!outcome.value->timedOut);
    QCOMPARE(outcome.value->standardOutput, QString());
    QCOMPARE(outcome.value->standardError, QStringLiteral("err\n"));
    // It waited for the stream rather than cutting it off at the child's exit.
    QVERIFY(clock.elapsed() >= AdbProcessRunner::collectWindow.count() - 100);
}

void TestAdbProcessRunner::outputPassesTheLimitAfterExit() {
    // The grandchild writes only once the script is gone (reaped), so the limit is passed
    // while the runner collects the streams, not while it waits for the exit.
    const Script script("p=$$\n"
                        "(while kill -0 $p 2>/dev/null; do sleep 0.01; done\n"
                        " head -c " +
                        QByteArray::number(AdbProcessRunner::outputLimit + 1) +
                        " /dev/zero) &\n"
                        "exit 0");
    const auto outcome = runScript(script, 20s);
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->exitCode, 0);
    QVERIFY(outcome.value->outputLimitExceeded);
    QCOMPARE(outcome.value->standardOutput, QString());
}

void TestAdbProcessRunner::startFailure_data() {
    QTest::addColumn<bool>("present");

    QTest::newRow("missing") << false;
    QTest::newRow("not executable") << true;
}

void TestAdbProcessRunner::startFailure() {
    QFETCH(bool, present);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/adb");
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho never\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const auto outcome =
        awaitOutcome(AdbProcessRunner::run(path, {QStringLiteral("version")}, 5s, std::nullopt));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.value);
    QVERIFY(outcome.otherError);
    QVERIFY(!outcome.otherError->isEmpty());
}

void TestAdbProcessRunner::abandonedRunStillEndsItsProcess() {
    const Script script("echo $$ > child.pid; trap '' TERM; exec sleep 30");
    { auto task = AdbProcessRunner::run(script.path(), {}, 200ms, script.directory()); }
    const QString pidFile = script.file(QStringLiteral("child.pid"));
    QTRY_VERIFY_WITH_TIMEOUT(readPid(pidFile) > 0, 10000);
    const qint64 pid = readPid(pidFile);
    // Time-out, SIGTERM ignored, SIGKILL after the grace: the process is gone and reaped.
    QTRY_VERIFY_WITH_TIMEOUT(!processExists(pid), 20000);
}

// The process ends and the wait for its exit times out while the event loop is held: both are
// seen in one pass, the exit's wake-up queued behind the time-out. The grandchild keeps stdout
// open, so the run is still waiting (for the stream) when the queued wake-up is delivered.
void TestAdbProcessRunner::exitAndTimeOutInOnePass() {
    const Script script("read go < go\nsleep 2 &\nexit 0");
    QVERIFY(::mkfifo(QFile::encodeName(script.file(QStringLiteral("go"))).constData(), 0600) == 0);
    constexpr auto timeout = 1000ms;
    bool released = false;
    bool ended = false;
    PassRecorder passes(timeout);
    HoldAfterFirstQueuedCall hold([&] {
        released = releaseThroughFifo(script.file(QStringLiteral("go")));
        ended = released && holdUntilAChildHasEnded();
        // The wait began before this call, so its time-out is due after this much.
        QThread::msleep((timeout + 100ms).count());
        passes.start();
    });
    const auto outcome = runScript(script, timeout, {}, script.directory());
    QVERIFY(released);
    QVERIFY(ended);
    // The race took place: the exit and the wait's time-out came in one pass.
    QVERIFY(passes.exitPass());
    QVERIFY(passes.timeOutPass());
    QCOMPARE(*passes.exitPass(), *passes.timeOutPass());
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->exitCode, 0);
}

QTEST_GUILESS_MAIN(TestAdbProcessRunner)
#include "tst_adb_process_runner.moc"
