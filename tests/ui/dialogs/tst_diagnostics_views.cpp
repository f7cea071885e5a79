/*
 * Drives the diagnostics section and dialog in a live QML scene and reads texts, sizes, the
 * clipboard and toasts back from it. Each test builds its own DialogScene from `views`, checks
 * isReady() first and feeds log lines through the scene's controller, to which both views are
 * bound. Items are found by their object names. The dialog has to be opened through openDialog()
 * before its parts are clicked or measured.
 */
#include "DialogScene.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

// The failure card's section beside the dialog, as the page holds them.
const QByteArray views = R"(
Item {
    id: scene
    property var controller: null
    width: 600
    height: 400
    DiagnosticsSection {
        objectName: "section"
        width: 500
        controller: scene.controller
    }
    DiagnosticsDialog {
        objectName: "dialog"
        controller: scene.controller
    }
}
)";

// arg() replaces both %1 marks with the same two-digit number: i = 7 gives second 07 and "第 07 行".
// Up to 60 lines the seconds stay within 00 to 59.
QStringList logLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("2024-05-01T10:00:%1.000000  第 %1 行")
                     .arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

class TestDiagnosticsViews : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheTextAsItIs_data();
    void copyPutsTheTextAsItIs();
    void toastOutlivesTheClosedDialog();
    void eachCopyShowsItsOwnToast();
    void dialogClosesOnBarrierClick();
    void dialogFollowsTheWindow_data();
    void dialogFollowsTheWindow();
    void logGrowsUpToItsLimitThenScrolls();
    void openDialogShowsNewLines();

private:
    static QObject* openDialog(DialogScene& scene);
};

// Waits for `opened` rather than `visible`, because a popup reports it once its enter transition
// is over and its items rest in place. QVERIFY cannot be used in a function that returns a value,
// so a timeout gives nullptr and the callers verify the result.
QObject* TestDiagnosticsViews::openDialog(DialogScene& scene) {
    QObject* dialog = scene.root()->findChild<QObject*>("dialog");
    QMetaObject::invokeMethod(dialog, "open");
    if (!QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 5000))
        return nullptr;
    return dialog;
}

void TestDiagnosticsViews::copyPutsTheTextAsItIs_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("copied");

    const QStringList two{QStringLiteral("一"), QStringLiteral("二")};
    // An empty log shows the placeholder but copies nothing: the clipboard gets the log itself,
    // not the text on screen.
    QTest::newRow("empty, dialog")
        << QStringList() << "dialog" << QStringLiteral("暂时没有诊断日志。") << QString();
    QTest::newRow("empty, section")
        << QStringList() << "section" << QStringLiteral("暂时没有诊断日志。") << QString();
    QTest::newRow("two lines, dialog")
        << two << "dialog" << QStringLiteral("一\n二") << QStringLiteral("一\n二");
    QTest::newRow("two lines, section")
        << two << "section" << QStringLiteral("一\n二") << QStringLiteral("一\n二");
}

void TestDiagnosticsViews::copyPutsTheTextAsItIs() {
    QFETCH(QStringList, lines);
    QFETCH(QString, from);
    QFETCH(QString, shown);
    QFETCH(QString, copied);

    DialogScene scene(views);
    QVERIFY(scene.isReady());
    scene.controller.setLogLines(lines);
    // Puts known text on the clipboard first. Without it, the rows that expect an empty copy could
    // pass even if the click wrote nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));

    // `from` is the object name of the view under test. The section is on the page from the start,
    // while the dialog has to be opened before its parts are used.
    QObject* place = scene.root()->findChild<QObject*>(from);
    if (from == QLatin1String("dialog"))
        QVERIFY(openDialog(scene));
    QCOMPARE(DialogScene::partOf(place, "logText")->property("text").toString(), shown);
    // No toast may exist yet, so the one found below comes from this click.
    QVERIFY(!scene.one("copiedToast"));

    QQuickItem* copy = DialogScene::partOf(place, "copyButton");
    QCOMPARE(copy->property("accessibilityLabel").toString(), QStringLiteral("复制诊断日志"));
    scene.click(copy);
    // Read without waiting: the copy has to be done by the time the click returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QQuickItem* toast = scene.one("copiedToast");
    QVERIFY(toast);
    QVERIFY(toast->isVisible());
    QCOMPARE(DialogScene::partOf(toast, "label")->property("text").toString(),
             QStringLiteral("诊断日志已复制"));
    // A QML warning collected during the run fails the test, and the joined warnings become its
    // message.
    QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
}

void TestDiagnosticsViews::toastOutlivesTheClosedDialog() {
    DialogScene scene(views);
    QVERIFY(scene.isReady());
    QObject* dialog = openDialog(scene);
    QVERIFY(dialog);

    scene.click(DialogScene::partOf(dialog, "copyButton"));
    QQuickItem* toast = scene.one("copiedToast");
    QVERIFY(toast);
    // In the overlay that holds the dialog, above it.
    auto* dialogItem = dialog->property("contentItem").value<QQuickItem*>()->parentItem();
    // The content item lies inside the popup's own item, so `dialogItem` is that popup item. Being
    // siblings is what makes the two z values comparable.
    QCOMPARE(toast->parentItem(), dialogItem->parentItem());
    QVERIFY(toast->z() > dialogItem->z());

    scene.click(DialogScene::partOf(dialog, "closeButton"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // The same pointer as before: the first toast has to live on, not be replaced by a new one.
    QCOMPARE(scene.one("copiedToast"), toast);
    QVERIFY(toast->isVisible());

    // Gone once its own time is over.
    QTRY_VERIFY_WITH_TIMEOUT(!scene.one("copiedToast"), 10000);
}

void TestDiagnosticsViews::eachCopyShowsItsOwnToast() {
    DialogScene scene(views);
    QVERIFY(scene.isReady());
    QQuickItem* copy =
        DialogScene::partOf(scene.root()->findChild<QObject*>("section"), "copyButton");
    // The clicks follow each other without a wait, so the first toast is still showing when the
    // second appears.
    scene.click(copy);
    scene.click(copy);
    QCOMPARE(scene.all("copiedToast").size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(scene.all("copiedToast").isEmpty(), 10000);
}

void TestDiagnosticsViews::dialogClosesOnBarrierClick() {
    DialogScene scene(views);
    QVERIFY(scene.isReady());
    QObject* dialog = openDialog(scene);
    QVERIFY(dialog);

    // A point near the window's corner, outside the dialog, so the click lands on the barrier.
    scene.clickAt(QPoint(5, 5));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void TestDiagnosticsViews::dialogFollowsTheWindow_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("logMaxHeight");

    // The widths fit window width minus 48, held between 320 and 560: 600 gives 552, 300 would
    // give 252 and becomes 320, 700 and 960 become 560. The log limits fit window height minus
    // 220, at most 320: 520 gives 300, 400 gives 180, 660 would give 440 and becomes 320.
    QTest::newRow("minimum window") << QSize(600, 520) << 552.0 << 300.0;
    QTest::newRow("narrower than the minimum") << QSize(300, 520) << 320.0 << 300.0;
    QTest::newRow("400 high") << QSize(700, 400) << 560.0 << 180.0;
    QTest::newRow("start size") << QSize(960, 660) << 560.0 << 320.0;
}

void TestDiagnosticsViews::dialogFollowsTheWindow() {
    QFETCH(QSize, window);
    QFETCH(qreal, width);
    QFETCH(qreal, logMaxHeight);

    // Opened in another size, then the window changes under it.
    DialogScene scene(views, QSize(800, 700));
    QVERIFY(scene.isReady());
    // Enough lines to overfill the log at each tested size, so its height must equal its limit.
    scene.controller.setLogLines(logLines(60));
    QObject* dialog = openDialog(scene);
    QVERIFY(dialog);

    scene.window()->resize(window);
    // The window system may apply a resize later, so the sizes below are read once the content
    // item has the new size.
    QTRY_COMPARE(scene.window()->contentItem()->size(), QSizeF(window));
    QCOMPARE(dialog->property("width").toReal(), width);
    QQuickItem* log = DialogScene::partOf(dialog, "logView");
    QCOMPARE(log->property("maxHeight").toReal(), logMaxHeight);
    QCOMPARE(log->height(), logMaxHeight);
}

void TestDiagnosticsViews::logGrowsUpToItsLimitThenScrolls() {
    DialogScene scene(views);
    QVERIFY(scene.isReady());
    QQuickItem* log = DialogScene::partOf(scene.root()->findChild<QObject*>("section"), "logView");
    auto* flickable = log->findChild<QQuickItem*>("logFlickable");
    // The section's log has a fixed limit of 150, unlike the dialog's, which depends on the
    // window.
    QCOMPARE(log->property("maxHeight").toReal(), 150.0);

    scene.controller.setLogLines(logLines(2));
    QTRY_VERIFY(log->height() < 150);
    // Below the limit the content is exactly as high as the view, so there is nothing to scroll.
    QCOMPARE(flickable->property("contentHeight").toReal(), flickable->height());
    // Kept as the baseline: a third line must make the view taller, which shows that it grows with
    // its content before the limit stops it.
    const qreal twoLines = log->height();

    scene.controller.setLogLines(logLines(3));
    QTRY_VERIFY(log->height() > twoLines);

    scene.controller.setLogLines(logLines(40));
    QTRY_COMPARE(log->height(), 150.0);
    QVERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    QVERIFY(flickable->property("interactive").toBool());
}

void TestDiagnosticsViews::openDialogShowsNewLines() {
    DialogScene scene(views);
    QVERIFY(scene.isReady());
    scene.controller.setLogLines({QStringLiteral("手机连接组件初始化成功")});
    QObject* dialog = openDialog(scene);
    QVERIFY(dialog);
    // Fetched once and read again after the change, so the text item of the open dialog has to
    // update itself without a reopening.
    QQuickItem* text = DialogScene::partOf(dialog, "logText");

    scene.controller.setLogLines(
        {QStringLiteral("手机连接组件初始化成功"), QStringLiteral("修复完成")});
    QCOMPARE(text->property("text").toString(), QStringLiteral("手机连接组件初始化成功\n修复完成"));
}

// The scenes need a window and a clipboard, hence a GUI application here.
QTEST_MAIN(TestDiagnosticsViews)
#include "tst_diagnostics_views.moc"
