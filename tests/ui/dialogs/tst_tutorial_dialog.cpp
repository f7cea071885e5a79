/*
 * Drives the tutorial dialog in a live QML scene: picks a starting brand, opens it, clicks brand
 * chips and buttons, then reads the result from items found by object name. Each test has its own
 * DialogScene and goes through open(), which sets the brand before opening. The scene supplies the
 * dialog's `redetect` callback, which notes whether the dialog is still visible and then calls the
 * controller. Tests of closing and of detection read that note and the controller's call counter.
 */
#include "DialogScene.h"

#include <QTest>

namespace {

// `openAtRedetect` starts as true, so finding it false later proves both that the callback ran and
// that the dialog was already hidden by then.
const QByteArray tutorial = R"(
Item {
    id: scene
    property var controller: null
    property bool openAtRedetect: true
    TutorialDialog {
        id: dialog
        objectName: "dialog"
        redetect: () => {
            scene.openAtRedetect = dialog.visible;
            scene.controller.refresh(true);
        }
    }
}
)";

// These names are the endings of the chips' object names, such as "brandChip_vivo", and also the
// values that `startBrand` takes.
const QStringList brandNames{"xiaomi", "oppo", "vivo", "huawei", "honor", "samsung", "other"};

} // namespace

class TestTutorialDialog : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheGivenBrand_data();
    void startsOnTheGivenBrand();
    void everyOpeningStartsAgain();
    void troubleshootingScrollsToEndAndBrandChangeResets();
    void redetectClosesFirstEvenWhileBusy();
    void closesFromBarrierAndCloseButton();
    void sizeFollowsTheWindow_data();
    void sizeFollowsTheWindow();

private:
    static QObject* open(DialogScene& scene, const QString& startBrand);
    static QString text(QQuickItem* item, const char* part);
    static int stepRows(QQuickItem* section);
};

// `startBrand` has to be set before the call to open, because a change while the dialog is open
// does not move the selection. Returns nullptr if the dialog has not fully opened within 5
// seconds; callers must verify that.
QObject* TestTutorialDialog::open(DialogScene& scene, const QString& startBrand) {
    QObject* dialog = scene.root()->findChild<QObject*>("dialog");
    dialog->setProperty("startBrand", startBrand);
    QMetaObject::invokeMethod(dialog, "open");
    if (!QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 5000))
        return nullptr;
    return dialog;
}

// A missing part gives a marker such as "<no brandTitle>", so the comparison fails with the part's
// name instead of a null pointer being read.
QString TestTutorialDialog::text(QQuickItem* item, const char* part) {
    QQuickItem* found = DialogScene::partOf(item, QString::fromLatin1(part));
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(part);
}

// Gives -1 for a missing section, to tell it from a section with 0 steps.
int TestTutorialDialog::stepRows(QQuickItem* section) {
    return section ? int(DialogScene::partsOf(section, QStringLiteral("stepRow")).size()) : -1;
}

void TestTutorialDialog::startsOnTheGivenBrand_data() {
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("systems");
    QTest::addColumn<int>("usbSteps");

    // The last column counts the USB steps, 4 for oppo and 3 for the others. The developer steps
    // are 3 in each of these rows and are checked as a constant.
    QTest::newRow("xiaomi") << "xiaomi" << QStringLiteral("小米 / 红米") << "MIUI / HyperOS" << 3;
    QTest::newRow("oppo") << "oppo" << QStringLiteral("OPPO / 一加") << "ColorOS" << 4;
    QTest::newRow("honor") << "honor" << QStringLiteral("荣耀") << "MagicOS" << 3;
    QTest::newRow("other") << "other" << QStringLiteral("其他品牌") << "Android" << 3;
}

void TestTutorialDialog::startsOnTheGivenBrand() {
    QFETCH(QString, brand);
    QFETCH(QString, label);
    QFETCH(QString, systems);
    QFETCH(int, usbSteps);

    DialogScene scene(tutorial);
    QVERIFY(scene.isReady());
    QVERIFY(open(scene, brand));
    QQuickItem* panel = scene.one("tutorialPanel");
    QVERIFY(panel);

    QCOMPARE(text(panel, "brandTitle"), label);
    QCOMPARE(DialogScene::partOf(panel, "systemsBadge")->property("label").toString(), systems);
    QCOMPARE(stepRows(DialogScene::partOf(panel, "developerSection")), 3);
    QCOMPARE(stepRows(DialogScene::partOf(panel, "usbSection")), usbSteps);
    for (const QString& name : brandNames) {
        QQuickItem* chip = DialogScene::partOf(panel, "brandChip_" + name);
        QVERIFY2(chip, qPrintable(name));
        // Checked for each of the seven chips, so a second chip selected by mistake fails as well
        // as a missing selection.
        QCOMPARE(chip->property("selected").toBool(), name == brand);
    }
    QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
}

void TestTutorialDialog::everyOpeningStartsAgain() {
    DialogScene scene(tutorial);
    QVERIFY(scene.isReady());
    QObject* dialog = open(scene, QStringLiteral("xiaomi"));
    QVERIFY(dialog);
    // Moves away from the starting brand, so that the return to xiaomi after reopening can be
    // noticed. The panel is looked up anew at each step, so the test does not depend on it
    // surviving a close.
    scene.click(DialogScene::partOf(scene.one("tutorialPanel"), "brandChip_vivo"));
    QCOMPARE(text(scene.one("tutorialPanel"), "brandTitle"), QStringLiteral("vivo"));

    // A new starting brand while open does not move the selection.
    dialog->setProperty("startBrand", QStringLiteral("samsung"));
    QCOMPARE(text(scene.one("tutorialPanel"), "brandTitle"), QStringLiteral("vivo"));

    QMetaObject::invokeMethod(dialog, "close");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Neither the clicked vivo nor the samsung set meanwhile may remain: open() sets xiaomi again
    // and the dialog must start from it.
    QVERIFY(open(scene, QStringLiteral("xiaomi")));
    QCOMPARE(text(scene.one("tutorialPanel"), "brandTitle"), QStringLiteral("小米 / 红米"));
}

void TestTutorialDialog::troubleshootingScrollsToEndAndBrandChangeResets() {
    // The smallest window: the steps are taller than the page.
    DialogScene scene(tutorial, QSize(600, 520));
    QVERIFY(scene.isReady());
    QVERIFY(open(scene, QStringLiteral("xiaomi")));
    QQuickItem* panel = scene.one("tutorialPanel");
    QQuickItem* page = DialogScene::partOf(panel, "stepPage");
    // The furthest scroll position: with a content height of 900 and a page height of 400 it is
    // 500. It is a lambda because the content height changes when the troubleshooting list
    // unfolds.
    auto endY = [page] { return page->property("contentHeight").toReal() - page->height(); };
    // A precondition for the rest: if the steps fitted on the page, the end would be 0 and the
    // scroll checks would prove nothing.
    QVERIFY(endY() > 0);
    QCOMPARE(page->property("contentY").toReal(), 0.0);

    QQuickItem* section = DialogScene::partOf(panel, "troubleshooting");
    QCOMPARE(DialogScene::partOf(section, "header")->property("accessibilityLabel").toString(),
             QStringLiteral("还是检测不到手机？"));
    // Taken before the click. The test first waits for the end to move beyond this value, so the
    // position is then compared with the end of the unfolded list and not with the old one.
    const qreal collapsedEnd = endY();
    scene.click(DialogScene::partOf(section, "header"));
    QVERIFY(section->property("expanded").toBool());
    // The page follows the opening list down to its real end.
    QTRY_VERIFY(endY() > collapsedEnd);
    // (The page may round its position to whole pixels.)
    QTRY_VERIFY(qAbs(page->property("contentY").toReal() - endY()) < 1);

    // Another brand: its own troubleshooting section, collapsed, and the page at the top.
    QQuickItem* chip = DialogScene::partOf(panel, "brandChip_samsung");
    QVERIFY(chip);
    scene.click(chip);
    QCOMPARE(text(panel, "brandTitle"), QStringLiteral("三星"));
    // Looked up again because `section` belongs to the previous brand and may be gone after the
    // change.
    QQuickItem* fresh = DialogScene::partOf(panel, "troubleshooting");
    QVERIFY(fresh);
    QVERIFY(!fresh->property("expanded").toBool());
    QCOMPARE(page->property("contentY").toReal(), 0.0);
}

void TestTutorialDialog::redetectClosesFirstEvenWhileBusy() {
    DialogScene scene(tutorial);
    QVERIFY(scene.isReady());
    // The controller is busy before the dialog opens, yet the button must stay usable and its
    // request must still reach the controller.
    scene.controller.setBusy(true);
    QObject* dialog = open(scene, QStringLiteral("xiaomi"));
    QVERIFY(dialog);

    QQuickItem* button = DialogScene::partOf(dialog, "redetectButton");
    QCOMPARE(button->property("label").toString(), QStringLiteral("设置好了，重新检测"));
    QVERIFY(button->property("interactive").toBool());
    scene.click(button);

    QTRY_VERIFY(!dialog->property("visible").toBool());
    // One click makes exactly one refresh, and it is marked as manual.
    QCOMPARE(scene.controller.refreshCalls, 1);
    QVERIFY(scene.controller.lastRefreshManual);
    QCOMPARE(scene.root()->property("openAtRedetect").toBool(), false);
}

void TestTutorialDialog::closesFromBarrierAndCloseButton() {
    DialogScene scene(tutorial);
    QVERIFY(scene.isReady());
    QObject* dialog = open(scene, QStringLiteral("xiaomi"));
    QVERIFY(dialog);
    scene.clickAt(QPoint(5, 5));
    QTRY_VERIFY(!dialog->property("visible").toBool());

    QVERIFY(open(scene, QStringLiteral("xiaomi")));
    scene.click(DialogScene::partOf(dialog, "closeButton"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Counts over both ways of closing: neither the barrier nor the close button may start a
    // detection.
    QCOMPARE(scene.controller.refreshCalls, 0);
}

void TestTutorialDialog::sizeFollowsTheWindow_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSizeF>("dialogSize");
    QTest::addColumn<bool>("wide");

    // The sizes fit the window minus 32 each way, at most 720 by 580: 600 by 520 gives 568 by 488,
    // while 760 by 660 would give 728 by 628 and is cut to 720 by 580. The wide layout is expected
    // at width 720 and not at 568; the rows do not fix where between them it switches.
    QTest::newRow("minimum window") << QSize(600, 520) << QSizeF(568, 488) << false;
    QTest::newRow("760 wide") << QSize(760, 660) << QSizeF(720, 580) << true;
    QTest::newRow("start size") << QSize(960, 660) << QSizeF(720, 580) << true;
}

void TestTutorialDialog::sizeFollowsTheWindow() {
    QFETCH(QSize, window);
    QFETCH(QSizeF, dialogSize);
    QFETCH(bool, wide);

    // Opened in another size, then the window changes under it.
    DialogScene scene(tutorial, QSize(700, 600));
    QVERIFY(scene.isReady());
    QObject* dialog = open(scene, QStringLiteral("xiaomi"));
    QVERIFY(dialog);
    scene.window()->resize(window);
    // Geometry is read after the resize has reached the content item, since it may arrive later.
    QTRY_COMPARE(scene.window()->contentItem()->size(), QSizeF(window));

    QCOMPARE(QSizeF(dialog->property("width").toReal(), dialog->property("height").toReal()),
             dialogSize);
    QQuickItem* panel = scene.one("tutorialPanel");
    QCOMPARE(panel->property("wide").toBool(), wide);
    QQuickItem* selector = DialogScene::partOf(panel, "brandSelector");
    // Wide, the brands form a column 160 across over the full height, with a heading. Narrow, they
    // form a bar 48 high over the full width, and the heading must not exist at all.
    if (wide) {
        QCOMPARE(selector->width(), 160.0);
        QCOMPARE(selector->height(), panel->height());
        QCOMPARE(text(selector, "brandHeading"), QStringLiteral("手机品牌"));
    } else {
        QCOMPARE(selector->height(), 48.0);
        QCOMPARE(selector->width(), panel->width());
        QVERIFY(!DialogScene::partOf(selector, "brandHeading"));
    }
}

// The scene opens a window, so the tests run in a GUI application.
QTEST_MAIN(TestTutorialDialog)
#include "tst_tutorial_dialog.moc"
