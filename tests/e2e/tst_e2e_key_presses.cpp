// The window's activation keys end to end, with keys from an X server: the test runs itself on
// a virtual X display of its own (Xvfb, with the server's key auto-repeat on) and shows the
// window's root component over the production controller, the bundle's adb and the phone
// simulator. xdotool presses, holds and releases keys as a keyboard would, so the X server
// repeats a held key just as it does a real one, and Qt's X11 backend delivers those repeats
// as it does on a desktop, flagged or not. Every road first checks that the held key was
// repeated: a run where it was not proves nothing and fails.

#include "AppEntry.h"
#include "BundledAssistant.h"
#include "Shortcuts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Set in the child that runs the tests on the display its parent started.
constexpr char onOwnDisplay[] = "ZORVAN_KEYS_ON_OWN_DISPLAY";
// Why the tests cannot run here (a tool is missing); they skip and say so.
constexpr char cannotRun[] = "ZORVAN_KEYS_CANNOT_RUN";

// A desktop's repeat: the first repeat 300 ms after the press, then one every 30 ms.
const QStringList xvfbArguments{
    QStringLiteral("-displayfd"), QStringLiteral("1"),           QStringLiteral("-screen"),
    QStringLiteral("0"),          QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
    QStringLiteral("tcp"),        QStringLiteral("r"),           QStringLiteral("-ardelay"),
    QStringLiteral("300"),        QStringLiteral("-arinterval"), QStringLiteral("30")};

QString missingTool() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (tools/bootstrap.sh installs it)")
                .arg(QLatin1String(tool));
    }
    return {};
}

// The parent: starts Xvfb, runs this program again on its display with the same arguments,
// and ends Xvfb when the tests have run.
int runOnOwnDisplay(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(onOwnDisplay), QStringLiteral("1"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess xvfb;
    if (const QString missing = missingTool(); !missing.isEmpty()) {
        environment.insert(QString::fromLatin1(cannotRun), missing);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // Xvfb picks a free display and writes its number to standard output.
        xvfb.start(QStringLiteral("Xvfb"), xvfbArguments);
        QString display;
        if (xvfb.waitForStarted() && xvfb.waitForReadyRead(30000))
            display = QString::fromLatin1(xvfb.readLine()).trimmed();
        if (display.isEmpty()) {
            fprintf(stderr, "Xvfb did not start: %s\n", qPrintable(xvfb.errorString()));
            return 1;
        }
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    QProcess tests;
    tests.setProcessChannelMode(QProcess::ForwardedChannels);
    tests.setProcessEnvironment(environment);
    tests.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    tests.waitForFinished(-1);
    const int result = tests.exitStatus() == QProcess::NormalExit ? tests.exitCode() : 1;
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return result;
}

// Runs xdotool while the window goes on working: keys it sends over a while (a burst) reach
// the window as they come, not all at once after it has finished.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted())
        return false;
    QSignalSpy finished(&process, &QProcess::finished);
    return finished.wait(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Stands in for the root state of the application, whose way out ends the program: here it
// counts the requests, so that a test can tell that the window would have stayed open.
class QuitCounter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controller CONSTANT)

public:
    explicit QuitCounter(AssistantController* controller) : m_controller(controller) {}
    QObject* controller() const { return m_controller; }
    int quits() const { return m_quits; }
    Q_INVOKABLE void quitApplication() { ++m_quits; }

private:
    AssistantController* m_controller;
    int m_quits = 0;
};

// The key events the window receives, before anything of the page sees them.
class KeyRecorder : public QObject {
public:
    struct Press {
        int key;
        bool autoRepeat;
        AssistantStage stage;
    };

    KeyRecorder(QWindow* window, const AssistantController& controller) : m_controller(controller) {
        window->installEventFilter(this);
    }
    QList<Press> presses(int key) const {
        QList<Press> found;
        for (const Press& press : m_presses) {
            if (press.key == key)
                found << press;
        }
        return found;
    }
    int releases(int key) const { return m_releases.count(key); }
    QString describe(int key) const {
        int flagged = 0;
        QStringList stages;
        for (const Press& press : presses(key)) {
            flagged += press.autoRepeat;
            if (stages.isEmpty() || !stages.last().startsWith(stageName(press.stage)))
                stages << stageName(press.stage);
            else
                stages.last() += QLatin1Char('.');
        }
        return QStringLiteral("%1 presses (%2 flagged as repeats), %3 releases; stages at the "
                              "presses (a dot for each further one): %4")
            .arg(presses(key).size())
            .arg(flagged)
            .arg(releases(key))
            .arg(stages.join(QLatin1Char(' ')));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            m_presses.append({key->key(), key->isAutoRepeat(), m_controller.stage()});
        } else if (event->type() == QEvent::KeyRelease) {
            m_releases.append(static_cast<QKeyEvent*>(event)->key());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const AssistantController& m_controller;
    QList<Press> m_presses;
    QList<int> m_releases;
};

// The window as the application shows it, over the production controller: the root component
// and its page, on this display.
class AssistantWindow {
public:
    AssistantWindow() : m_controller(bundledController()), m_root(m_controller.get()) {
        prepareAssistantFonts();
        m_view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_view.setResizeMode(QQuickView::SizeRootObjectToView);
        m_view.setInitialProperties(
            {{QStringLiteral("appState"), QVariant::fromValue<QObject*>(&m_root)}});
        m_view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Assistant/app/AssistantApp.qml")));
        m_view.resize(960, 660);
        // Installed after the page's own, so it sees every key first.
        m_keys = std::make_unique<KeyRecorder>(&m_view, *m_controller);
    }
    ~AssistantWindow() {
        // What the window got of the activation keys, when a road failed.
        if (QTest::currentTestFailed()) {
            qInfo().noquote() << "Return:" << m_keys->describe(Qt::Key_Return);
            qInfo().noquote() << "Space:" << m_keys->describe(Qt::Key_Space);
        }
        m_controller->dispose();
    }

    // Shows the window, gives it the keyboard as a window manager would, and starts.
    bool show() {
        m_view.show();
        if (!QTest::qWaitForWindowExposed(&m_view))
            return false;
        if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                      QString::number(m_view.winId())}) ||
            !QTest::qWaitForWindowActive(&m_view))
            return false;
        m_controller->start();
        return true;
    }

    AssistantController& controller() { return *m_controller; }
    const KeyRecorder& keys() const { return *m_keys; }
    int quits() const { return m_root.quits(); }
    bool isOpen() const { return m_view.isVisible() && m_view.status() == QQuickView::Ready; }

    // Waits until the window has had the key's last release: every press, the repeats' too,
    // has its release. Qt's X11 backend reads a press that follows an unseen release as a
    // repeat, even in the next window.
    void waitForRelease(int key) const {
        QTRY_COMPARE(m_keys->releases(key), int(m_keys->presses(key).size()));
    }

    // The label of the control that has the keyboard focus ("" for none).
    QString focusedControl() const {
        const QQuickItem* focused = m_view.activeFocusItem();
        if (!focused || focused->objectName() != QLatin1String("pressableButton"))
            return {};
        const QQuickItem* control = focused->parentItem();
        const QString label = control->property("label").toString();
        return label.isEmpty() ? control->property("accessibilityLabel").toString() : label;
    }

    // Tab goes round the window's controls until `label` has the focus.
    bool tabTo(const QString& label) {
        for (int press = 0; press < 40; ++press) {
            if (focusedControl() == label)
                return true;
            const QQuickItem* before = m_view.activeFocusItem();
            if (!xdotool({QStringLiteral("key"), QStringLiteral("Tab")}) ||
                !QTest::qWaitFor([&] { return m_view.activeFocusItem() != before; }, 5000))
                break;
        }
        qWarning().noquote() << "Tab did not reach" << label << "; the focus is on"
                             << focusedControl();
        return false;
    }

private:
    std::unique_ptr<AssistantController> m_controller;
    QuitCounter m_root;
    QQuickView m_view;
    std::unique_ptr<KeyRecorder> m_keys;
};

// A card has been on screen long enough for the keys to act on it.
void waitOut(const QElapsedTimer& shown, std::chrono::milliseconds settle) {
    const qint64 left = (settle + 300ms).count() - shown.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
}

int qtKey(const QString& xName) {
    return xName == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return;
}

} // namespace

class TestEndToEndKeyPresses : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsSet(cannotRun))
            QSKIP(qPrintable(qEnvironmentVariable(cannotRun)));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    // "确认撤销", reached with Tab, with Return held for 2 s and on until the ready card that
    // follows the revoke has long passed its settle time: one revoke, no repair after it, and
    // the window stays open.
    void heldReturnRevokesOnce() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("already-fixed")), qPrintable(phone.error()));
        AssistantWindow window;
        QVERIFY(window.show());
        WAIT_FOR_STAGE(window.controller(), AssistantStage::alreadyFixed);
        QElapsedTimer shown;
        shown.start();

        QVERIFY(window.tabTo(QStringLiteral("高级选项")));
        waitOut(shown, resultSettleTime);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        QVERIFY(window.tabTo(QStringLiteral("撤销修复能力")));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        // The confirmation holds the focus; Tab reaches its buttons.
        QVERIFY(window.tabTo(QStringLiteral("确认撤销")));
        QVERIFY(phone.clearCommands());

        QElapsedTimer held;
        held.start();
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("Return")}));
        WAIT_FOR_STAGE(window.controller(), AssistantStage::ready);
        QElapsedTimer readyShown;
        readyShown.start();
        // Held through the revoke and well past the ready card's settle time.
        QTest::qWait(int(std::max<qint64>(2000 - held.elapsed(), 1000)));
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("Return")}));
        window.waitForRelease(Qt::Key_Return);

        checkRepeated(window, Qt::Key_Return);
        QCOMPARE(permissionChanges(phone), QStringList{revokeCommand(0)});
        QCOMPARE(window.controller().stage(), AssistantStage::ready);
        QCOMPARE(window.quits(), 0);
        QVERIFY(window.isOpen());
    }

    // "开始修复" with Return or Space held for 3 s: one repair, and the success card that
    // follows stays: its "完成并退出" is not pressed by the held key.
    void heldKeyRepairsOnce_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("Return") << "Return";
        QTest::newRow("Space") << "space";
    }
    void heldKeyRepairsOnce() {
        QFETCH(QString, key);
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        AssistantWindow window;
        QVERIFY(window.show());
        WAIT_FOR_STAGE(window.controller(), AssistantStage::ready);
        QElapsedTimer shown;
        shown.start();
        QTRY_COMPARE(window.focusedControl(), QStringLiteral("开始修复"));
        waitOut(shown, returnKeySettleTime);

        QElapsedTimer held;
        held.start();
        QVERIFY(xdotool({QStringLiteral("keydown"), key}));
        WAIT_FOR_STAGE(window.controller(), AssistantStage::success);
        // Held for 3 s, and past the time after which the success card takes keys.
        QTest::qWait(
            int(std::max<qint64>(3000 - held.elapsed(), (resultSettleTime + 500ms).count())));
        QVERIFY(xdotool({QStringLiteral("keyup"), key}));
        window.waitForRelease(qtKey(key));

        checkRepeated(window, qtKey(key));
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(0)});
        QCOMPARE(window.controller().stage(), AssistantStage::success);
        QCOMPARE(window.quits(), 0);
        QVERIFY(window.isOpen());
    }

    // Five Returns 0.3 s apart on "开始修复": the first repairs, the success card comes during
    // the burst, and the later Returns fall within its first 1.5 s: one repair, window open.
    void quickReturnsRepairOnce() {
        IsolatedAdbServer adb;
        START_ADB_SERVER(adb);
        SimulatedPhone phone(adb);
        QVERIFY2(phone.start(QStringLiteral("xiaomi-hyperos-ready")), qPrintable(phone.error()));
        AssistantWindow window;
        QVERIFY(window.show());
        WAIT_FOR_STAGE(window.controller(), AssistantStage::ready);
        QElapsedTimer shown;
        shown.start();
        QTRY_COMPARE(window.focusedControl(), QStringLiteral("开始修复"));
        waitOut(shown, returnKeySettleTime);

        QVERIFY(
            xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("300"),
                     QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return"),
                     QStringLiteral("Return"), QStringLiteral("Return")}));
        QTRY_COMPARE(window.keys().releases(Qt::Key_Return), 5);
        WAIT_FOR_STAGE(window.controller(), AssistantStage::success);

        qInfo().noquote() << "the window got" << window.keys().describe(Qt::Key_Return);
        const QList<KeyRecorder::Press> presses = window.keys().presses(Qt::Key_Return);
        const auto onSuccess = std::count_if(presses.begin(), presses.end(), [](const auto& press) {
            return press.stage == AssistantStage::success;
        });
        QVERIFY2(onSuccess > 0, "no Return reached the success card: the burst ended first");
        QCOMPARE(permissionChanges(phone), QStringList{grantCommand(0)});
        QCOMPARE(window.quits(), 0);
        QVERIFY(window.isOpen());
    }

private:
    // The X server repeated the held key: at least the press and one repeat reached the window.
    static void checkRepeated(const AssistantWindow& window, int key) {
        qInfo().noquote() << "the window got" << window.keys().describe(key);
        QVERIFY2(window.keys().presses(key).size() >= 2,
                 qPrintable(QStringLiteral("the X server did not repeat the held key: ") +
                            window.keys().describe(key)));
    }
};

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet(onOwnDisplay))
        return runOnOwnDisplay(argc, argv);
    QGuiApplication application(argc, argv);
    TestEndToEndKeyPresses test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_key_presses.moc"
