// The page as a screen reader finds it: every text a stage's card shows is in the
// accessibility tree with its role, nothing hidden is there, nothing is read twice, each new
// stage is announced once (with the phone the card names) without taking the keyboard focus,
// the no-phone card announces what changes by itself, the key hints are read in words, and the
// dialogs give the focus back when they close. Dialogs carry the text that explains them and
// announce it as they open; sections say whether they are open, brand buttons which one is
// chosen.

#include "PageScene.h"
#include "PhoneLabels.h"
#include "Shortcuts.h"

#include <QAccessible>
#include <QRegularExpression>
#include <optional>

#ifdef ZORVAN_HAVE_GUI_PRIVATE
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using Stage = AssistantStage;
using Code = AssistantErrorCode;
using Role = QAccessible::Role;

// A node the tree must hold: its role and a pattern its whole name matches.
struct ExpectedNode {
    Role role;
    QString pattern;
};

Q_DECLARE_METATYPE(AssistantPageState)
Q_DECLARE_METATYPE(QList<ExpectedNode>)

namespace {

struct Node {
    Role role;
    QString name;
    QString description;
    bool invisible;
    QAccessible::State state;
    // Indices of the node's ancestors in the list, root first.
    QList<int> ancestors;
};

void collect(QAccessibleInterface* node, QList<int> ancestors, QList<Node>& nodes) {
    if (!node)
        return;
    nodes.append({node->role(), node->text(QAccessible::Name), node->text(QAccessible::Description),
                  bool(node->state().invisible), node->state(), ancestors});
    ancestors.append(nodes.size() - 1);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), ancestors, nodes);
}

// The window's accessibility tree in reading order (depth first).
QList<Node> treeOf(QQuickWindow* window) {
    QAccessible::setActive(true);
    QList<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(window), {}, nodes);
    return nodes;
}

QString describe(const QList<Node>& nodes) {
    QStringList lines;
    for (const Node& node : nodes)
        lines << QStringLiteral("%1%2 %3").arg(QString(node.ancestors.size() * 2, u' '),
                                               QString::number(node.role, 16), node.name);
    return lines.join(u'\n');
}

bool holds(const QList<Node>& nodes, Role role, const QString& name) {
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const Node& node) { return node.role == role && node.name == name; });
}

const Node* find(const QList<Node>& nodes, Role role, const QString& name) {
    for (const Node& node : nodes) {
        if (node.role == role && node.name == name)
            return &node;
    }
    return nullptr;
}

// A text is read as shown, or (a masked serial) in the words that say it.
bool reads(const QList<Node>& nodes, const QString& text) {
    const QString spoken = spokenMaskedSerial(text);
    const QString words = spoken.isEmpty() ? text : spoken;
    return std::any_of(nodes.begin(), nodes.end(), [&](const Node& node) {
        return node.name.contains(words) || node.description.contains(words);
    });
}

// The window's texts a user sees: shown, not empty, not an icon's glyph (icons draw a ligature
// in the icon font and are decorative), not a key hint (read in words on its button, see
// keyHintsAreReadAsWords).
QStringList shownTexts(QQuickItem* item) {
    QStringList texts;
    if (!item || !item->isVisible() || item->opacity() == 0 ||
        item->objectName() == QLatin1String("shortcutHint"))
        return texts;
    if (item->inherits("QQuickText") && item->property("textStyle").isValid()) {
        const QString text = item->property("text").toString().trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    for (QQuickItem* child : item->childItems())
        texts << shownTexts(child);
    return texts;
}

// Roles whose name is what a screen reader reads for the node and everything in it.
bool readsAsOne(Role role) {
    return role == QAccessible::StaticText || role == QAccessible::Heading ||
           role == QAccessible::Button || role == QAccessible::ListItem;
}

AssistantPageState withNotice(AssistantPageState state) {
    state.notice = QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。");
    return state;
}

QQuickItem* buttonNamed(QQuickWindow* window, const QString& name) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    QList<QAccessibleInterface*> pending{root};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        if ((node->role() == QAccessible::Button || node->role() == QAccessible::RadioButton) &&
            node->text(QAccessible::Name) == name)
            return qobject_cast<QQuickItem*>(node->object());
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    return nullptr;
}

bool pressThroughAccessibility(QQuickItem* button) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
    if (!node || !node->actionInterface())
        return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool isInside(QQuickItem* item, QQuickItem* ancestor) {
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// The announcements as a screen reader gets them, an assertive one marked "assertive: ": from
// Qt 6.8 Qt's announcement events, before it the page's announcer, a notification shown anew
// for each.
struct Announcements {
    static QStringList& words() {
        static QStringList list;
        return list;
    }
    static void add(const QString& message, bool assertive) {
        words() << (assertive ? QStringLiteral("assertive: ") + message : message);
    }
    static void record(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
            add(announcement->message(),
                announcement->politeness() == QAccessible::AnnouncementPoliteness::Assertive);
        }
#else
        QAccessibleInterface* node = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && node &&
            node->role() == QAccessible::Notification)
            add(node->text(QAccessible::Name), event->object()->property("assertive").toBool());
#endif
    }
};

// A text on screen that no line has to carry, and why.
struct Unspoken {
    const char* what;
    const char* reason;
    bool (*matches)(QQuickItem* text);
};

const Unspoken unspokenTexts[] = {
    {"icon glyphs", "decorative and ignored for accessibility: their text is a ligature name",
     [](QQuickItem* text) {
         return text->parentItem() && text->parentItem()->property("codePoint").isValid();
     }},
    {"step badges", "heard as \"第 N 步\" in their step's line",
     [](QQuickItem* text) {
         QQuickItem* badge = text->parentItem();
         return badge && badge->property("number").isValid() &&
                badge->property("accessibleText").toString().startsWith(QStringLiteral("第 "));
     }},
    {"the product's name", "the window's title: heard as the window's name when it gets the focus",
     [](QQuickItem* text) {
         for (QQuickItem* item = text; item; item = item->parentItem()) {
             if (item->objectName() == QLatin1String("flowPanelHeader"))
                 return true;
         }
         return false;
     }},
    {"key-hint chips", "heard as their button's description in words",
     [](QQuickItem* text) {
         return text->parentItem() &&
                text->parentItem()->objectName() == QLatin1String("shortcutHint");
     }},
};

// The texts a user sees in `item`, each as a screen reader has to say it: shown (also not
// faded out), not empty, not one of unspokenTexts; a masked serial in the words that say it
// ("尾号 2C4D"), nothing for one too short to show a part.
QStringList textsToHear(QQuickItem* item) {
    QStringList texts;
    if (!item || !item->isVisible() || item->opacity() == 0)
        return texts;
    if (item->inherits("QQuickText")) {
        const bool unspoken = std::any_of(std::begin(unspokenTexts), std::end(unspokenTexts),
                                          [&](const Unspoken& rule) { return rule.matches(item); });
        const QString text = item->property("text").toString().trimmed();
        const QString spoken = spokenMaskedSerial(text);
        if (!unspoken && !text.isEmpty() && !text.startsWith(QStringLiteral("••••")))
            texts << text;
        else if (!unspoken && !spoken.isEmpty())
            texts << spoken;
    }
    for (QQuickItem* child : item->childItems())
        texts << textsToHear(child);
    return texts;
}

// The stops Tab reaches, going round from `from`.
QList<QQuickItem*> tabStopsFrom(QQuickItem* from) {
    QList<QQuickItem*> stops;
    for (QQuickItem* item = from->nextItemInFocusChain(true);
         item && item != from && !stops.contains(item) && stops.size() < 500;
         item = item->nextItemInFocusChain(true))
        stops << item;
    return stops;
}

QString spokenNameAndDescription(QObject* object) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    if (!node)
        return {};
    return node->text(QAccessible::Name) + u'\n' + node->text(QAccessible::Description);
}

// What a screen reader user hears without looking around: the announcements, what each stop
// of Tab (going round from `tabFrom`) and each control says, and the window's title.
QStringList heardLines(QQuickWindow* window, QQuickItem* tabFrom, const QStringList& announced) {
    QStringList lines = announced;
    lines << window->title();
    for (QQuickItem* stop : tabStopsFrom(tabFrom))
        lines << spokenNameAndDescription(stop);
    for (const Node& node : treeOf(window)) {
        if (node.role == QAccessible::Button || node.role == QAccessible::RadioButton ||
            node.role == QAccessible::CheckBox || node.role == QAccessible::Link)
            lines << node.name + u'\n' + node.description;
    }
    return lines;
}

// The texts of `texts` that no line of `heard` says.
QStringList unheard(const QStringList& texts, const QStringList& heard) {
    QStringList missing;
    for (const QString& text : texts) {
        if (!std::any_of(heard.begin(), heard.end(),
                         [&](const QString& line) { return line.contains(text); }))
            missing << text;
    }
    return missing;
}

// The names of the stops that Tab (or Shift+Tab) reaches one after another from the focus.
QStringList tabThrough(QQuickWindow* window, int presses, bool forward = true) {
    QStringList names;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(window->activeFocusItem());
        names << (node ? node->text(QAccessible::Name) : QString());
    }
    return names;
}
} // namespace

class PageAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        // Without a screen reader Qt drops accessibility events before any handler sees them.
        if (QPlatformAccessibility* platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
#endif
    }

    // For each stage: every text the card shows is read (by its own node, its row's or its
    // control's), the composed nodes have their roles and words, no hidden node is in the
    // tree and no node repeats what the node around it already reads.
    void everyShownTextIsRead_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QList<ExpectedNode>>("expected");
        const Role text = QAccessible::StaticText;
        const Role heading = QAccessible::Heading;
        const Role button = QAccessible::Button;
        const QString phone = QStringLiteral("Xiaomi Redmi Note 12 Turbo");
        QTest::newRow("noDevice")
            << stateOf(Stage::noDevice)
            << QList<ExpectedNode>{
                   {text, "未连接手机"},
                   {heading, "连接你的 Android 手机"},
                   {text, "使用数据线连接电脑。识别成功后，会自动进入下一步。"},
                   {text, "(已完成|当前步骤|未完成)：使用支持数据传输的数据线.*"},
                   {button, "查看教程"},
                   {button, "重新检测"},
                   {button, "还是检测不到手机？"},
               };
        QTest::newRow("noDevice, notice")
            << withNotice(stateOf(Stage::noDevice))
            << QList<ExpectedNode>{
                   {text, "仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。"}};
        PageScenario unreachable;
        unreachable.stage = Stage::noDevice;
        unreachable.usb = QStringLiteral("oppoDebuggingUnreachable");
        QTest::newRow("noDevice, USB debugging unreachable")
            << pageStateFor(unreachable)
            << QList<ExpectedNode>{
                   {text, "已完成：使用支持数据传输的数据线.*已通过 USB 发现手机（OPPO / realme）"},
                   {text, "已完成：打开手机的 USB 调试.*"},
                   {text, "未完成：在手机上允许这台电脑调试.*"},
                   {text, "手机已打开 USB 调试，但助手无法访问它.*请关闭其他正在连接手机的软件.*"}};
        QTest::newRow("phoneConfirmationRequired")
            << stateOf(Stage::phoneConfirmationRequired)
            << QList<ExpectedNode>{{heading, ".+"}, {text, "第 1 步：.+"}, {text, "第 2 步：.+"}};
        QTest::newRow("chooseDevice") << stateOf(Stage::chooseDevice)
                                      << QList<ExpectedNode>{
                                             {heading, "请选择要修复的手机"},
                                             {button, phone + " 尾号 2C4D"},
                                             {button, "OPPO Find X8 尾号 HJ2F"},
                                         };
        QTest::newRow("checkingPhone")
            << stateOf(Stage::checkingPhone) << QList<ExpectedNode>{{heading, ".+"}};
        QTest::newRow("appMissing") << stateOf(Stage::appMissing)
                                    << QList<ExpectedNode>{
                                           {heading, "请先在手机上安装Zorvan"},
                                           {text, "设备：" + phone + " 尾号 2C4D"},
                                           {text, "Zorvan：没有检测到Zorvan，未安装"},
                                       };
        QTest::newRow("appNeedsUpdate") << stateOf(Stage::appNeedsUpdate)
                                        << QList<ExpectedNode>{
                                               {text, "当前版本：4\\.3\\.2.*，需要更新"},
                                               {text, "最低支持：.+"},
                                           };
        QTest::newRow("ready") << stateOf(Stage::ready)
                               << QList<ExpectedNode>{
                                      {text, phone},
                                      {heading, "手机已连接，可以开始修复"},
                                      {text, "设备：" + phone + " 尾号 2C4D"},
                                      {text, "Zorvan：4\\.6\\.0.*，满足要求"},
                                      {text, "自动恢复：尚未开启，待修复"},
                                      {button, "开始修复"},
                                  };
        QTest::newRow("fixing") << stateOf(Stage::fixing)
                                << QList<ExpectedNode>{
                                       {heading, "正在为Zorvan开启恢复能力"},
                                       {text, "写入修复授权，进行中"},
                                       {text, "完成前请不要拔掉数据线，也不要锁定手机"},
                                   };
        QTest::newRow("success") << stateOf(Stage::success)
                                 << QList<ExpectedNode>{
                                        {heading, "Zorvan已开启自动恢复能力"},
                                        {text, "自动恢复：已开启，已验证"},
                                        {text, "接下来就交给Zorvan哦。现在可以断开手机.+"},
                                        {button, "完成并退出"},
                                        {button, "高级选项"},
                                    };
        QTest::newRow("alreadyFixed") << stateOf(Stage::alreadyFixed)
                                      << QList<ExpectedNode>{{text, "自动恢复：已开启，已验证"}};
        QTest::newRow("revoking") << stateOf(Stage::revoking)
                                  << QList<ExpectedNode>{{heading, ".+"}, {text, ".+，进行中"}};
        QTest::newRow("failure") << stateOf(Stage::failure, "oppo", Code::grantRejected)
                                 << QList<ExpectedNode>{{heading, ".+"},
                                                        {text, "第 1 步：.+"},
                                                        {button, "重新检测"}};
        QTest::newRow("failure without phone")
            << stateOf(Stage::failure, "none", Code::adbUnavailable)
            << QList<ExpectedNode>{{heading, ".+"}, {text, "未连接手机"}};
    }
    void everyShownTextIsRead() {
        QFETCH(AssistantPageState, state);
        QFETCH(QList<ExpectedNode>, expected);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        const QList<Node> nodes = treeOf(scene.window());
        const QString tree = describe(nodes);

        for (const ExpectedNode& node : expected) {
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(node.pattern));
            QVERIFY2(std::any_of(nodes.begin(), nodes.end(),
                                 [&](const Node& n) {
                                     return n.role == node.role && pattern.match(n.name).hasMatch();
                                 }),
                     qPrintable(QStringLiteral("no %1 node \"%2\" in\n%3")
                                    .arg(QString::number(node.role, 16), node.pattern, tree)));
        }
        for (const QString& text : shownTexts(scene.window()->contentItem()))
            QVERIFY2(reads(nodes, text),
                     qPrintable(QStringLiteral("\"%1\" is not read in\n%2").arg(text, tree)));
        for (int i = 0; i < nodes.size(); ++i) {
            const Node& node = nodes[i];
            QVERIFY2(!node.invisible, qPrintable("hidden node in the tree: " + node.name));
            // Urgency travels in announcements; VoiceOver leaves alerts out of the tree.
            QVERIFY2(node.role != QAccessible::AlertMessage,
                     qPrintable("an alert in the tree: " + node.name));
            // The card's title is read once, by its heading: no group or other node repeats it
            // (the announcer's last message is what was spoken, not part of the window).
            if (node.role == QAccessible::Heading) {
                for (int j = 0; j < nodes.size(); ++j)
                    QVERIFY2(j == i || nodes[j].role == QAccessible::Notification ||
                                 !nodes[j].name.contains(node.name),
                             qPrintable(QStringLiteral("\"%1\" is read twice, by \"%2\"")
                                            .arg(node.name, nodes[j].name)));
            }
            for (int ancestor : node.ancestors) {
                const Node& outer = nodes[ancestor];
                QVERIFY2(!readsAsOne(outer.role) || node.name.isEmpty() ||
                             !outer.name.contains(node.name),
                         qPrintable(QStringLiteral("\"%1\" is read twice, inside \"%2\"")
                                        .arg(node.name, outer.name)));
            }
        }
    }

    // For each card and dialog: every text it shows is heard in its announcement, at a stop of
    // Tab or in a control's name or description; unspokenTexts lists the texts that need not
    // be, and why. The flow panel and the top bar are checked with every card.
    void everyLineIsHeard_data() {
        QTest::addColumn<AssistantPageState>("state");
        // Then opened: a section by its title, or a dialog ("tutorial", "diagnostics",
        // "revoke"), "tutorial" with its section opened as well.
        QTest::addColumn<QString>("open");
        PageScenario bare;
        bare.stage = Stage::noDevice;
        bare.usb = QStringLiteral("none");
        PageScenario unreachable = bare;
        unreachable.usb = QStringLiteral("oppoDebuggingUnreachable");
        PageScenario identical;
        identical.stage = Stage::chooseDevice;
        identical.identicalPhones = true;
        const QString troubleshooting = QStringLiteral("还是检测不到手机？");
        for (Stage stage :
             {Stage::initializing, Stage::scanning, Stage::noDevice,
              Stage::phoneConfirmationRequired, Stage::connectionUnstable,
              Stage::unsupportedDeviceState, Stage::chooseDevice, Stage::checkingPhone,
              Stage::appMissing, Stage::appNeedsUpdate, Stage::ready, Stage::alreadyFixed,
              Stage::fixing, Stage::success, Stage::revoking})
            QTest::newRow(qPrintable(stageName(stage))) << stateOf(stage) << QString();
        QTest::newRow("noDevice, notice") << withNotice(stateOf(Stage::noDevice)) << QString();
        QTest::newRow("noDevice, USB debugging unreachable")
            << pageStateFor(unreachable) << QString();
        QTest::newRow("noDevice, more hints opened") << pageStateFor(bare) << troubleshooting;
        QTest::newRow("chooseDevice, identical phones") << pageStateFor(identical) << QString();
        QTest::newRow("success, advanced options opened")
            << stateOf(Stage::success) << QStringLiteral("高级选项");
        QTest::newRow("failure, OPPO on ColorOS 16")
            << stateOf(Stage::failure, "oppo", Code::grantRejected) << QString();
        QTest::newRow("failure, Xiaomi verification")
            << stateOf(Stage::failure, "xiaomi", Code::verificationFailed) << QString();
        QTest::newRow("failure without phone")
            << stateOf(Stage::failure, "none", Code::adbUnavailable) << QString();
        QTest::newRow("tutorial") << stateOf(Stage::noDevice) << QStringLiteral("tutorial");
        QTest::newRow("tutorial, more hints opened")
            << stateOf(Stage::noDevice) << QStringLiteral("tutorial, more hints");
        QTest::newRow("diagnostics")
            << stateOf(Stage::failure, "xiaomi", Code::timeout) << QStringLiteral("diagnostics");
        QTest::newRow("revoke confirmation") << stateOf(Stage::success) << QStringLiteral("revoke");
    }
    void everyLineIsHeard() {
#ifndef ZORVAN_HAVE_GUI_PRIVATE
        QSKIP("Qt6::GuiPrivate was not found: without Qt's private platform header the test "
              "cannot switch accessibility on, and Qt drops the announcements it checks");
#endif
        QFETCH(AssistantPageState, state);
        QFETCH(QString, open);
        const Stage before = state.stage == Stage::scanning ? Stage::initializing : Stage::scanning;
        PageScene scene(stateOf(before));
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        scene.setState(state);
        // A progress card is news only once it has lasted a moment.
        QTRY_VERIFY(!Announcements::words().isEmpty());
        scene.settle();

        QQuickItem* shown = scene.window()->contentItem();
        QQuickItem* tabFrom = shown;
        QObject* dialog = nullptr;
        if (open == QLatin1String("tutorial") || open.startsWith(QLatin1String("tutorial,"))) {
            QMetaObject::invokeMethod(scene.page(), "openTutorial");
            QTRY_VERIFY((dialog = scene.page()->findChild<QObject*>("tutorialDialog")));
        } else if (open == QLatin1String("diagnostics")) {
            QMetaObject::invokeMethod(scene.page(), "openDiagnostics");
            QTRY_VERIFY((dialog = scene.page()->findChild<QObject*>("diagnosticsDialog")));
        } else if (open == QLatin1String("revoke")) {
            QVERIFY(
                pressThroughAccessibility(buttonNamed(scene.window(), QStringLiteral("高级选项"))));
            QQuickItem* revoke = nullptr;
            QTRY_VERIFY((revoke = buttonNamed(scene.window(), QStringLiteral("撤销修复能力"))));
            QVERIFY(pressThroughAccessibility(revoke));
            QTRY_VERIFY((dialog = scene.page()->findChild<QObject*>("revokeConfirmDialog")));
        } else if (!open.isEmpty()) {
            QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), open)));
        }
        if (dialog) {
            QTRY_VERIFY(dialog->property("opened").toBool());
            tabFrom = dialog->property("contentItem").value<QQuickItem*>();
            shown = tabFrom->parentItem();
            if (open.endsWith(QLatin1String("more hints")))
                QVERIFY(pressThroughAccessibility(
                    buttonNamed(scene.window(), QStringLiteral("还是检测不到手机？"))));
        }
        // Opened sections have finished growing.
        QTest::qWait(0);
        QTRY_COMPARE_WITH_TIMEOUT(textsToHear(shown), textsToHear(shown), 5000);
        scene.settle();
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);

        const QStringList heard = heardLines(scene.window(), tabFrom, Announcements::words());
        const QStringList missing = unheard(textsToHear(shown), heard);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("never heard:\n  %1\nheard:\n  %2")
                                                   .arg(missing.join(QStringLiteral("\n  ")),
                                                        heard.join(QStringLiteral("\n  ")))));
    }

    // Tab reaches a card's main action first, then each numbered step, read as its number and
    // text, then the card's other controls; Shift+Tab goes back the same way.
    void stepsFollowTheMainAction_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QStringList>("afterMainAction");
        QTest::newRow("failure, OPPO on ColorOS 16")
            << stateOf(Stage::failure, "oppo", Code::grantRejected)
            << QStringList{"按以下顺序检查",
                           "第 1 步：在手机设置中把系统语言切换为 English",
                           "第 2 步：进入开发者选项（Developer options），打开“Disable system "
                           "optimization”",
                           "第 3 步：拔掉数据线重新连接，然后回到助手重新修复",
                           "第 4 步：修复完成后，可以把系统语言改回中文",
                           "打开连接教程",
                           "诊断日志",
                           "复制诊断日志"};
        QTest::newRow("phoneConfirmationRequired")
            << stateOf(Stage::phoneConfirmationRequired)
            << QStringList{"第 1 步：勾选“始终允许使用这台计算机进行调试”",
                           "第 2 步：点击“允许”，然后保持手机解锁", "打开连接教程"};
        QTest::newRow("ready: the facts after the main action")
            << stateOf(Stage::ready)
            << QStringList{"设备：Xiaomi Redmi Note 12 Turbo 尾号 2C4D",
                           "系统：Android 14 · HyperOS 2", "Zorvan：4.6.0-1300，满足要求",
                           "自动恢复：尚未开启，待修复", "检测其他手机"};
    }
    void stepsFollowTheMainAction() {
        QFETCH(AssistantPageState, state);
        QFETCH(QStringList, afterMainAction);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        QQuickItem* mainAction = scene.window()->activeFocusItem();
        QTRY_VERIFY((mainAction = scene.window()->activeFocusItem()) &&
                    mainAction->objectName() == QLatin1String("pressableButton"));
        const QString mainName = spokenNameAndDescription(mainAction).section(u'\n', 0, 0);

        QCOMPARE(tabThrough(scene.window(), int(afterMainAction.size())), afterMainAction);
        QStringList back = afterMainAction;
        std::reverse(back.begin(), back.end());
        back.removeFirst();
        back << mainName;
        QCOMPARE(tabThrough(scene.window(), int(back.size()), false), back);
        // Entered from before the card (the top bar), Tab comes to the main action first.
        const QString beforeCard = tabThrough(scene.window(), 1, false).first();
        QCOMPARE(beforeCard, QStringLiteral("打开连接教程"));
        QCOMPARE(tabThrough(scene.window(), 2), (QStringList{mainName, afterMainAction.first()}));
    }

    // Opening or closing a section says its new state once, without moving the focus.
    void sectionsSayWhatTheyDid_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("advanced options") << stateOf(Stage::success) << "高级选项"
                                          << QStringList{"高级选项，已展开", "高级选项，已收起"};
        QTest::newRow("no-phone card")
            << stateOf(Stage::noDevice) << "还是检测不到手机？"
            << QStringList{"还是检测不到手机？已展开", "还是检测不到手机？已收起"};
    }
    void sectionsSayWhatTheyDid() {
#ifndef ZORVAN_HAVE_GUI_PRIVATE
        QSKIP("Qt6::GuiPrivate was not found: Qt drops the announcements this test checks");
#endif
        QFETCH(AssistantPageState, state);
        QFETCH(QString, section);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        QQuickItem* title = buttonNamed(scene.window(), section);
        QVERIFY(title);
        title->forceActiveFocus(Qt::TabFocusReason);
        // Past the time in which a new card takes no key.
        scene.useManualClock();
        scene.elapse(resultSettleTime);
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        tapKey(scene.window(), Qt::Key_Space);
        scene.settle();
        tapKey(scene.window(), Qt::Key_Space);
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        QTEST(Announcements::words(), "said");
        QCOMPARE(scene.window()->activeFocusItem(), title);
    }

    // The brands are one choice: radio buttons, the chosen one checked. Tab enters them on the
    // chosen brand and the next Tab leaves them; arrow keys move the choice and the focus
    // together, round the ends.
    void brandsAreOneChoice() {
        PageScene scene(stateOf(Stage::noDevice));
        QVERIFY(scene.isReady());
        QMetaObject::invokeMethod(scene.page(), "openTutorial");
        QObject* dialog = scene.page()->findChild<QObject*>("tutorialDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto brandNode = [&](const QString& label) {
            const QList<Node> nodes = treeOf(scene.window());
            const Node* node = find(nodes, QAccessible::RadioButton, label);
            return node ? std::optional<Node>(*node) : std::nullopt;
        };
        const auto xiaomi = brandNode(QStringLiteral("小米 / 红米"));
        const auto oppo = brandNode(QStringLiteral("OPPO / 一加"));
        QVERIFY2(xiaomi && oppo, qPrintable(describe(treeOf(scene.window()))));
        QVERIFY(xiaomi->state.checkable && xiaomi->state.checked);
        QVERIFY(oppo->state.checkable && !oppo->state.checked);

        QTest::keyClick(scene.window(), Qt::Key_Tab);
        QCOMPARE(tabThrough(scene.window(), 2), (QStringList{"手机品牌", "小米 / 红米"}));
        // The next Tab leaves the brands for the steps.
        QCOMPARE(tabThrough(scene.window(), 1),
                 QStringList{"小米 / 红米，MIUI / HyperOS。不同系统版本的菜单名称可能略有差异"});
        QCOMPARE(tabThrough(scene.window(), 1, false), QStringList{"小米 / 红米"});

        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        QTest::keyClick(scene.window(), Qt::Key_Down);
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        QAccessibleInterface* focused =
            QAccessible::queryAccessibleInterface(scene.window()->activeFocusItem());
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("OPPO / 一加"));
        QVERIFY(focused->state().checked);
        QVERIFY(!brandNode(QStringLiteral("小米 / 红米"))->state.checked);
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        QCOMPARE(Announcements::words(),
                 QStringList{"OPPO / 一加。第 1 步：打开开发者模式。打开“设置 → 关于本机”。"});
#endif
        // Round the ends: up from the first brand chooses the last.
        QTest::keyClick(scene.window(), Qt::Key_Up);
        QTest::keyClick(scene.window(), Qt::Key_Left);
        focused = QAccessible::queryAccessibleInterface(scene.window()->activeFocusItem());
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("其他品牌"));
        QVERIFY(brandNode(QStringLiteral("其他品牌"))->state.checked);
        // Tab from before the brands comes to the chosen one.
        QCOMPARE(tabThrough(scene.window(), 1, false), QStringList{"手机品牌"});
        QCOMPARE(tabThrough(scene.window(), 1), QStringList{"其他品牌"});
    }

    // A button's key hint is read after its name as words, with the platform's key; a disabled
    // button shows no hint and has none read.
    void keyHintsAreReadAsWords_data() {
        QTest::addColumn<AssistantPageState>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("description");
#ifdef Q_OS_MACOS
        const QString reload = QStringLiteral("⌘R");
        const QString reloadWords = QStringLiteral("快捷键 Command+R");
#else
        const QString reload = QStringLiteral("Ctrl+R");
        const QString reloadWords = QStringLiteral("快捷键 Ctrl+R");
#endif
        const QString returnWords = QStringLiteral("快捷键 回车");
        // The auto-detect note beside the button is read after the hint.
        const QString autoDetect = QStringLiteral("。正在自动检测");
        QTest::newRow("noDevice") << stateOf(Stage::noDevice) << "重新检测" << reload
                                  << reloadWords + autoDetect;
        QTest::newRow("connectionUnstable") << stateOf(Stage::connectionUnstable) << "重新检测"
                                            << reload << reloadWords + autoDetect;
        QTest::newRow("failure") << stateOf(Stage::failure, "oppo", Code::timeout) << "重新检测"
                                 << reload << reloadWords;
        QTest::newRow("phoneConfirmationRequired")
            << stateOf(Stage::phoneConfirmationRequired) << "我已允许"
            << "↵" << returnWords + autoDetect;
        QTest::newRow("ready") << stateOf(Stage::ready) << "开始修复"
                               << "↵" << returnWords;
        QTest::newRow("success") << stateOf(Stage::success) << "完成并退出"
                                 << "↵" << returnWords;
        QTest::newRow("appMissing") << stateOf(Stage::appMissing) << "安装好了，重新检测"
                                    << "↵" << returnWords;
        QTest::newRow("ready, busy")
            << busy(stateOf(Stage::ready)) << "开始修复" << QString() << QString();
    }
    void keyHintsAreReadAsWords() {
        QFETCH(AssistantPageState, state);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        PageScene scene(state);
        QVERIFY(scene.isReady());
        const QList<Node> nodes = treeOf(scene.window());
        const auto node = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) {
            return n.role == QAccessible::Button && n.name == button;
        });
        QVERIFY2(node != nodes.end(), qPrintable(describe(nodes)));
        QTEST(node->description, "description");
        QQuickItem* control = scene.control(button);
        QVERIFY(control);
        auto* chip = control->findChild<QQuickItem*>(QStringLiteral("shortcutHint"));
        QVERIFY(chip);
        QString chipText;
        for (QQuickItem* part : chip->childItems()) {
            if (chip->isVisible() && part->inherits("QQuickText"))
                chipText = part->property("text").toString();
        }
        QCOMPARE(chipText, shown);
    }

    // A collapsed section's content is not in the tree until the section opens; a closed
    // dialog is not either.
    void hiddenContentIsLeftOut() {
        PageScene scene(stateOf(Stage::success));
        QVERIFY(scene.isReady());
        const QStringList advanced{QStringLiteral("复制诊断日志"), QStringLiteral("撤销修复能力")};
        QList<Node> nodes = treeOf(scene.window());
        for (const QString& name : advanced)
            QVERIFY2(!reads(nodes, name), qPrintable(name));
        QVERIFY(!std::any_of(nodes.begin(), nodes.end(),
                             [](const Node& node) { return node.role == QAccessible::Dialog; }));

        QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), QStringLiteral("高级选项"))));
        for (const QString& name : advanced)
            QTRY_VERIFY2(holds(treeOf(scene.window()), QAccessible::Button, name),
                         qPrintable(name));
    }

    // Each stage change, by the controller or after a press, is announced once: the card's
    // title, subtitle and the phone it names; a failure assertively; a progress card once it
    // has lasted. The no-phone card announces what changes on it by itself. The keyboard focus
    // stays where it was.
    void stageChangeIsAnnouncedOnce_data() {
        QTest::addColumn<AssistantPageState>("from");
        QTest::addColumn<QString>("press");
        QTest::addColumn<AssistantPageState>("to");
        QTest::addColumn<QStringList>("announced");
        const QString phone = QStringLiteral("Xiaomi Redmi Note 12 Turbo");
        // The no-phone card begins with its title and says each row's state.
        const QString noPhone = QStringLiteral(
            "连接你的 Android 手机。使用数据线连接电脑。识别成功后，会自动进入下一步。未完成：使用"
            "支持数据传输的数据线，部分充电线无法连接设备。未完成：打开手机的 USB "
            "调试，在开发者选项"
            "中开启，不同品牌位置不同。未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终允许”，"
            "再点击允许");
        QTest::newRow("phone found in the background")
            << stateOf(Stage::noDevice) << QString() << stateOf(Stage::ready)
            << QStringList{
                   "手机已连接，可以开始修复。修复会为Zorvan开启自动恢复能力，通常几秒钟即可"
                   "完成。" +
                   phone};
        QTest::newRow("repair pressed")
            << stateOf(Stage::ready) << "开始修复" << stateOf(Stage::fixing)
            << QStringList{"正在为Zorvan开启恢复能力。通常几秒内完成，请保持手机解锁。" + phone +
                           "。完成前请不要拔掉数据线，也不要锁定手机"};
        QTest::newRow("repaired, with the card's notice")
            << stateOf(Stage::fixing) << QString() << stateOf(Stage::success)
            << QStringList{
                   "Zorvan已开启自动恢复能力。修复已完成，授权状态已经过验证。之后无障碍"
                   "服务被系统关闭时，Zorvan会尝试自动恢复。" +
                   phone +
                   "。接下来就交给Zorvan哦。现在可以断开手机，并关闭 USB 调试和开发者模式，"
                   "已经授予的权限不会受影响。这个助手也完成使命啦，不再需要时可以直接删除。"};
        QTest::newRow("an old app: the update notice last")
            << stateOf(Stage::checkingPhone) << QString() << stateOf(Stage::appNeedsUpdate)
            << QStringList{
                   "请将Zorvan更新到新版本。当前版本暂不支持自动恢复能力，更新后才能继续修复。" +
                   phone +
                   "。请在手机应用商店或Zorvan官网更新Zorvan，无需重新连接手机或重启本"
                   "助手。"};
        QTest::newRow("failure, assertive")
            << stateOf(Stage::fixing) << QString()
            << stateOf(Stage::failure, "xiaomi", Code::unknown)
            << QStringList{"assertive: 暂时无法完成修复。请重新插拔数据线后再试。如果仍然失败，"
                           "请复制诊断信息联系我们。" +
                           phone};
        QTest::newRow("failure without a phone: none named")
            << stateOf(Stage::scanning) << QString()
            << stateOf(Stage::failure, "none", Code::adbUnavailable)
            << QStringList{
                   "assertive: 修复工具启动失败。请重新打开本软件。如果仍然失败，请复制诊断信息"
                   "联系我们。"};
        QTest::newRow("same card, next stage")
            << stateOf(Stage::scanning) << QString() << stateOf(Stage::checkingPhone)
            << QStringList{"正在检查Zorvan。正在确认安装版本和自动恢复能力。"};
        QTest::newRow("revoked: the ready card says so first")
            << stateOf(Stage::revoking) << QString() << stateOf(Stage::ready)
            << QStringList{
                   "已撤销修复能力。手机已连接，可以开始修复。修复会为Zorvan开启自动恢复能力，"
                   "通常几秒钟即可完成。" +
                   phone};
        QTest::newRow("chooser: how many phones, and which")
            << stateOf(Stage::scanning) << QString() << stateOf(Stage::chooseDevice)
            << QStringList{"请选择要修复的手机。检测到多台手机，请确认本次需要操作的设备。共 2 台"
                           "手机：" +
                           phone + " 尾号 2C4D、OPPO Find X8 尾号 HJ2F"};
        QTest::newRow("busy, same stage")
            << stateOf(Stage::ready) << QString() << busy(stateOf(Stage::ready)) << QStringList{};
        PageScenario bare;
        bare.stage = Stage::noDevice;
        bare.usb = QStringLiteral("none");
        PageScenario charging = bare;
        charging.usb = QStringLiteral("vivoCharging");
        PageScenario unreachable = bare;
        unreachable.usb = QStringLiteral("oppoDebuggingUnreachable");
        QTest::newRow("poll, nothing new")
            << pageStateFor(bare) << QString() << busy(pageStateFor(bare)) << QStringList{};
        QTest::newRow("USB finds the phone")
            << pageStateFor(bare) << QString() << pageStateFor(charging)
            << QStringList{"已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）"};
        QTest::newRow("USB finds debugging that the assistant cannot reach")
            << pageStateFor(bare) << QString() << pageStateFor(unreachable)
            << QStringList{"已完成：使用支持数据传输的数据线，已通过 USB 发现手机（OPPO / "
                           "realme）。已完成：打开手机的 USB 调试，在开发者选项中开启，不同品牌位置"
                           "不同。手机已打开 USB 调试，但助手无法访问它。请关闭其他正在连接手机的"
                           "软件（例如其他手机助手或 Android Studio），然后重新插拔数据线。"};
        QTest::newRow("phone leaves the bus")
            << pageStateFor(charging) << QString() << pageStateFor(bare) << QStringList{};
        QTest::newRow("re-detect finds nothing, the red notice")
            << stateOf(Stage::scanning) << QString() << withNotice(stateOf(Stage::noDevice))
            << QStringList{noPhone, "assertive: 仍未检测到手机，请检查数据线和手机上的 USB 调试设置"
                                    "后再试。"};
        QTest::newRow("no phone listed, the bus shows one: the rows' states first")
            << stateOf(Stage::scanning) << QString() << pageStateFor(unreachable)
            << QStringList{
                   "连接你的 Android 手机。使用数据线连接电脑。识别成功后，会自动进入下一步。"
                   "已完成：使用支持数据传输的数据线，已通过 USB 发现手机（OPPO / realme）。"
                   "已完成：打开手机的 USB 调试，在开发者选项中开启，不同品牌位置不同。"
                   "未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终允许”，再点击允许。"
                   "手机已打开 USB 调试，但助手无法访问它。请关闭其他正在连接手机的软件（例如"
                   "其他手机助手或 Android Studio），然后重新插拔数据线。"};
    }
    void stageChangeIsAnnouncedOnce() {
#ifndef ZORVAN_HAVE_GUI_PRIVATE
        QSKIP("Qt6::GuiPrivate was not found: without Qt's private platform header the test "
              "cannot switch accessibility on, and Qt drops the events it checks");
#endif
        QFETCH(AssistantPageState, from);
        QFETCH(QString, press);
        QFETCH(AssistantPageState, to);
        PageScene scene(from);
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        if (!press.isEmpty()) {
            QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), press)));
            QVERIFY(!scene.controller().calls().isEmpty());
        }
        scene.setState(to);
        // Announced after the card has settled: wait for two more frames (a progress card
        // only once it has lasted).
        scene.settle();
        scene.settle();
        QFETCH(QStringList, announced);
        QTRY_COMPARE_WITH_TIMEOUT(Announcements::words(), announced, 5000);
        QAccessible::installUpdateHandler(nullptr);
        // Announcing takes no focus: it is on a control (the new card's primary action when the
        // focused one went away), or with the stage while the card offers none.
        QQuickItem* focused = scene.window()->activeFocusItem();
        QVERIFY(focused && (focused->objectName() == QLatin1String("pressableButton") ||
                            isInside(focused, scene.shown(QStringLiteral("stageContent")))));
    }

    // A progress card replaced before it has lasted is never heard: the card that replaces it
    // is, at once, also when it is the card from before the operation.
    void passingProgressIsNotAnnounced() {
#ifndef ZORVAN_HAVE_GUI_PRIVATE
        QSKIP("Qt6::GuiPrivate was not found: without Qt's private platform header the test "
              "cannot switch accessibility on, and Qt drops the events it checks");
#endif
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        // Without waiting for frames in between: well within the delay.
        scene.controller().setState(stateOf(Stage::scanning));
        scene.controller().setState(stateOf(Stage::checkingPhone));
        scene.controller().setState(stateOf(Stage::ready));
        const QString ready =
            QStringLiteral("手机已连接，可以开始修复。修复会为Zorvan开启自动恢复能力，通常几秒钟即"
                           "可完成。Xiaomi Redmi Note 12 Turbo");
        QTRY_COMPARE(Announcements::words(), QStringList{ready});

        // One that lasts is heard, after the card before it.
        scene.controller().setState(stateOf(Stage::checkingPhone));
        QTRY_COMPARE_WITH_TIMEOUT(
            Announcements::words(),
            (QStringList{ready, "正在检查Zorvan。正在确认安装版本和自动恢复能力。"}), 5000);
        QAccessible::installUpdateHandler(nullptr);
    }

    // A dialog takes the focus and is named by its title; closed, it gives the focus back.
    void dialogsReturnTheFocus_data() {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("tutorial") << QByteArray("openTutorial") << "tutorialDialog"
                                  << "连接教程"
                                  << "选择手机品牌，按照步骤打开 USB 调试";
        QTest::newRow("diagnostics")
            << QByteArray("openDiagnostics") << "diagnosticsDialog"
            << "诊断日志"
            << "反馈问题时，复制下面的内容发给我们。已隐藏设备序列号和电脑用户名。";
    }
    void dialogsReturnTheFocus() {
        QFETCH(QByteArray, open);
        QFETCH(QString, dialogName);
        QFETCH(QString, title);
        QFETCH(QString, description);
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        QQuickItem* opener = buttonNamed(scene.window(), QStringLiteral("打开连接教程"));
        QVERIFY(opener);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(scene.window()->activeFocusItem(), opener);

        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        QMetaObject::invokeMethod(scene.page(), open.constData());
        QObject* dialog = scene.page()->findChild<QObject*>(dialogName);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        auto* popupItem = dialog->property("contentItem").value<QQuickItem*>()->parentItem();
        QTRY_VERIFY(isInside(scene.window()->activeFocusItem(), popupItem));
        const QList<Node> nodes = treeOf(scene.window());
        const Node* dialogNode = find(nodes, QAccessible::Dialog, title);
        QVERIFY2(dialogNode, qPrintable(describe(nodes)));
        QCOMPARE(dialogNode->description, description);
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        // Said once as it opens, politely.
        QCOMPARE(Announcements::words(), QStringList{title + "。" + description});
#endif

        // Escape before any key moved the focus inside: the screen reader never saw it leave,
        // so where it is is said.
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QTRY_VERIFY(!scene.page()->findChild<QObject*>(dialogName));
        QCOMPARE(scene.window()->activeFocusItem(), opener);
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        QCOMPARE(Announcements::words(), QStringList{"已回到“打开连接教程”"});
#endif
    }

    // A dialog left after Tab moved the focus inside it says nothing more: the screen reader
    // follows the focus back by itself. Closed by its own button, it says where the focus went.
    void closingADialogSaysWhereTheFocusWent_data() {
        QTest::addColumn<bool>("tabInside");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("Escape after Tab") << true << int(Qt::Key_Escape) << QStringList{};
        QTest::newRow("the close button, pressed at once")
            << false << 0 << QStringList{"已回到“诊断日志”"};
    }
    void closingADialogSaysWhereTheFocusWent() {
#ifndef ZORVAN_HAVE_GUI_PRIVATE
        QSKIP("Qt6::GuiPrivate was not found: Qt drops the announcements this test checks");
#endif
        QFETCH(bool, tabInside);
        QFETCH(int, closeKey);
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        treeOf(scene.window());
        QQuickItem* opener = buttonNamed(scene.window(), QStringLiteral("诊断日志"));
        QVERIFY(opener);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QMetaObject::invokeMethod(scene.page(), "openDiagnostics");
        QObject* dialog = scene.page()->findChild<QObject*>("diagnosticsDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        if (tabInside)
            QTest::keyClick(scene.window(), Qt::Key_Tab);
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        if (closeKey)
            QTest::keyClick(scene.window(), Qt::Key(closeKey));
        else
            QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), QStringLiteral("关闭"))));
        QTRY_VERIFY(!scene.page()->findChild<QObject*>("diagnosticsDialog"));
        QCOMPARE(scene.window()->activeFocusItem(), opener);
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        QTEST(Announcements::words(), "said");
    }

    // The revoke confirmation is named by its question and described by its warning and the
    // phone it acts on, which it says as it opens.
    void revokeConfirmationSaysItsWarning() {
        PageScene scene(stateOf(Stage::success));
        QVERIFY(scene.isReady());
        QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), QStringLiteral("高级选项"))));
        QQuickItem* revoke = nullptr;
        QTRY_VERIFY((revoke = buttonNamed(scene.window(), QStringLiteral("撤销修复能力"))));
        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        QVERIFY(pressThroughAccessibility(revoke));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = scene.page()->findChild<QObject*>("revokeConfirmDialog")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        const QString warning =
            QStringLiteral("撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。设备：Xiaomi Redmi "
                           "Note 12 Turbo 尾号 2C4D");
        const QList<Node> nodes = treeOf(scene.window());
        const Node* dialogNode = find(nodes, QAccessible::Dialog, QStringLiteral("撤销修复能力？"));
        QVERIFY2(dialogNode, qPrintable(describe(nodes)));
        QCOMPARE(dialogNode->description, warning);
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        QCOMPARE(Announcements::words(), QStringList{"撤销修复能力？" + warning});
#endif
    }

    // A screen reader's press action is no key press: the success card that has just appeared
    // holds its keys back until the result can have been heard, not its buttons' press action.
    void pressActionIsNotDelayed() {
        PageScene scene(stateOf(Stage::fixing));
        QVERIFY(scene.isReady());
        scene.useManualClock();
        scene.setState(stateOf(Stage::success));
        QQuickItem* quit = buttonNamed(scene.window(), QStringLiteral("完成并退出"));
        QVERIFY(quit);
        QTRY_VERIFY(quit->hasActiveFocus());
        tapKey(scene.window(), Qt::Key_Space);
        QCOMPARE(scene.quits(), 0);
        QVERIFY(pressThroughAccessibility(quit));
        QCOMPARE(scene.quits(), 1);
    }

    // A section's title says whether it is open; a brand button whether it is the chosen one,
    // and choosing another says that brand's first step.
    void statesAreSpoken() {
        PageScene scene(stateOf(Stage::success));
        QVERIFY(scene.isReady());
        const QString advanced = QStringLiteral("高级选项");
        const QList<Node> closed = treeOf(scene.window());
        const Node* section = find(closed, QAccessible::Button, advanced);
        QVERIFY(section);
        QVERIFY(section->state.expandable);
        QVERIFY(!section->state.expanded);
        QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), advanced)));
        QTRY_VERIFY(find(treeOf(scene.window()), QAccessible::Button, advanced)->state.expanded);

        QMetaObject::invokeMethod(scene.page(), "openTutorial");
        QObject* dialog = scene.page()->findChild<QObject*>("tutorialDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QList<Node> nodes = treeOf(scene.window());
        const Node* xiaomi = find(nodes, QAccessible::RadioButton, QStringLiteral("小米 / 红米"));
        const Node* vivo = find(nodes, QAccessible::RadioButton, QStringLiteral("vivo"));
        QVERIFY2(xiaomi && vivo, qPrintable(describe(nodes)));
        QVERIFY(xiaomi->state.checked);
        QVERIFY(!vivo->state.checked);
        const Node* troubleshooting =
            find(nodes, QAccessible::Button, QStringLiteral("还是检测不到手机？"));
        QVERIFY(troubleshooting);
        QVERIFY(troubleshooting->state.expandable);
        QVERIFY(!troubleshooting->state.expanded);

        Announcements::words().clear();
        QAccessible::installUpdateHandler(&Announcements::record);
        QVERIFY(pressThroughAccessibility(buttonNamed(scene.window(), QStringLiteral("vivo"))));
        scene.settle();
        QAccessible::installUpdateHandler(nullptr);
        nodes = treeOf(scene.window());
        QVERIFY(find(nodes, QAccessible::RadioButton, QStringLiteral("vivo"))->state.checked);
        QVERIFY(
            !find(nodes, QAccessible::RadioButton, QStringLiteral("小米 / 红米"))->state.checked);
#ifdef ZORVAN_HAVE_GUI_PRIVATE
        QCOMPARE(Announcements::words(),
                 QStringList{"vivo。第 1 步：打开开发者模式。打开“设置 → 关于手机 → 版本信息”。"});
#endif
    }

    // The tutorial's steps are read in order, each a stop of its own: a section's heading with
    // its number, its steps, then the brand's warning.
    void tutorialStepsAreReadInOrder() {
        PageScene scene(stateOf(Stage::ready));
        QVERIFY(scene.isReady());
        QMetaObject::invokeMethod(scene.page(), "openTutorial");
        QObject* dialog = scene.page()->findChild<QObject*>("tutorialDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        const QList<Node> nodes = treeOf(scene.window());
        const QStringList expected{
            "第 1 步：打开开发者模式",
            "打开“设置 → 我的设备 → 全部参数与信息”。",
            "连续点击“MIUI 版本”或“OS 版本”约 7 次。",
            "看到“您现在处于开发者模式”的提示。",
            "第 2 步：打开 USB 调试",
            "进入“设置 → 更多设置 → 开发者选项”。",
            "确认“开启开发者选项”已经打开。",
            "打开“USB 调试”与“USB 调试（安全设置）”。",
            "“USB 调试（安全设置）”必须打开，否则最后一步可能无法完成。",
        };
        QStringList read;
        for (const Node& node : nodes) {
            if (expected.contains(node.name)) {
                read << node.name;
                QVERIFY2(node.state.focusable, qPrintable(node.name));
            }
        }
        QCOMPARE(read, expected);
        // The section heading reads as one heading, not its number and title apart.
        QVERIFY(holds(nodes, QAccessible::Heading, expected.first()));
        QVERIFY(!holds(nodes, QAccessible::StaticText, QStringLiteral("第 1 步")));
    }
};

QTEST_MAIN(PageAccessibilityTest)
#include "tst_page_accessibility.moc"
