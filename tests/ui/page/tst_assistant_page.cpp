// The main page offscreen over a stand-in controller: what only the view can get wrong — the
// compact switch, accessibility, the shortcuts, which controls stay usable while the
// controller is busy, the pill, the chooser and the state the page keeps across rebuilds.

#include "PageScene.h"

#include <QAccessible>
#include <optional>

using Stage = AssistantStage;
using Code = AssistantErrorCode;

Q_DECLARE_METATYPE(AssistantStage)
Q_DECLARE_METATYPE(AssistantErrorCode)
Q_DECLARE_METATYPE(AssistantPageState)

namespace {

bool isEnabled(QQuickItem* control) {
    return control && control->property("interactive").toBool();
}

bool showsHint(QQuickItem* button) {
    for (QQuickItem* hint : button->findChildren<QQuickItem*>(QStringLiteral("shortcutHint")))
        return hint->isVisible();
    return false;
}

struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    bool selected;
};

void collectAccessible(QAccessibleInterface* node, QList<AccessibleNode>& nodes) {
    if (!node)
        return;
    nodes.append({node->role(), node->text(QAccessible::Name), bool(node->state().selected)});
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessible(node->child(i), nodes);
}

QList<AccessibleNode> accessibleNodes(QQuickWindow* window) {
    QAccessible::setActive(true);
    QList<AccessibleNode> nodes;
    collectAccessible(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

const AccessibleNode* nodeNamed(const QList<AccessibleNode>& nodes, const QString& name,
                                std::optional<QAccessible::Role> role = std::nullopt) {
    for (const AccessibleNode& node : nodes) {
        if (node.name == name && (!role || node.role == *role))
            return &node;
    }
    return nullptr;
}

// As the platform sends a key (through the shortcut map), auto-repeat included.
void pressKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, QString(), autoRepeat, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, QString(), autoRepeat, 1);
    QCoreApplication::processEvents();
}

} // namespace

class AssistantPageTest : public QObject {
    Q_OBJECT
private slots:
    // Every stage loads its card without a QML warning.
    void everyStageShowsItsCard_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("card");
        const QList<QPair<Stage, QString>> stages{
            {Stage::initializing, "ProgressCard"},
            {Stage::scanning, "ProgressCard"},
            {Stage::noDevice, "NoDeviceCard"},
            {Stage::phoneConfirmationRequired, "AttentionCard"},
            {Stage::connectionUnstable, "AttentionCard"},
            {Stage::unsupportedDeviceState, "AttentionCard"},
            {Stage::chooseDevice, "DeviceChooserCard"},
            {Stage::checkingPhone, "ProgressCard"},
            {Stage::appMissing, "AppMissingCard"},
            {Stage::appNeedsUpdate, "AppUpdateCard"},
            {Stage::ready, "ReadyCard"},
            {Stage::alreadyFixed, "SuccessCard"},
            {Stage::fixing, "OperationProgressCard"},
            {Stage::success, "SuccessCard"},
            {Stage::revoking, "OperationProgressCard"},
            {Stage::failure, "FailureCard"},
        };
        for (const auto& [stage, card] : stages)
            QTest::newRow(qPrintable(stageName(stage))) << stateOf(stage) << card;
        QTest::newRow("failure without phone")
            << stateOf(Stage::failure, QStringLiteral("none"), Code::adbUnavailable)
            << "FailureCard";
        QTest::newRow("ready without status")
            << stateOf(Stage::ready, QStringLiteral("none")) << "ReadyCard";
    }
    void everyStageShowsItsCard() {
        QFETCH(AssistantPageState, state);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        QFETCH(QString, card);
        QVERIFY(scene.shown(card));
        QCOMPARE(scene.warnings(), QStringList());
    }

    void compactBelow760_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::newRow("759") << 759 << true;
        QTest::newRow("760") << 760 << false;
    }
    void compactBelow760() {
        QFETCH(int, width);
        QFETCH(bool, compact);
        PageScene scene(stateOf(Stage::ready), QSize(width, 660));
        QVERIFY(scene.isReady());
        QCOMPARE(scene.shown("flowPanel")->width(), compact ? 52.0 : 216.0);
        QCOMPARE(scene.shown("flowHeading") != nullptr, !compact);
        QCOMPARE(scene.shown("productTitle") != nullptr, !compact);
        QCOMPARE(scene.shown("privacyNote") != nullptr, !compact);
        QCOMPARE(scene.shown("stepLabel") != nullptr, !compact);
        QVERIFY(scene.shown("logo"));
        // The stage area keeps the padding of its mode.
        const QQuickItem* content = scene.shown("stageContent");
        QCOMPARE(content->y(), compact ? 24.0 : 34.0);
    }

    void linksKeepTheirAccessibleNames_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("compact") << 600;
        QTest::newRow("wide") << 960;
    }
    void linksKeepTheirAccessibleNames() {
        QFETCH(int, width);
        PageScene scene(stateOf(Stage::noDevice), QSize(width, 660));
        QVERIFY(scene.isReady());
        const QList<AccessibleNode> nodes = accessibleNodes(scene.window());
        for (const QString& label : {QStringLiteral("连接教程"), QStringLiteral("诊断日志"),
                                     QStringLiteral("打开连接教程")})
            QVERIFY2(nodeNamed(nodes, label, QAccessible::Button), qPrintable(label));
    }

    void flowRowsAreOneAccessibleNodeEach() {
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        const QList<AccessibleNode> nodes = accessibleNodes(scene.window());
        const auto row = QAccessible::ListItem;
        const AccessibleNode* connect = nodeNamed(nodes, QStringLiteral("连接手机，已连接"), row);
        const AccessibleNode* check = nodeNamed(nodes, QStringLiteral("检查Zorvan"), row);
        const AccessibleNode* finish = nodeNamed(nodes, QStringLiteral("完成修复"), row);
        QVERIFY(connect && check && finish);
        QCOMPARE(connect->selected, false);
        QCOMPARE(check->selected, true);
        QCOMPARE(finish->selected, false);
        // The row's texts are not separate nodes.
        QVERIFY(!nodeNamed(nodes, QStringLiteral("已连接")));
        QVERIFY(!nodeNamed(nodes, QStringLiteral("连接手机")));
    }

    void returnStartsRepairOnlyWhileIdle() {
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        scene.useManualClock();
        // A stage that has just appeared ignores Return.
        pressKey(scene.window(), Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(scene.controller().calls(), QStringList());
        scene.elapse(returnKeySettleTime);
        tapKey(scene.window(), Qt::Key_Return);
        QCOMPARE(scene.controller().calls(), QStringList{"repair"});
        tapKey(scene.window(), Qt::Key_Enter, Qt::KeypadModifier);
        // A held key's repeats are no new presses.
        holdKey(scene.window(), Qt::Key_Return, 3, true);
        holdKey(scene.window(), Qt::Key_Return, 3, false);
        QCOMPARE(scene.controller().calls(), (QStringList{"repair", "repair", "repair", "repair"}));

        scene.controller().clearCalls();
        scene.controller().setBusy(true);
        tapKey(scene.window(), Qt::Key_Return);
        tapKey(scene.window(), Qt::Key_Enter, Qt::KeypadModifier);
        pressKey(scene.window(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(scene.controller().calls(), QStringList());
    }

    // Through the platform's key path, where no shortcut stands before the page's keys.
    void returnQuitsWhenFinished() {
        PageScene scene(stateOf(Stage::alreadyFixed));
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        pressKey(scene.window(), Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(scene.quits(), 1);
        QCOMPARE(scene.controller().calls(), QStringList());
    }

    void reloadKey_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("adb unavailable")
            << stateOf(Stage::failure, "none", Code::adbUnavailable) << QStringList{"start"};
        QTest::newRow("timeout") << stateOf(Stage::failure, "xiaomi", Code::timeout)
                                 << QStringList{"refresh(true)"};
        QTest::newRow("ready") << stateOf(Stage::ready) << QStringList{"refresh(true)"};
        AssistantPageState scanning = stateOf(Stage::scanning);
        scanning.busy = false;
        QTest::newRow("scanning, idle") << scanning << QStringList{};
        QTest::newRow("ready, busy") << busy(stateOf(Stage::ready)) << QStringList{};
    }
    void reloadKey() {
        QFETCH(AssistantPageState, state);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        pressKey(scene.window(), Qt::Key_R, Qt::ControlModifier);
        QTEST(scene.controller().calls(), "calls");
    }

    // While the controller is busy the controls that call it are disabled and show no hint;
    // the tutorial and the way out stay usable.
    void busyDisablesControllerActions_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QStringList>("controllerBound");
        QTest::addColumn<QStringList>("alwaysEnabled");
        QTest::newRow("noDevice") << stateOf(Stage::noDevice) << QStringList{"重新检测"}
                                  << QStringList{"查看教程"};
        QTest::newRow("confirmation") << stateOf(Stage::phoneConfirmationRequired)
                                      << QStringList{"我已允许"} << QStringList{"打开连接教程"};
        QTest::newRow("unstable") << stateOf(Stage::connectionUnstable) << QStringList{"重新检测"}
                                  << QStringList{"打开连接教程"};
        QTest::newRow("chooser") << stateOf(Stage::chooseDevice) << QStringList{"重新检测"}
                                 << QStringList{};
        QTest::newRow("app missing")
            << stateOf(Stage::appMissing) << QStringList{"安装好了，重新检测"} << QStringList{};
        QTest::newRow("app update")
            << stateOf(Stage::appNeedsUpdate) << QStringList{"更新好了，重新检测"} << QStringList{};
        QTest::newRow("ready") << stateOf(Stage::ready) << QStringList{"开始修复", "检测其他手机"}
                               << QStringList{};
        QTest::newRow("success") << stateOf(Stage::success) << QStringList{"检测其他手机"}
                                 << QStringList{"完成并退出"};
        QTest::newRow("failure") << stateOf(Stage::failure, "xiaomi", Code::grantRejected)
                                 << QStringList{"重新检测"} << QStringList{"打开连接教程"};
    }
    void busyDisablesControllerActions() {
        QFETCH(AssistantPageState, state);
        QFETCH(QStringList, controllerBound);
        QFETCH(QStringList, alwaysEnabled);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        QQuickItem* primary = scene.control(controllerBound.first());
        QVERIFY(primary);
        const bool primaryHasHint = primary->property("shortcutHint").toString() != QString();
        for (const QString& label : controllerBound + alwaysEnabled)
            QVERIFY2(isEnabled(scene.control(label)), qPrintable(label));
        if (primaryHasHint)
            QVERIFY(showsHint(primary));

        scene.controller().setBusy(true);
        scene.settle();
        for (const QString& label : controllerBound) {
            QQuickItem* control = scene.control(label);
            QVERIFY2(control && !isEnabled(control), qPrintable(label));
            QCOMPARE(showsHint(control), false);
        }
        for (const QString& label : alwaysEnabled)
            QVERIFY2(isEnabled(scene.control(label)), qPrintable(label));
    }

    void buttonsCallTheirOperations_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");
        QTest::newRow("re-detect")
            << stateOf(Stage::noDevice) << "重新检测" << QStringList{"refresh(true)"} << 0;
        QTest::newRow("allowed") << stateOf(Stage::phoneConfirmationRequired) << "我已允许"
                                 << QStringList{"refresh(true)"} << 0;
        QTest::newRow("repair") << stateOf(Stage::ready) << "开始修复" << QStringList{"repair"}
                                << 0;
        QTest::newRow("other phone")
            << stateOf(Stage::success) << "检测其他手机" << QStringList{"refresh(true)"} << 0;
        QTest::newRow("quit") << stateOf(Stage::success) << "完成并退出" << QStringList{} << 1;
        QTest::newRow("quit while busy")
            << busy(stateOf(Stage::success)) << "完成并退出" << QStringList{} << 1;
        QTest::newRow("restart the component")
            << stateOf(Stage::failure, "none", Code::adbUnavailable) << "重新检测"
            << QStringList{"start"} << 0;
        QTest::newRow("retry detection") << stateOf(Stage::failure, "xiaomi", Code::transportLost)
                                         << "重新检测" << QStringList{"refresh(true)"} << 0;
    }
    void buttonsCallTheirOperations() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, button);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        QQuickItem* control = scene.control(button);
        QVERIFY(control);
        scene.click(control);
        QTEST(scene.controller().calls(), "calls");
        QTEST(scene.quits(), "quits");
    }

    void devicePill_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("text");
        QTest::newRow("connected") << stateOf(Stage::ready) << "connectedDot"
                                   << "Xiaomi Redmi Note 12 Turbo";
        QTest::newRow("no maker or model") << stateOf(Stage::ready, "unnamed") << "connectedDot"
                                           << "Android 手机";
        QTest::newRow("waiting") << stateOf(Stage::noDevice) << "waitingDot"
                                 << "未连接手机";
        AssistantPageState confirm = stateOf(Stage::ready);
        confirm.stage = Stage::phoneConfirmationRequired;
        QTest::newRow("confirm again") << confirm << "waitingDot"
                                       << "未连接手机";
        QTest::newRow("idle") << stateOf(Stage::checkingPhone) << "idleDot"
                              << "未连接手机";
    }
    void devicePill() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, dot);
        QFETCH(QString, text);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        QQuickItem* pill = scene.shown("devicePill");
        QVERIFY(pill);
        QCOMPARE(pill->findChild<QQuickItem*>(QStringLiteral("pillText"))->property("text"), text);
        QVERIFY(pill->findChild<QQuickItem*>(dot));
        // The whole name fits in a wide window.
        QVERIFY(pill->width() >= pill->implicitWidth());
    }

    void chooserRefusesPhonesItCannotTellApart() {
        PageScenario scenario;
        scenario.stage = Stage::chooseDevice;
        scenario.identicalPhones = true;
        PageScene scene(pageStateFor(scenario));
        QVERIFY(scene.isReady());
        QVERIFY(scene.shown("identicalPhonesCard"));
        QVERIFY(scene.text(QStringLiteral("连接了多台相同的手机")));
        QVERIFY(!scene.shown("autoDetectIndicator"));
        QVERIFY(!scene.shown("phone-8A7X0B2C4D"));
        QVERIFY(isEnabled(scene.control(QStringLiteral("重新检测"))));
    }

    void chooserPicksAPhone() {
        PageScene scene(stateOf(Stage::chooseDevice));
        QVERIFY(scene.isReady());
        QVERIFY(!scene.shown("identicalPhonesCard"));
        QVERIFY(scene.shown("phone-8A7X0B2C4D"));
        scene.click(scene.shown("phone-QV7104HJ2F"));
        QCOMPARE(scene.controller().calls(), QStringList{"chooseDevice(QV7104HJ2F, 2)"});
    }

    void noDeviceSectionStartsCollapsedEachTime() {
        PageScene scene(stateOf(Stage::noDevice));
        QVERIFY(scene.isReady());
        QQuickItem* section = scene.shown("troubleshooting");
        QVERIFY(section);
        scene.click(section->findChild<QQuickItem*>(QStringLiteral("header")));
        QCOMPARE(section->property("expanded").toBool(), true);

        // A change within the stage keeps it open.
        PageScenario withNotice;
        withNotice.stage = Stage::noDevice;
        withNotice.notice = true;
        scene.setState(pageStateFor(withNotice));
        QVERIFY(scene.shown("noticeText"));
        QCOMPARE(scene.shown("troubleshooting")->property("expanded").toBool(), true);

        // Shown again after another stage, it starts collapsed.
        scene.setState(stateOf(Stage::scanning));
        scene.setState(stateOf(Stage::noDevice));
        QVERIFY(!scene.shown("noticeText"));
        QCOMPARE(scene.shown("troubleshooting")->property("expanded").toBool(), false);
    }

    // The checklist ticks off what the USB bus proves; the notice names what holds a phone
    // whose USB debugging is on.
    void noDeviceChecklistFollowsTheBus_data() {
        QTest::addColumn<QString>("usb");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("cableHint");
        QTest::addColumn<bool>("notice");
        QTest::newRow("unknown") << "unknown" << QStringList{"pending", "pending", "pending"}
                                 << "部分充电线无法连接设备" << false;
        QTest::newRow("vivo charging")
            << "vivoCharging" << QStringList{"done", "current", "pending"}
            << "已通过 USB 发现手机（vivo）" << false;
        QTest::newRow("debugging unreachable")
            << "oppoDebuggingUnreachable" << QStringList{"done", "done", "pending"}
            << "已通过 USB 发现手机（OPPO / realme）" << true;
    }
    void noDeviceChecklistFollowsTheBus() {
        QFETCH(QString, usb);
        QFETCH(QStringList, statuses);
        QFETCH(QString, cableHint);
        QFETCH(bool, notice);
        PageScenario scenario;
        scenario.stage = Stage::noDevice;
        scenario.usb = usb;
        PageScene scene(pageStateFor(scenario));
        QVERIFY(scene.isReady());
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            QQuickItem* icon = scene.shown(QStringLiteral("checklistStatus%1").arg(i));
            QVERIFY(icon);
            shown.append(icon->property("status").toString());
        }
        QCOMPARE(shown, statuses);
        QCOMPARE(scene.shown("checklistItem0")->property("hint").toString(), cableHint);
        QCOMPARE(scene.shown("usbNotice") != nullptr, notice);
        if (notice)
            QCOMPARE(scene.shown("usbNotice")->property("title").toString(),
                     QStringLiteral("手机已打开 USB 调试，但助手无法访问它"));
    }

    void scrollPositionSurvivesRebuilds() {
        PageScene scene(stateOf(Stage::failure, "oppo", Code::grantRejected), QSize(600, 420));
        QVERIFY(scene.isReady());
        auto* flickable = scene.shown("stageFlickable");
        QVERIFY2(flickable->property("contentHeight").toReal() > flickable->height() + 100,
                 qPrintable(QString::number(flickable->property("contentHeight").toReal())));
        flickable->setProperty("contentY", 100);
        scene.controller().setBusy(true);
        scene.controller().setBusy(false);
        QCOMPARE(flickable->property("contentY").toReal(), 100.0);

        // A shorter card does not leave the view scrolled past its end.
        scene.setState(stateOf(Stage::scanning));
        QCOMPARE(flickable->property("contentY").toReal(), 0.0);
    }

    void tutorialOpensOnTheInspectedPhonesBrand_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("brand");
        QTest::newRow("top bar, honor") << stateOf(Stage::ready, "honor") << "tutorialButton"
                                        << "honor";
        QTest::newRow("flow panel, before any inspection")
            << stateOf(Stage::noDevice, "honor") << "tutorialLink"
            << "xiaomi";
        PageScenario vivoOnUsb;
        vivoOnUsb.stage = Stage::noDevice;
        vivoOnUsb.usb = QStringLiteral("vivoCharging");
        QTest::newRow("checklist link, a vivo on USB")
            << pageStateFor(vivoOnUsb) << "checklistTutorialLink"
            << "vivo";
        QTest::newRow("failure card, oppo")
            << stateOf(Stage::failure, "oppo", Code::grantRejected) << "打开连接教程"
            << "oppo";
    }
    void tutorialOpensOnTheInspectedPhonesBrand() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, opener);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        QQuickItem* control = scene.shown(opener);
        if (!control)
            control = scene.control(opener);
        QVERIFY(control);
        scene.click(control);
        QObject* dialog = scene.page()->findChild<QObject*>(QStringLiteral("tutorialDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTEST(dialog->property("startBrand").toString(), "brand");
        // The modal dialog holds the keys: Return does not reach the page.
        scene.useManualClock();
        scene.elapse(returnKeySettleTime);
        pressKey(scene.window(), Qt::Key_Return, Qt::NoModifier);
        QCOMPARE(scene.controller().calls(), QStringList());
    }

    void diagnosticsLinkOpensTheLog() {
        PageScene scene(stateOf(Stage::noDevice), QSize(600, 520));
        QVERIFY(scene.isReady());
        scene.click(scene.shown("diagnosticsLink"));
        QObject* dialog = scene.page()->findChild<QObject*>(QStringLiteral("diagnosticsDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("controller").value<QObject*>(), &scene.controller());
    }

    // A closed dialog is gone, so that nothing of it stays behind; the next opening makes it
    // afresh, on the brand of that moment.
    void dialogsExistOnlyWhileOpen() {
        PageScene scene(stateOf(Stage::ready, "honor"));
        QVERIFY(scene.isReady());
        const auto dialogNamed = [&scene](const char* name) {
            return scene.page()->findChild<QObject*>(QLatin1String(name));
        };
        QVERIFY(!dialogNamed("tutorialDialog"));
        QVERIFY(!dialogNamed("diagnosticsDialog"));

        for (int opening = 0; opening < 2; ++opening) {
            scene.click(scene.shown("diagnosticsLink"));
            QTRY_VERIFY(dialogNamed("diagnosticsDialog") &&
                        dialogNamed("diagnosticsDialog")->property("opened").toBool());
            pressKey(scene.window(), Qt::Key_Escape, Qt::NoModifier);
            QTRY_VERIFY(!dialogNamed("diagnosticsDialog"));
        }

        scene.click(scene.shown("tutorialButton"));
        QTRY_VERIFY(dialogNamed("tutorialDialog") &&
                    dialogNamed("tutorialDialog")->property("opened").toBool());
        QCOMPARE(dialogNamed("tutorialDialog")->property("startBrand").toString(), "honor");
        pressKey(scene.window(), Qt::Key_Escape, Qt::NoModifier);
        QTRY_VERIFY(!dialogNamed("tutorialDialog"));

        scene.setState(stateOf(Stage::ready, "oppo"));
        scene.click(scene.shown("tutorialButton"));
        QTRY_VERIFY(dialogNamed("tutorialDialog") &&
                    dialogNamed("tutorialDialog")->property("opened").toBool());
        QCOMPARE(dialogNamed("tutorialDialog")->property("startBrand").toString(), "oppo");
    }
};

QTEST_MAIN(AssistantPageTest)
#include "tst_assistant_page.moc"
