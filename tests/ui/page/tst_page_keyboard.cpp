// The page with the keyboard alone, offscreen over a stand-in controller: the window's keys act
// on the page only while no dialog is open, and the focus never falls out of the window when
// the control that holds it goes away.

#include "PageScene.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMultiMap>
#include <optional>

using Stage = AssistantStage;
using Code = AssistantErrorCode;

Q_DECLARE_METATYPE(AssistantPageState)

namespace {

// As the platform sends a key: through the shortcut map first, then to the focused item. The
// activation keys, which the page tells apart by their time stamps, get time stamps of their
// own (the platform's would be the same for two presses within a millisecond).
void pressKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (activationKeyOf(key, modifiers)) {
        tapKey(window, key, modifiers);
        return;
    }
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, QString(), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, QString(), false, 1);
    QCoreApplication::processEvents();
}

void pressNamedKey(QWindow* window, const QString& name) {
    if (name == QLatin1String("Return"))
        pressKey(window, Qt::Key_Return);
    else if (name == QLatin1String("Enter"))
        pressKey(window, Qt::Key_Enter, Qt::KeypadModifier);
    else if (name == QLatin1String("Ctrl+R"))
        pressKey(window, Qt::Key_R, Qt::ControlModifier);
    else
        QFAIL(qPrintable(QStringLiteral("no key %1").arg(name)));
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// A shown pressable control by its label, else by its object name or accessibility label (the
// top bar's icon button is also read "打开连接教程").
QQuickItem* controlNamed(PageScene& scene, const QString& name) {
    const auto pressable = [](QQuickItem* item) { return item->property("interactive").isValid(); };
    if (QQuickItem* labelled = scene.shownItem([&](QQuickItem* item) {
            return pressable(item) && item->property("label").toString() == name;
        }))
        return labelled;
    return scene.shownItem([&](QQuickItem* item) {
        return pressable(item) && (item->objectName() == name ||
                                   item->property("accessibilityLabel").toString() == name);
    });
}

QQuickItem* focusPartOf(QQuickItem* control) {
    return control ? control->findChild<QQuickItem*>(QStringLiteral("pressableButton")) : nullptr;
}

// The control whose focusable part has the keyboard focus, or null.
QQuickItem* focusedControl(PageScene& scene) {
    QQuickItem* focused = scene.window()->activeFocusItem();
    if (!focused || focused->objectName() != QLatin1String("pressableButton"))
        return nullptr;
    return focused->parentItem();
}

QString describeFocus(PageScene& scene) {
    QQuickItem* focused = scene.window()->activeFocusItem();
    if (!focused)
        return QStringLiteral("nothing");
    if (QQuickItem* control = focusedControl(scene))
        return QStringLiteral("control %1 %2")
            .arg(control->property("label").toString(),
                 control->property("accessibilityLabel").toString());
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(focused->metaObject()->className()),
                                       focused->objectName());
}

// As a keyboard user reaches a control: Tab until it has the focus.
void focusWithKeyboard(PageScene& scene, QQuickItem* control) {
    QVERIFY(control);
    focusPartOf(control)->forceActiveFocus(Qt::TabFocusReason);
    QCOMPARE(focusedControl(scene), control);
}

QObject* dialogNamed(PageScene& scene, const QString& name) {
    return scene.page()->findChild<QObject*>(name);
}

// Opens "高级选项" of the success card with the keyboard and waits until it has opened.
void expandAdvancedOptions(PageScene& scene) {
    QQuickItem* header = controlNamed(scene, QStringLiteral("高级选项"));
    focusWithKeyboard(scene, header);
    pressKey(scene.window(), Qt::Key_Space);
    auto* content = header->parentItem()->findChild<QQuickItem*>(QStringLiteral("contentArea"));
    QVERIFY(content);
    QTRY_COMPARE(content->opacity(), 1.0);
    QTRY_VERIFY(controlNamed(scene, QStringLiteral("撤销修复能力")));
}

// Opens a dialog as the user would: the page's two from the page, the revoke confirmation
// from the success card's "撤销修复能力" (with the keyboard when `withKeyboard`).
QObject* openDialog(PageScene& scene, const QString& dialog, bool withKeyboard = false) {
    QString name;
    if (dialog == QLatin1String("revoke")) {
        expandAdvancedOptions(scene);
        QQuickItem* revoke = controlNamed(scene, QStringLiteral("撤销修复能力"));
        if (withKeyboard) {
            focusWithKeyboard(scene, revoke);
            pressKey(scene.window(), Qt::Key_Space);
        } else {
            scene.click(revoke);
        }
        name = QStringLiteral("revokeConfirmDialog");
    } else {
        const bool tutorial = dialog == QLatin1String("tutorial");
        QMetaObject::invokeMethod(scene.page(), tutorial ? "openTutorial" : "openDiagnostics");
        name = tutorial ? QStringLiteral("tutorialDialog") : QStringLiteral("diagnosticsDialog");
    }
    QObject* opened = dialogNamed(scene, name);
    if (opened && !QTest::qWaitFor([&] { return opened->property("opened").toBool(); }))
        return nullptr;
    return opened;
}

QQuickItem* popupItemOf(QObject* dialog) {
    auto* content = dialog->property("contentItem").value<QQuickItem*>();
    return content ? content->parentItem() : nullptr;
}

QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// A control inside an open dialog by its object name.
QQuickItem* dialogPart(QObject* dialog, const QString& objectName) {
    QQuickItem* popup = dialog ? popupItemOf(dialog) : nullptr;
    return popup ? findItem(popup, objectName) : nullptr;
}

// Moves the focus to a dialog's control as Tab would, and presses it with Space.
void pressInDialog(PageScene& scene, QObject* dialog, const QString& objectName) {
    QQuickItem* focusable = focusPartOf(dialogPart(dialog, objectName));
    QVERIFY2(focusable, qPrintable(objectName));
    focusable->forceActiveFocus(Qt::TabFocusReason);
    pressKey(scene.window(), Qt::Key_Space);
}

} // namespace

class PageKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // Return, Enter and Ctrl+R act on the page in these stages; with any dialog open they do
    // nothing there (the dialog keeps its own keys), and the dialog stays open.
    void pageKeysRestBehindADialog_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");

        struct Acting {
            const char* stage;
            AssistantPageState state;
            const char* key;
            QStringList calls;
            int quits;
        };
        const QStringList refresh{QStringLiteral("refresh(true)")};
        const Acting acting[] = {
            {"ready", stateOf(Stage::ready), "Return", {QStringLiteral("repair")}, 0},
            {"ready", stateOf(Stage::ready), "Enter", {QStringLiteral("repair")}, 0},
            {"ready", stateOf(Stage::ready), "Ctrl+R", refresh, 0},
            {"alreadyFixed", stateOf(Stage::alreadyFixed), "Return", {}, 1},
            {"alreadyFixed", stateOf(Stage::alreadyFixed), "Enter", {}, 1},
            {"success", stateOf(Stage::success), "Return", {}, 1},
            {"success", stateOf(Stage::success), "Ctrl+R", refresh, 0},
            {"phoneConfirmationRequired", stateOf(Stage::phoneConfirmationRequired), "Return",
             refresh, 0},
            {"phoneConfirmationRequired", stateOf(Stage::phoneConfirmationRequired), "Ctrl+R",
             refresh, 0},
            {"noDevice", stateOf(Stage::noDevice), "Ctrl+R", refresh, 0},
            {"connectionUnstable", stateOf(Stage::connectionUnstable), "Ctrl+R", refresh, 0},
            {"failure adbUnavailable",
             stateOf(Stage::failure, "none", Code::adbUnavailable),
             "Ctrl+R",
             {QStringLiteral("start")},
             0},
        };
        for (const Acting& row : acting) {
            QTest::addRow("%s, %s, no dialog", row.stage, row.key)
                << row.state << row.key << QString() << row.calls << row.quits;
            QStringList dialogs{QStringLiteral("tutorial"), QStringLiteral("diagnostics")};
            // The confirmation lives in the success card's advanced options.
            if (row.state.stage == Stage::success || row.state.stage == Stage::alreadyFixed)
                dialogs << QStringLiteral("revoke");
            for (const QString& dialog : dialogs)
                QTest::addRow("%s, %s, %s open", row.stage, row.key, qPrintable(dialog))
                    << row.state << row.key << dialog << QStringList() << 0;
        }
    }
    void pageKeysRestBehindADialog() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, key);
        QFETCH(QString, dialog);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        QObject* opened = nullptr;
        if (!dialog.isEmpty()) {
            opened = openDialog(scene, dialog);
            QVERIFY(opened);
        }

        // Behind a dialog the page's reload key is unbound, whether or not Qt Quick's own popup
        // check would hold it back (it applies only to shortcuts bound after the Templates
        // plug-in has loaded, which the page's dialogs load on first use).
        if (opened) {
            QVERIFY(!scene.page()
                         ->findChild<QObject*>(QStringLiteral("reloadShortcut"))
                         ->property("enabled")
                         .toBool());
        }
        pressNamedKey(scene.window(), key);
        QTEST(scene.controller().calls(), "calls");
        QTEST(scene.quits(), "quits");
        if (opened)
            QVERIFY(opened->property("visible").toBool());
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // Return and keypad Enter act on the control that holds the keyboard focus, as Space does,
    // and never on the page as well: its own action runs once, the stage's does not.
    void returnPressesTheFocusedControl_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");
        // What else the control does: the dialog it opens, "expanded", "copied" or "".
        QTest::addColumn<QString>("effect");

        struct Control {
            const char* label;
            QStringList calls;
            int quits;
            const char* effect;
        };
        const QStringList refresh{QStringLiteral("refresh(true)")};
        // The flow panel's links and the top bar's tutorial button, on every card.
        const QList<Control> pageControls{{"连接教程", {}, 0, "tutorialDialog"},
                                          {"诊断日志", {}, 0, "diagnosticsDialog"},
                                          {"tutorialButton", {}, 0, "tutorialDialog"}};
        const QList<Control> finished{{"完成并退出", {}, 1, ""},
                                      {"检测其他手机", refresh, 0, ""},
                                      {"高级选项", {}, 0, "expanded"},
                                      {"复制诊断日志", {}, 0, "copied"},
                                      {"撤销修复能力", {}, 0, "revokeConfirmDialog"}};
        struct Card {
            const char* name;
            AssistantPageState state;
            QList<Control> controls;
        };
        const Card cards[] = {
            {"ready",
             stateOf(Stage::ready),
             {{"开始修复", {QStringLiteral("repair")}, 0, ""}, {"检测其他手机", refresh, 0, ""}}},
            {"success", stateOf(Stage::success), finished},
            {"alreadyFixed", stateOf(Stage::alreadyFixed), finished},
            {"appMissing", stateOf(Stage::appMissing), {{"安装好了，重新检测", refresh, 0, ""}}},
            {"failure",
             stateOf(Stage::failure, "oppo", Code::timeout),
             {{"重新检测", refresh, 0, ""}, {"打开连接教程", {}, 0, "tutorialDialog"}}},
        };
        for (const Card& card : cards) {
            for (const Control& control : card.controls + pageControls) {
                for (const char* key : {"Return", "Enter"})
                    QTest::addRow("%s, %s, %s", card.name, control.label, key)
                        << card.state << QString::fromUtf8(control.label) << key << control.calls
                        << control.quits << control.effect;
            }
        }
    }
    void returnPressesTheFocusedControl() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, effect);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        // The advanced options' controls show once the section is open.
        if (control == QStringLiteral("复制诊断日志") || control == QStringLiteral("撤销修复能力"))
            expandAdvancedOptions(scene);
        QQuickItem* focused = controlNamed(scene, control);
        focusWithKeyboard(scene, focused);
        QVERIFY(focused);
        // The section around a section's title.
        QQuickItem* section = focused;
        while (section && !section->property("expanded").isValid())
            section = section->parentItem();
        QGuiApplication::clipboard()->clear();

        pressNamedKey(scene.window(), key);
        QTEST(scene.controller().calls(), "calls");
        QTEST(scene.quits(), "quits");
        if (effect == QLatin1String("expanded")) {
            QVERIFY(section && section->property("expanded").toBool());
        } else if (effect == QLatin1String("copied")) {
            QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        } else if (!effect.isEmpty()) {
            QObject* dialog = dialogNamed(scene, effect);
            QVERIFY2(dialog, qPrintable(effect));
            QTRY_VERIFY(dialog->property("opened").toBool());
        }
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // One press, one action. A card changes (the controller's states at the change, while the
    // old card had long been on screen); Return, keypad Enter or Space goes down `downAtMs`
    // after the change (before it: on the old card, with the focus on `control`, in `dialog`
    // when named), tapped or held for 3 s with its repeats flagged or sent as X11 may send them
    // (a release and a press sharing a time stamp). A press acts only on the control that had
    // the focus when it went down, never within 0.4 s of a change, and on a result card not
    // within 1.5 s; a held key's repeats act on nothing. A click is not delayed.
    void activationKeysActOncePerPress_data() {
        QTest::addColumn<AssistantPageState>("from");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<AssistantPageState>>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("downAtMs");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");

        const QList<AssistantPageState> repairFinishes{
            busy(stateOf(Stage::ready)), stateOf(Stage::fixing), busy(stateOf(Stage::success)),
            stateOf(Stage::success)};
        const QList<AssistantPageState> checkFinishes{busy(stateOf(Stage::ready)),
                                                      stateOf(Stage::ready)};
        const QList<AssistantPageState> checkFindsItFixed{stateOf(Stage::alreadyFixed)};
        const QList<AssistantPageState> revokeFinishes{
            busy(stateOf(Stage::success)), stateOf(Stage::revoking), busy(stateOf(Stage::ready)),
            stateOf(Stage::ready)};
        const QStringList none;
        const QStringList repair{QStringLiteral("repair")};
        const QStringList refresh{QStringLiteral("refresh(true)")};
        const AssistantPageState ready = stateOf(Stage::ready);
        const AssistantPageState checking = busy(stateOf(Stage::checkingPhone));

        struct Row {
            const char* name;
            AssistantPageState from;
            const char* dialog;
            const char* control;
            QList<AssistantPageState> change;
            const char* key;
            int downAtMs;
            const char* pattern;
            QStringList calls;
            int quits;
        };
        const Row rows[] = {
            // Pressed on the success card that a repair brought: "完成并退出" has the focus.
            {"success, Return 50 ms after", ready, "", "", repairFinishes, "Return", 50, "tapped",
             none, 0},
            {"success, Space 50 ms after", ready, "", "", repairFinishes, "Space", 50, "tapped",
             none, 0},
            {"success, Return 400 ms after", ready, "", "", repairFinishes, "Return", 400, "tapped",
             none, 0},
            {"success, Space 1499 ms after", ready, "", "", repairFinishes, "Space", 1499, "tapped",
             none, 0},
            {"success, Return 1500 ms after", ready, "", "", repairFinishes, "Return", 1500,
             "tapped", none, 1},
            {"success, Space 1500 ms after", ready, "", "", repairFinishes, "Space", 1500, "tapped",
             none, 1},
            {"success, Enter 1500 ms after", ready, "", "", repairFinishes, "Enter", 1500, "tapped",
             none, 1},
            {"success, click 50 ms after", ready, "", "", repairFinishes, "click", 50, "tapped",
             none, 1},
            // Pressed on the ready card that a check brought: "开始修复" has the focus.
            {"ready, Space 50 ms after", checking, "", "", checkFinishes, "Space", 50, "tapped",
             none, 0},
            {"ready, Return 50 ms after", checking, "", "", checkFinishes, "Return", 50, "tapped",
             none, 0},
            {"ready, Space 399 ms after", checking, "", "", checkFinishes, "Space", 399, "tapped",
             none, 0},
            {"ready, Space 400 ms after", checking, "", "", checkFinishes, "Space", 400, "tapped",
             repair, 0},
            {"ready, Return 400 ms after", checking, "", "", checkFinishes, "Return", 400, "tapped",
             repair, 0},
            {"ready, Enter 400 ms after", checking, "", "", checkFinishes, "Enter", 400, "tapped",
             repair, 0},
            // The phone was fixed before.
            {"alreadyFixed, Return 400 ms after", checking, "", "", checkFindsItFixed, "Return",
             400, "tapped", none, 0},
            {"alreadyFixed, Space 1499 ms after", checking, "", "", checkFindsItFixed, "Space",
             1499, "tapped", none, 0},
            {"alreadyFixed, Return 1500 ms after", checking, "", "", checkFindsItFixed, "Return",
             1500, "tapped", none, 1},
            {"alreadyFixed, Space 1500 ms after", checking, "", "", checkFindsItFixed, "Space",
             1500, "tapped", none, 1},
            // Held on "开始修复" through the repair and past the success card's 1.5 s.
            {"开始修复, Return held, flagged", ready, "", "开始修复", repairFinishes, "Return",
             -200, "held, flagged", repair, 0},
            {"开始修复, Return held, unflagged", ready, "", "开始修复", repairFinishes, "Return",
             -200, "held, unflagged", repair, 0},
            {"开始修复, Space held, unflagged", ready, "", "开始修复", repairFinishes, "Space",
             -200, "held, unflagged", repair, 0},
            {"开始修复, Enter held, unflagged", ready, "", "开始修复", repairFinishes, "Enter",
             -200, "held, unflagged", repair, 0},
            {"开始修复, Space held, flagged", ready, "", "开始修复", repairFinishes, "Space", -200,
             "held, flagged", repair, 0},
            {"开始修复, five Returns 300 ms apart", ready, "", "开始修复", repairFinishes, "Return",
             -100, "5 taps", repair, 0},
            {"开始修复, Return held, no change",
             ready,
             "",
             "开始修复",
             {},
             "Return",
             0,
             "held, unflagged",
             repair,
             0},
            // Held on "确认撤销" through the revoke and past the ready card's settle time.
            {"确认撤销, Return held, unflagged",
             stateOf(Stage::success),
             "revoke",
             "confirmButton",
             revokeFinishes,
             "Return",
             -200,
             "held, unflagged",
             {QStringLiteral("revoke")},
             0},
            {"确认撤销, Space held, flagged",
             stateOf(Stage::success),
             "revoke",
             "confirmButton",
             revokeFinishes,
             "Space",
             -200,
             "held, flagged",
             {QStringLiteral("revoke")},
             0},
            // The tutorial stays open while the phone allows debugging: its button waits too.
            {"tutorial open, Space 50 ms after", stateOf(Stage::phoneConfirmationRequired),
             "tutorial", "redetectButton", checkFinishes, "Space", 50, "tapped", none, 0},
            {"tutorial open, Return 50 ms after", stateOf(Stage::phoneConfirmationRequired),
             "tutorial", "redetectButton", checkFinishes, "Return", 50, "tapped", none, 0},
            {"tutorial open, Space 400 ms after", stateOf(Stage::phoneConfirmationRequired),
             "tutorial", "redetectButton", checkFinishes, "Space", 400, "tapped", refresh, 0},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name)
                << row.from << row.dialog << row.control << row.change << row.key << row.downAtMs
                << row.pattern << row.calls << row.quits;
    }
    void activationKeysActOncePerPress() {
        QFETCH(AssistantPageState, from);
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(QList<AssistantPageState>, change);
        QFETCH(QString, key);
        QFETCH(int, downAtMs);
        QFETCH(QString, pattern);
        PageScene scene(from);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        if (!dialog.isEmpty()) {
            QObject* opened = openDialog(scene, dialog);
            QVERIFY(opened);
            QQuickItem* focusable = focusPartOf(dialogPart(opened, control));
            QVERIFY2(focusable, qPrintable(control));
            focusable->forceActiveFocus(Qt::TabFocusReason);
        } else if (!control.isEmpty()) {
            focusWithKeyboard(scene, controlNamed(scene, control));
        }

        // What happens when, in ms from the card change.
        enum class Step { change, down, repeat, up, click };
        QMultiMap<int, Step> steps;
        steps.insert(0, Step::change);
        const bool held = pattern.startsWith(QLatin1String("held"));
        if (key == QLatin1String("click")) {
            steps.insert(downAtMs, Step::click);
        } else if (held) {
            constexpr int holdMs = 3000, repeatDelayMs = 300, repeatIntervalMs = 50;
            steps.insert(downAtMs, Step::down);
            for (int at = downAtMs + repeatDelayMs; at < downAtMs + holdMs; at += repeatIntervalMs)
                steps.insert(at, Step::repeat);
            steps.insert(downAtMs + holdMs, Step::up);
        } else {
            const int taps = pattern == QLatin1String("5 taps") ? 5 : 1;
            for (int tap = 0; tap < taps; ++tap) {
                steps.insert(downAtMs + tap * 300, Step::down);
                steps.insert(downAtMs + tap * 300 + 100, Step::up);
            }
        }

        const int code = key == QLatin1String("Space")   ? Qt::Key_Space
                         : key == QLatin1String("Enter") ? Qt::Key_Enter
                                                         : Qt::Key_Return;
        const Qt::KeyboardModifiers modifiers =
            code == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        const bool flagged = pattern.endsWith(QLatin1String(", flagged"));
        int now = steps.firstKey();
        for (auto step = steps.cbegin(); step != steps.cend(); ++step) {
            scene.elapse(std::chrono::milliseconds(step.key() - now));
            now = step.key();
            switch (step.value()) {
            case Step::change:
                for (const AssistantPageState& state : change)
                    scene.setState(state);
                // The new card's control takes the focus within a frame, long before the next
                // repeat.
                QTRY_VERIFY2(focusedControl(scene), qPrintable(describeFocus(scene)));
                break;
            case Step::down:
                sendKey(scene.window(), QEvent::KeyPress, code, nextKeyTime(), false, modifiers);
                break;
            case Step::repeat: {
                const quint64 time = nextKeyTime();
                sendKey(scene.window(), QEvent::KeyRelease, code, time, flagged, modifiers);
                sendKey(scene.window(), QEvent::KeyPress, code, time, flagged, modifiers);
                break;
            }
            case Step::up:
                sendKey(scene.window(), QEvent::KeyRelease, code, nextKeyTime(), false, modifiers);
                break;
            case Step::click:
                scene.click(focusedControl(scene));
                break;
            }
        }
        QTEST(scene.controller().calls(), "calls");
        QTEST(scene.quits(), "quits");
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // Once the dialog is closed (Escape, as before), the page's keys act again: Return on the
    // control that has the focus back.
    void pageKeysActAgainOnceTheDialogCloses_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");
        QTest::newRow("tutorial") << stateOf(Stage::ready) << "tutorial" << QStringList{"repair"}
                                  << 0;
        QTest::newRow("diagnostics")
            << stateOf(Stage::ready) << "diagnostics" << QStringList{"repair"} << 0;
        // Back on "高级选项", which the keyboard opened: Return closes the section.
        QTest::newRow("revoke") << stateOf(Stage::alreadyFixed) << "revoke" << QStringList{} << 0;
    }
    void pageKeysActAgainOnceTheDialogCloses() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, dialog);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        QPointer<QObject> opened = openDialog(scene, dialog);
        QVERIFY(opened);
        pressKey(scene.window(), Qt::Key_Escape);
        QTRY_VERIFY(!opened || !opened->property("visible").toBool());
        // Closed, but not yet handed the focus back: wait until the page's keys act again.
        auto* model = scene.page()->findChild<QObject*>(QStringLiteral("pageModel"));
        QTRY_VERIFY(!model->property("dialogOpen").toBool());
        pressKey(scene.window(), Qt::Key_Return);
        QTEST(scene.controller().calls(), "calls");
        QTEST(scene.quits(), "quits");
    }

    // Within the revoke confirmation, Return is no answer: neither button is the default. A
    // button the user moved to answers as it says.
    void returnInTheConfirmationAnswersNothing() {
        PageScene scene(stateOf(Stage::alreadyFixed));
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        QPointer<QObject> dialog = openDialog(scene, QStringLiteral("revoke"), true);
        QVERIFY(dialog);
        QVERIFY(isInside(scene.window()->activeFocusItem(), popupItemOf(dialog)));
        pressKey(scene.window(), Qt::Key_Return);
        pressKey(scene.window(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(scene.controller().calls(), QStringList());
        QCOMPARE(scene.quits(), 0);

        pressInDialog(scene, dialog, QStringLiteral("confirmButton"));
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
        QCOMPARE(scene.controller().calls(), QStringList{"revoke"});
        QCOMPARE(scene.quits(), 0);
    }

    // The focused control goes away with its card, or is disabled while the controller works:
    // the focus stays in the window, held by the stage while no card offers a control, and
    // ends on the new card's primary action.
    void focusMovesToTheNewCardsPrimaryAction_data() {
        QTest::addColumn<AssistantPageState>("from");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<AssistantPageState>>("states");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("开始修复, Return")
            << stateOf(Stage::ready) << "开始修复" << int(Qt::Key_Return)
            << QList<AssistantPageState>{busy(stateOf(Stage::ready)), stateOf(Stage::fixing),
                                         busy(stateOf(Stage::success)), stateOf(Stage::success)}
            << "完成并退出" << QStringList{"repair"};
        QTest::newRow("我已允许, Return")
            << stateOf(Stage::phoneConfirmationRequired) << "我已允许" << int(Qt::Key_Return)
            << QList<AssistantPageState>{busy(stateOf(Stage::phoneConfirmationRequired)),
                                         stateOf(Stage::scanning), stateOf(Stage::checkingPhone),
                                         busy(stateOf(Stage::ready)), stateOf(Stage::ready)}
            << "开始修复" << QStringList{"refresh(true)"};
        QTest::newRow("重新检测, same card again")
            << stateOf(Stage::noDevice) << "重新检测" << int(Qt::Key_Space)
            << QList<AssistantPageState>{busy(stateOf(Stage::noDevice)), stateOf(Stage::noDevice)}
            << "重新检测" << QStringList{"refresh(true)"};
        QTest::newRow("重新检测 after a failure")
            << stateOf(Stage::failure, "xiaomi", Code::timeout) << "重新检测" << int(Qt::Key_Space)
            << QList<AssistantPageState>{stateOf(Stage::scanning), stateOf(Stage::noDevice)}
            << "重新检测" << QStringList{"refresh(true)"};
        QTest::newRow("secondary 检测其他手机")
            << stateOf(Stage::success) << "检测其他手机" << int(Qt::Key_Space)
            << QList<AssistantPageState>{busy(stateOf(Stage::success)), stateOf(Stage::scanning),
                                         stateOf(Stage::checkingPhone), stateOf(Stage::ready)}
            << "开始修复" << QStringList{"refresh(true)"};
        QTest::newRow("by the controller, Ctrl+R")
            << stateOf(Stage::appMissing) << "安装好了，重新检测" << int(Qt::Key_R)
            << QList<AssistantPageState>{stateOf(Stage::checkingPhone),
                                         stateOf(Stage::appNeedsUpdate)}
            << "更新好了，重新检测" << QStringList{"refresh(true)"};
    }
    void focusMovesToTheNewCardsPrimaryAction() {
        QFETCH(AssistantPageState, from);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(QList<AssistantPageState>, states);
        PageScene scene(from);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        focusWithKeyboard(scene, controlNamed(scene, focused));
        pressKey(scene.window(), key, key == Qt::Key_R ? Qt::ControlModifier : Qt::NoModifier);
        QTEST(scene.controller().calls(), "calls");

        for (const AssistantPageState& state : states) {
            scene.setState(state);
            // Never out of the window: on a control, or held by the stage meanwhile.
            QVERIFY2(isInside(scene.window()->activeFocusItem(), scene.shown("stageContent")),
                     qPrintable(stageName(state.stage) + ": " + describeFocus(scene)));
        }
        QFETCH(QString, expected);
        QTRY_COMPARE(focusedControl(scene), controlNamed(scene, expected));
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // At start, and when a card replaces another while no control has the focus, the focus
    // goes to the card's primary action (its first control without one; the chooser's first
    // phone), without a focus ring; the ring shows once the user moves the focus with the
    // keyboard.
    void focusStartsOnTheCard_data() {
        QTest::addColumn<QList<AssistantPageState>>("states");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ready") << QList<AssistantPageState>{stateOf(Stage::ready)} << "开始修复";
        QTest::newRow("success") << QList<AssistantPageState>{stateOf(Stage::success)}
                                 << "完成并退出";
        QTest::newRow("failure") << QList<AssistantPageState>{stateOf(Stage::failure, "oppo",
                                                                      Code::timeout)}
                                 << "重新检测";
        QTest::newRow("initializing, then no phone")
            << QList<AssistantPageState>{stateOf(Stage::initializing), stateOf(Stage::scanning),
                                         stateOf(Stage::noDevice)}
            << "重新检测";
        QTest::newRow("checking, then a failure")
            << QList<AssistantPageState>{stateOf(Stage::checkingPhone),
                                         stateOf(Stage::failure, "oppo", Code::timeout)}
            << "重新检测";
        QTest::newRow("busy ready, then idle")
            << QList<AssistantPageState>{busy(stateOf(Stage::ready)), stateOf(Stage::ready)}
            << "开始修复";
        QTest::newRow("chooser") << QList<AssistantPageState>{stateOf(Stage::chooseDevice)}
                                 << "phone-8A7X0B2C4D";
        QTest::newRow("no phone, then the chooser")
            << QList<AssistantPageState>{stateOf(Stage::noDevice), busy(stateOf(Stage::scanning)),
                                         stateOf(Stage::chooseDevice)}
            << "phone-8A7X0B2C4D";
        PageScenario identical;
        identical.stage = Stage::chooseDevice;
        identical.identicalPhones = true;
        QTest::newRow("phones that look the same: no row to start on")
            << QList<AssistantPageState>{pageStateFor(identical)} << "重新检测";
    }
    void focusStartsOnTheCard() {
        QFETCH(QList<AssistantPageState>, states);
        PageScene scene(states.first());
        QVERIFY(scene.isReady());
        for (const AssistantPageState& state : states.mid(1))
            scene.setState(state);
        QFETCH(QString, expected);
        QQuickItem* primary = controlNamed(scene, expected);
        QVERIFY(primary);
        QTRY_VERIFY2(focusedControl(scene) == primary, qPrintable(describeFocus(scene)));
        QVERIFY(!primary->property("focused").toBool());

        // Back and Tab again: the ring follows the keyboard from now on. (Tab from the primary
        // action goes on to the card's texts; the control before it is the top bar's.)
        pressKey(scene.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QQuickItem* previous = focusedControl(scene);
        QVERIFY2(previous && previous != primary, qPrintable(describeFocus(scene)));
        QVERIFY(previous->property("focused").toBool());
        pressKey(scene.window(), Qt::Key_Tab);
        QCOMPARE(focusedControl(scene), primary);
        QVERIFY(primary->property("focused").toBool());
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // The chooser's phones are walked with Up and Down as well as Tab, without wrapping, and
    // Return or Space picks the focused one.
    void chooserRowsWalkWithArrows_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("calls");
        const QString first = QStringLiteral("phone-8A7X0B2C4D");
        const QString second = QStringLiteral("phone-QV7104HJ2F");
        QTest::newRow("Down") << QStringList{"Down"} << second << QStringList{};
        QTest::newRow("Down at the last row stays")
            << QStringList{"Down", "Down"} << second << QStringList{};
        QTest::newRow("Up at the first row stays") << QStringList{"Up"} << first << QStringList{};
        QTest::newRow("Down, Up") << QStringList{"Down", "Up"} << first << QStringList{};
        QTest::newRow("Down, Return picks the second")
            << QStringList{"Down", "Return"} << second
            << QStringList{"chooseDevice(QV7104HJ2F, 2)"};
        QTest::newRow("Space picks the first")
            << QStringList{"Space"} << first << QStringList{"chooseDevice(8A7X0B2C4D, 1)"};
        QTest::newRow("Tab, Space picks the second")
            << QStringList{"Tab", "Space"} << second << QStringList{"chooseDevice(QV7104HJ2F, 2)"};
    }
    void chooserRowsWalkWithArrows() {
        QFETCH(QStringList, keys);
        PageScene scene(stateOf(Stage::chooseDevice));
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(returnKeySettleTime);
        QTRY_COMPARE(focusedControl(scene), controlNamed(scene, "phone-8A7X0B2C4D"));
        const QHash<QString, int> named{{"Down", Qt::Key_Down},
                                        {"Up", Qt::Key_Up},
                                        {"Return", Qt::Key_Return},
                                        {"Space", Qt::Key_Space},
                                        {"Tab", Qt::Key_Tab}};
        for (const QString& key : keys)
            pressKey(scene.window(), named.value(key));
        QFETCH(QString, focused);
        QCOMPARE(focusedControl(scene), controlNamed(scene, focused));
        QTEST(scene.controller().calls(), "calls");
        // Moved by keys, the focus shows its ring.
        if (keys.contains(QStringLiteral("Down")) || keys.contains(QStringLiteral("Tab")))
            QVERIFY(focusedControl(scene)->property("focused").toBool());
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // When the list changes under the focus, the focus stays with its phone, or goes to the
    // first phone when its phone is gone; a change of busy alone leaves the rows as they are.
    void chooserFocusFollowsItsPhone_data() {
        QTest::addColumn<AssistantPageState>("after");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("sameRow");
        const AssistantPageState two = stateOf(Stage::chooseDevice);
        PhoneDevice third = *scenarioPhone(QStringLiteral("vivo"), QStringLiteral("V20X31AA77"));
        third.transportId = 3;
        AssistantPageState added = two;
        added.devices.prepend(third);
        AssistantPageState gone = two;
        gone.devices.removeLast();
        gone.devices.append(third);
        QTest::newRow("busy only") << busy(two) << "phone-QV7104HJ2F" << true;
        QTest::newRow("a phone added before it") << added << "phone-QV7104HJ2F" << false;
        QTest::newRow("its phone gone") << gone << "phone-8A7X0B2C4D" << false;
    }
    void chooserFocusFollowsItsPhone() {
        QFETCH(AssistantPageState, after);
        QFETCH(QString, focused);
        PageScene scene(stateOf(Stage::chooseDevice));
        QVERIFY(scene.isReady());
        QTRY_COMPARE(focusedControl(scene), controlNamed(scene, "phone-8A7X0B2C4D"));
        pressKey(scene.window(), Qt::Key_Down);
        QPointer<QQuickItem> before = focusedControl(scene);
        QCOMPARE(before, controlNamed(scene, "phone-QV7104HJ2F"));

        scene.setState(after);
        QCOMPARE(focusedControl(scene), controlNamed(scene, focused));
        QTEST(focusedControl(scene) == before, "sameRow");
        // Still shown as moved by the keyboard.
        QVERIFY(focusedControl(scene)->property("focused").toBool());
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }

    // A user who clicks sees no focus ring: after a click-driven change the new card's primary
    // action has the focus, and no ring shows, also when the keyboard had shown it before.
    void clickingLeavesTheFocusAlone_data() {
        QTest::addColumn<bool>("tabbedBefore");
        QTest::newRow("mouse only") << false;
        QTest::newRow("after the keyboard") << true;
    }
    void clickingLeavesTheFocusAlone() {
        QFETCH(bool, tabbedBefore);
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        if (tabbedBefore)
            focusWithKeyboard(scene, controlNamed(scene, QStringLiteral("检测其他手机")));
        scene.click(controlNamed(scene, QStringLiteral("开始修复")));
        QCOMPARE(scene.controller().calls(), QStringList{"repair"});
        for (const AssistantPageState& state :
             {busy(stateOf(Stage::ready)), stateOf(Stage::fixing), stateOf(Stage::success)})
            scene.setState(state);
        QQuickItem* primary = controlNamed(scene, QStringLiteral("完成并退出"));
        QTRY_VERIFY2(focusedControl(scene) == primary, qPrintable(describeFocus(scene)));
        scene.settle();
        QVERIFY(!primary->property("focused").toBool());
        auto* background = primary->findChild<QQuickItem*>(QStringLiteral("background"));
        QCOMPARE(background->property("border").value<QObject*>()->property("width").toReal(), 0.0);
    }

    // Closing a dialog gives the focus back to the control that opened it; when that control
    // has gone meanwhile, to the current card's primary action.
    void closingADialogGivesTheFocusBack_data() {
        QTest::addColumn<AssistantPageState>("from");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("dialog");
        // Shown while the dialog is open (an empty list: none).
        QTest::addColumn<QList<AssistantPageState>>("meanwhile");
        // The dialog's control that closes it, or "escape".
        QTest::addColumn<QString>("close");
        QTest::addColumn<QList<AssistantPageState>>("after");
        QTest::addColumn<QString>("expected");

        const QList<AssistantPageState> none;
        const AssistantPageState confirm = stateOf(Stage::phoneConfirmationRequired);
        QTest::newRow("tutorial, Escape")
            << confirm << "打开连接教程"
            << "tutorialDialog" << none << "escape" << none << "打开连接教程";
        QTest::newRow("tutorial from the top bar, Escape")
            << stateOf(Stage::ready) << "tutorialButton"
            << "tutorialDialog" << none << "escape" << none << "tutorialButton";
        QTest::newRow("tutorial, 设置好了，重新检测, card replaced")
            << confirm << "打开连接教程"
            << "tutorialDialog" << none << "redetectButton"
            << QList<AssistantPageState>{stateOf(Stage::scanning), stateOf(Stage::ready)}
            << "开始修复";
        QTest::newRow("tutorial, card replaced while open")
            << confirm << "打开连接教程"
            << "tutorialDialog" << QList<AssistantPageState>{stateOf(Stage::ready)} << "escape"
            << none << "开始修复";
        QTest::newRow("diagnostics, Escape")
            << stateOf(Stage::noDevice) << "diagnosticsLink"
            << "diagnosticsDialog" << none << "escape" << none << "diagnosticsLink";
        QTest::newRow("diagnostics, card replaced while open")
            << stateOf(Stage::noDevice) << "diagnosticsLink"
            << "diagnosticsDialog" << QList<AssistantPageState>{stateOf(Stage::ready)} << "escape"
            << none << "diagnosticsLink";
        const AssistantPageState success = stateOf(Stage::success);
        QTest::newRow("revoke, 取消")
            << success << "撤销修复能力"
            << "revokeConfirmDialog" << none << "cancelButton" << none << "撤销修复能力";
        QTest::newRow("revoke, Escape")
            << success << "撤销修复能力"
            << "revokeConfirmDialog" << none << "escape" << none << "撤销修复能力";
        QTest::newRow("revoke, 确认撤销, the revoke runs")
            << success << "撤销修复能力"
            << "revokeConfirmDialog" << none << "confirmButton"
            << QList<AssistantPageState>{busy(success), busy(stateOf(Stage::checkingPhone)),
                                         stateOf(Stage::revoking), busy(stateOf(Stage::ready)),
                                         stateOf(Stage::ready)}
            << "开始修复";
        QTest::newRow("revoke, phone unplugged while open")
            << success << "撤销修复能力"
            << "revokeConfirmDialog" << QList<AssistantPageState>{stateOf(Stage::noDevice)}
            << "none" << none << "重新检测";
    }
    void closingADialogGivesTheFocusBack() {
        QFETCH(AssistantPageState, from);
        QFETCH(QString, opener);
        QFETCH(QString, dialog);
        QFETCH(QList<AssistantPageState>, meanwhile);
        QFETCH(QString, close);
        QFETCH(QList<AssistantPageState>, after);
        PageScene scene(from);
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        if (dialog == QLatin1String("revokeConfirmDialog"))
            expandAdvancedOptions(scene);
        focusWithKeyboard(scene, controlNamed(scene, opener));
        pressKey(scene.window(), Qt::Key_Space);
        QPointer<QObject> opened = dialogNamed(scene, dialog);
        QVERIFY(opened);
        QTRY_VERIFY(opened->property("opened").toBool());
        // The dialog takes the focus.
        QTRY_VERIFY(isInside(scene.window()->activeFocusItem(), popupItemOf(opened)));

        for (const AssistantPageState& state : meanwhile)
            scene.setState(state);
        if (close == QLatin1String("escape")) {
            pressKey(scene.window(), Qt::Key_Escape);
        } else if (close != QLatin1String("none")) {
            pressInDialog(scene, opened, close);
        }
        QTRY_VERIFY(!opened || !opened->property("visible").toBool());
        QTRY_VERIFY(!dialogNamed(scene, dialog));
        scene.settle();
        for (const AssistantPageState& state : after) {
            scene.setState(state);
            QVERIFY2(scene.window()->activeFocusItem() &&
                         scene.window()->activeFocusItem() != scene.window()->contentItem(),
                     qPrintable(stageName(state.stage) + ": " + describeFocus(scene)));
        }
        QFETCH(QString, expected);
        QTRY_VERIFY2(focusedControl(scene) == controlNamed(scene, expected),
                     qPrintable(describeFocus(scene)));
        QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
    }
};

QTEST_MAIN(PageKeyboardTest)
#include "tst_page_keyboard.moc"
