// The assistant heard through a real screen reader: Orca listening through AT-SPI to the
// bundle's window on a virtual X display, with the phone simulator behind the real adb. Orca
// runs with speech and braille off and logs each utterance ("SPEECH OUTPUT: '…'"); the test
// reads that log. Run it on a private session bus (ctest does: dbus-run-session), so that the
// accessibility bus, Orca and the window are the test's own. Every road also fails when the
// assistant prints a warning of Qt's accessibility bridge: an event a screen reader cannot use.

#include "SimulatedPhone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#ifndef ZORVAN_BUNDLE_MACOS_DIR
#error "ZORVAN_BUNDLE_MACOS_DIR must name the bundle's Contents/MacOS folder"
#endif

namespace {

using namespace std::chrono_literals;

const QString atSpiBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString windowTitle = QStringLiteral("Zorvan Auto 助手");

// Every step runs the real adb and Orca's event queue: generous, and only a ceiling.
constexpr int heardTimeoutMs = 60000;
// How long Orca's log stays still once it has said all of one focus.
constexpr qint64 tabQuietMs = 600;
// The page ignores Return until a stage has been on screen this long (twice the page's 400 ms).
constexpr auto returnSettle = 800ms;

// Orca started through Python so that its debug file is line-buffered (Orca opens it with the
// default block buffer) and so that an Orca of the user's own desktop, which a private bus
// never meets, does not stop it from starting (Orca refuses to run beside another instance).
const QByteArray orcaWrapper = R"(import builtins, runpy, sys
debug_file = sys.argv[1]
plain_open = builtins.open
def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return plain_open(file, mode, 1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered_open
orca = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
orca["main"].__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[2:]
sys.exit(orca["main"]())
)";

QString missingTool() {
    for (const char* tool : {"orca", "Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (tools/bootstrap.sh installs it)")
                .arg(QLatin1String(tool));
    }
    if (!QFile::exists(atSpiBusLauncher))
        return atSpiBusLauncher + QStringLiteral(" is missing (Debian package at-spi2-core)");
    // Never the desktop's own bus, where the user's screen reader would hear the test.
    if (!qEnvironmentVariableIsSet("ZORVAN_PRIVATE_SESSION_BUS"))
        return QStringLiteral("needs a private session bus: run it through ctest, which starts "
                              "it under dbus-run-session (Debian package dbus)");
    return {};
}

// A process that is stopped with SIGTERM when the test ends, also when it fails half-way.
class Background {
public:
    ~Background() { stop(); }
    QProcess& process() { return m_process; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

} // namespace

class TestEndToEndScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString missing = missingTool(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("orca")));
        startDisplay();
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), m_display);
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        startAccessibilityBus();
        startOrca();
    }

    // A blind user's way through a repair: the window waits for the phone to allow
    // debugging, the phone allows it and the ready card is heard with the phone's name; Tab
    // reaches the start button; a refused grant is heard as the failure; ⌘R finds the phone
    // again and Return repairs it.
    void repairIsHeard() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("unauthorized"), {}, QStringLiteral("unauthorized")),
                 qPrintable(phone.error()));

        Background assistant;
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("请在手机上允许 USB 调试")));

        // The phone allows debugging while the window waits.
        QVERIFY(phone.setAuthorized(true));
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复")));
        QVERIFY2(lastHeardContaining(QStringLiteral("手机已连接，可以开始修复"))
                     .contains(QStringLiteral("Xiaomi Redmi K70")),
                 qPrintable(heard().join(QLatin1Char('\n'))));
        QElapsedTimer readyShown;
        readyShown.start();

        // Tab goes round the window's controls until it reaches the start button.
        QVERIFY(tabTo(QStringLiteral("开始修复")));

        // A refused grant.
        QVERIFY(
            phone.set(QJsonObject{{QStringLiteral("grant"), QStringLiteral("securityException")}}));
        waitOut(readyShown, returnSettle);
        key(QStringLiteral("Return"));
        QVERIFY(waitToHear(QStringLiteral("手机拒绝了这次设置")));

        // ⌘R (Ctrl+R here) finds the phone again; Return repairs it.
        QVERIFY(phone.set(QJsonObject{{QStringLiteral("grant"), QStringLiteral("changes")}}));
        const qsizetype before = heard().size();
        key(QStringLiteral("ctrl+r"));
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复"), before));
        readyShown.restart();
        waitOut(readyShown, returnSettle);
        key(QStringLiteral("Return"));
        QVERIFY(waitToHear(QStringLiteral("Zorvan已开启自动恢复能力")));
        qInfo().noquote() << "Orca said:\n" + heard().join(QLatin1Char('\n'));
    }

    // At launch the keyboard focus is on the card's primary action, and Orca says it before
    // any key is pressed.
    void launchSpeaksTheFocusedAction() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));

        Background assistant;
        const qsizetype before = heard().size();
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复"), before));
        QVERIFY(waitToHear(QStringLiteral("开始修复 push button"), before));
    }

    // Tab to "诊断日志" in the ready card's window and Return: the dialog is heard with the
    // text that explains it, once, and Return opened it rather than starting the repair.
    void diagnosticsDialogIsHeard() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));

        Background assistant;
        const qsizetype launched = heard().size();
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复"), launched));
        QElapsedTimer readyShown;
        readyShown.start();
        QVERIFY(tabTo(QStringLiteral("诊断日志")));
        waitOut(readyShown, returnSettle);

        const qsizetype before = heard().size();
        key(QStringLiteral("Return"));
        const QString explanation =
            QStringLiteral("反馈问题时，复制下面的内容发给我们。已隐藏设备序列号和电脑用户名。");
        QVERIFY(waitToHear(explanation, before));
        QVERIFY2(said(QStringLiteral("诊断日志"), before),
                 qPrintable(heard().mid(before).join(QLatin1Char('\n'))));
        // Heard once: no second reading through the dialog's description.
        settleOrca();
        QCOMPARE(heard().mid(before).join(QLatin1Char('\n')).count(explanation), 1);
        const QStringList commands = phone.commands();
        QVERIFY2(!commands.join(QLatin1Char('\n')).contains(QStringLiteral("pm grant")),
                 qPrintable(commands.join(QLatin1Char('\n'))));
    }

    // The revoke confirmation speaks its warning when it opens: Tab to "高级选项" on the card of
    // a repaired phone, open it, Tab to "撤销修复能力" and press it.
    void revokeConfirmationIsHeard() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("already-fixed")), qPrintable(phone.error()));

        Background assistant;
        const qsizetype launched = heard().size();
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("Zorvan已具备自动恢复能力"), launched));
        QVERIFY(tabTo(QStringLiteral("高级选项")));
        // The section says what it did.
        const qsizetype opened = heard().size();
        key(QStringLiteral("space"));
        QVERIFY(waitToHear(QStringLiteral("高级选项，已展开"), opened));
        QVERIFY(tabTo(QStringLiteral("撤销修复能力")));

        const qsizetype before = heard().size();
        key(QStringLiteral("space"));
        const QString warning =
            QStringLiteral("撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。");
        QVERIFY(waitToHear(warning, before));
        QVERIFY(said(QStringLiteral("撤销修复能力？"), before));
        settleOrca();
        QCOMPARE(heard().mid(before).join(QLatin1Char('\n')).count(warning), 1);
        // Escape leaves it without a result: nothing was revoked. The focus is back on the
        // button that opened it, and that is said though no key moved it inside.
        const qsizetype escaped = heard().size();
        key(QStringLiteral("Escape"));
        QVERIFY(waitToHear(QStringLiteral("已回到“撤销修复能力”"), escaped));
        settleOrca();
        QVERIFY2(!phone.commands().join(QLatin1Char('\n')).contains(QStringLiteral("pm revoke")),
                 qPrintable(phone.commands().join(QLatin1Char('\n'))));
    }

    // The OPPO failure card read step by step with Tab: the refused grant is heard, then from
    // the retry button each Tab says the next step of the advice, number first.
    void failureAdviceIsReadStepByStep() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("oppo-coloros16-grant-refused")),
                 qPrintable(phone.error()));

        Background assistant;
        const qsizetype launched = heard().size();
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复"), launched));
        QElapsedTimer readyShown;
        readyShown.start();
        QVERIFY(tabTo(QStringLiteral("开始修复")));
        waitOut(readyShown, returnSettle);
        const qsizetype before = heard().size();
        key(QStringLiteral("Return"));
        QVERIFY(waitToHear(QStringLiteral("ColorOS 16 隐藏了授权所需的开关"), before));
        settleOrca();

        // The focus is on the retry button: Tab reads the advice's heading, then each step.
        const QStringList advice{
            QStringLiteral("按以下顺序检查"),
            QStringLiteral("第 1 步：在手机设置中把系统语言切换为 English"),
            QStringLiteral("第 2 步：进入开发者选项（Developer options），打开“Disable system "
                           "optimization”"),
            QStringLiteral("第 3 步：拔掉数据线重新连接，然后回到助手重新修复"),
            QStringLiteral("第 4 步：修复完成后，可以把系统语言改回中文"),
        };
        for (const QString& line : advice) {
            const QString said = saidAfterKey(QStringLiteral("Tab"));
            QVERIFY2(said.contains(line),
                     qPrintable(QStringLiteral("Tab said \"%1\", not \"%2\"").arg(said, line)));
        }
        QVERIFY(saidAfterKey(QStringLiteral("Tab")).contains(QStringLiteral("打开连接教程")));
    }

    // Choosing a brand is heard as a choice: in the tutorial Tab comes to the chosen brand, a
    // radio button heard as selected, and the down arrow chooses the next one, heard as
    // selected with the steps that changed.
    void brandChoiceIsHeard() {
        IsolatedAdbServer adb;
        QVERIFY2(adb.start(), qPrintable(adb.error()));
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));

        Background assistant;
        const qsizetype launched = heard().size();
        launch(assistant, adb);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(waitToHear(QStringLiteral("手机已连接，可以开始修复"), launched));
        QVERIFY(tabTo(QStringLiteral("连接教程")));
        qsizetype before = heard().size();
        key(QStringLiteral("space"));
        QVERIFY(waitToHear(QStringLiteral("选择手机品牌，按照步骤打开 USB 调试"), before));
        // Orca reads the dialog as the focus first comes into it: the brand must be heard as
        // the radio button that Tab reaches, the only one of the group that it stops at.
        const qsizetype tabbed = heard().size();
        QVERIFY(tabTo(QStringLiteral("radio button")));
        QVERIFY2(said(QStringLiteral("radio button"), tabbed) &&
                     isHeardSelected(QStringLiteral("小米 / 红米"), tabbed),
                 qPrintable(heard().mid(tabbed).join(QLatin1Char('\n'))));

        before = heard().size();
        key(QStringLiteral("Down"));
        QVERIFY(waitToHear(QStringLiteral("OPPO / 一加"), before));
        settleOrca();
        QVERIFY2(isHeardSelected(QStringLiteral("OPPO / 一加"), before),
                 qPrintable(heard().mid(before).join(QLatin1Char('\n'))));
        QVERIFY2(said(QStringLiteral("打开“设置 → 关于本机”"), before),
                 qPrintable(heard().mid(before).join(QLatin1Char('\n'))));
    }

    // Orca's whole log stays for a look when something was not heard. Whatever the road, the
    // assistant printed no warning of Qt's accessibility bridge (such as a value change from an
    // item without a value).
    void cleanup() {
        const QStringList warnings = accessibilityWarnings();
        m_assistantErrors.clear();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        if (QTest::currentTestFailed()) {
            m_dir.setAutoRemove(false);
            qInfo().noquote() << "Orca's log:" << m_debugFile;
        }
    }

    void cleanupTestCase() {
        m_orca.stop();
        m_bus.stop();
        m_xvfb.stop();
    }

private:
    // Starts the bundle's assistant with accessibility on against `adb`'s server and gives its
    // window the focus (there is no window manager); Orca then follows it and names the frame.
    void launch(Background& assistant, const IsolatedAdbServer& adb) {
        QProcessEnvironment environment = m_environment;
        for (const QString& key : adb.environment().keys())
            environment.insert(key, adb.environment().value(key));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        QProcess& process = assistant.process();
        process.setProcessEnvironment(environment);
        // Read here and passed on, so that its warnings can be checked.
        QObject::connect(&process, &QProcess::readyReadStandardError, &process, [this, &process] {
            const QByteArray text = process.readAllStandardError();
            m_assistantErrors += QString::fromUtf8(text);
            fputs(text.constData(), stderr);
        });
        const qsizetype before = heard().size();
        process.start(QStringLiteral(ZORVAN_BUNDLE_MACOS_DIR "/AssistantShell"), QStringList{});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));

        const QString window =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--pid"),
                     QString::number(process.processId())})
                .section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(!window.isEmpty(), "the assistant's window did not appear");
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QVERIFY(waitToHear(windowTitle + QStringLiteral(" frame"), before));
    }

    // The lines of Qt's accessibility categories that the assistant printed.
    QStringList accessibilityWarnings() const {
        QStringList lines;
        for (const QString& line : m_assistantErrors.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("qt.accessibility")))
                lines << line;
        }
        return lines;
    }

    // Tab goes round the window's controls until Orca says `name`.
    bool tabTo(const QString& name) {
        // What Orca still has to say of an earlier focus (the one the window gives a new card)
        // must not pass for what the first Tab reached.
        settleOrca();
        for (int press = 0; press < 30; ++press) {
            const qsizetype before = heard().size();
            key(QStringLiteral("Tab"));
            QElapsedTimer timer;
            timer.start();
            while (heard().size() == before && timer.elapsed() < heardTimeoutMs)
                QTest::qWait(50);
            if (heard().size() == before)
                break;
            // A focus is said in more than one utterance (the name, then the key hint): the
            // next Tab waits for all of them, or it would be taken for the Tab after it.
            settleOrca(tabQuietMs);
            if (heard().mid(before).join(QLatin1Char(' ')).contains(name))
                return true;
        }
        qWarning().noquote() << "Tab did not reach" << name << "; Orca said:\n"
                             << heard().join(QLatin1Char('\n'));
        return false;
    }

    // Presses `name` and returns all that Orca said for it, once it has finished.
    QString saidAfterKey(const QString& name) {
        settleOrca(tabQuietMs);
        const qsizetype before = heard().size();
        key(name);
        QElapsedTimer timer;
        timer.start();
        while (heard().size() == before && timer.elapsed() < heardTimeoutMs)
            QTest::qWait(50);
        settleOrca(tabQuietMs);
        return heard().mid(before).join(QLatin1Char(' '));
    }

    // Whether Orca, after its first `from` utterances, said `name` as a chosen radio button
    // ("OPPO / 一加." then "selected radio button"; "not selected" for the others).
    bool isHeardSelected(const QString& name, qsizetype from) const {
        const QString words = heard().mid(std::max<qsizetype>(from, 0)).join(QLatin1Char(' '));
        for (qsizetype at = words.indexOf(name); at >= 0; at = words.indexOf(name, at + 1)) {
            const QString after = words.mid(at + name.size(), 30);
            if (after.contains(QStringLiteral("radio button")))
                return after.contains(QStringLiteral("selected")) &&
                       !after.contains(QStringLiteral("not selected"));
        }
        return false;
    }

    // Whether one of Orca's utterances after its first `from` contains `words`.
    bool said(const QString& words, qsizetype from) const {
        const QStringList lines = heard().mid(from);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(words); });
    }

    // Waits until Orca's log has stopped growing for a while: what it had queued has been said.
    void settleOrca(qint64 quietMs = 1500) const {
        qsizetype size = debugLog().size();
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer total;
        total.start();
        while (quiet.elapsed() < quietMs && total.elapsed() < heardTimeoutMs) {
            QTest::qWait(100);
            const qsizetype now = debugLog().size();
            if (now != size) {
                size = now;
                quiet.restart();
            }
        }
    }

    void startDisplay() {
        // Xvfb picks a free display and writes its number to standard output.
        m_xvfb.process().start(QStringLiteral("Xvfb"),
                               {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
        QVERIFY2(m_xvfb.process().waitForStarted(), "Xvfb did not start");
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.process().canReadLine() ||
                                     m_xvfb.process().state() == QProcess::NotRunning,
                                 30000);
        const QString number = QString::fromLatin1(m_xvfb.process().readLine()).trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb named no display");
        m_display = QLatin1Char(':') + number;
    }

    void startAccessibilityBus() {
        m_bus.process().setProcessEnvironment(m_environment);
        m_bus.process().start(atSpiBusLauncher, {QStringLiteral("--launch-immediately")});
        QVERIFY2(m_bus.process().waitForStarted(), "at-spi-bus-launcher did not start");
    }

    void startOrca() {
        m_debugFile = m_dir.filePath(QStringLiteral("orca-debug.txt"));
        const QString wrapper = m_dir.filePath(QStringLiteral("orca-line-buffered.py"));
        QFile file(wrapper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(orcaWrapper);
        file.close();
        m_orca.process().setProcessEnvironment(m_environment);
        m_orca.process().setProcessChannelMode(QProcess::ForwardedChannels);
        m_orca.process().start(QStringLiteral("/usr/bin/python3"),
                               {wrapper, m_debugFile, QStringLiteral("-d"),
                                QStringLiteral("speech"), QStringLiteral("-d"),
                                QStringLiteral("braille"),
                                QStringLiteral("--debug-file=") + m_debugFile, QStringLiteral("-u"),
                                m_dir.filePath(QStringLiteral("orca"))});
        QVERIFY2(m_orca.process().waitForStarted(), "Orca did not start");
        // Silent, it greets nobody: its log says when it listens.
        QElapsedTimer timer;
        timer.start();
        const QByteArray started = "ORCA: Startup complete";
        while (!debugLog().contains(started) && m_orca.running() &&
               timer.elapsed() < heardTimeoutMs)
            QTest::qWait(100);
        QVERIFY2(debugLog().contains(started), "Orca did not start listening");
    }

    QByteArray debugLog() const {
        QFile file(m_debugFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What Orca has said so far, one utterance a line.
    QStringList heard() const {
        // "07:01:02.345678 - SPEECH OUTPUT: 'Zorvan Auto 助手 frame.'{'established': False}"
        static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'\\{"));
        QStringList lines;
        const QString log = QString::fromUtf8(debugLog());
        for (auto it = utterance.globalMatch(log); it.hasNext();)
            lines << it.next().captured(1);
        return lines;
    }

    QString lastHeardContaining(const QString& words) const {
        const QStringList lines = heard();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->contains(words))
                return *it;
        }
        return {};
    }

    // Waits until Orca says something that contains `words`, after its first `from` utterances.
    bool waitToHear(const QString& words, qsizetype from = 0) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < heardTimeoutMs) {
            if (heard().mid(from).join(QLatin1Char('\n')).contains(words))
                return true;
            if (!m_orca.running()) {
                qWarning("Orca ended");
                break;
            }
            QTest::qWait(100);
        }
        qWarning().noquote() << "Orca did not say" << words << "but:\n"
                             << heard().mid(from).join(QLatin1Char('\n'));
        return false;
    }

    QString xdotool(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForFinished(30000))
            return {};
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // A key press on the focused window, through the X server as a keyboard's would come.
    void key(const QString& name) const { xdotool({QStringLiteral("key"), name}); }

    // Waits until `timer` has run for `span`: the page's own rule, not a guess.
    static void waitOut(const QElapsedTimer& timer, std::chrono::milliseconds span) {
        while (timer.elapsed() < span.count())
            QTest::qWait(50);
    }

    QTemporaryDir m_dir;
    QString m_display;
    QString m_debugFile;
    QProcessEnvironment m_environment;
    // What the assistant of the current road printed on its standard error.
    QString m_assistantErrors;
    Background m_xvfb;
    Background m_bus;
    Background m_orca;
};

QTEST_GUILESS_MAIN(TestEndToEndScreenReader)
#include "tst_e2e_screen_reader.moc"
