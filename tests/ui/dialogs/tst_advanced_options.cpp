#include "DialogScene.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

const QByteArray options = R"(
Item {
    id: scene
    property var controller: null
    width: 600
    height: 200
    AdvancedOptions {
        objectName: "options"
        width: 560
        controller: scene.controller
    }
}
)";

} // namespace

class TestAdvancedOptions : public QObject {
    Q_OBJECT

private slots:
    void revokeOnlyWhenConfirmed_data();
    void revokeOnlyWhenConfirmed();
    void confirmationIgnoresOutsideClicks();
    void revokeDisabledWhileBusyCopyNever();
    void copyingAnEmptyLogCopiesNothingButConfirms();

private:
    // Opens "高级选项" and waits until its buttons can be clicked.
    static bool expand(DialogScene& scene);
    static QObject* confirmation(DialogScene& scene);
};

bool TestAdvancedOptions::expand(DialogScene& scene) {
    QQuickItem* options = scene.find("options");
    scene.click(DialogScene::partOf(options, "header"));
    // Hidden until it starts to open, so not looked up among the visible parts.
    auto* content = options->findChild<QQuickItem*>(QStringLiteral("contentArea"));
    return QTest::qWaitFor([&] { return content && content->opacity() == 1.0; }, 5000);
}

QObject* TestAdvancedOptions::confirmation(DialogScene& scene) {
    return scene.root()->findChild<QObject*>("revokeConfirmDialog");
}

void TestAdvancedOptions::revokeOnlyWhenConfirmed_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("revokes");

    QTest::newRow("取消") << "cancelButton" << 0;
    QTest::newRow("确认撤销") << "confirmButton" << 1;
    QTest::newRow("Escape, no result") << "escape" << 0;
}

void TestAdvancedOptions::revokeOnlyWhenConfirmed() {
    QFETCH(QString, answer);
    QFETCH(int, revokes);

    DialogScene scene(options);
    QVERIFY(scene.isReady());
    QVERIFY(expand(scene));

    scene.click(scene.find("revokeButton"));
    QObject* dialog = confirmation(scene);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(scene.controller.revokeCalls, 0);

    if (answer == QLatin1String("escape"))
        QTest::keyClick(scene.window(), Qt::Key_Escape);
    else
        scene.click(DialogScene::partOf(dialog, answer));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(scene.controller.revokeCalls, revokes);
    QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.warnings().join('\n')));
}

void TestAdvancedOptions::confirmationIgnoresOutsideClicks() {
    DialogScene scene(options);
    QVERIFY(scene.isReady());
    QVERIFY(expand(scene));
    scene.click(scene.find("revokeButton"));
    QObject* dialog = confirmation(scene);
    QTRY_VERIFY(dialog->property("opened").toBool());

    scene.clickAt(QPoint(5, 5));
    scene.clickAt(QPoint(scene.window()->width() - 5, scene.window()->height() - 5));
    QVERIFY(dialog->property("visible").toBool());
    QCOMPARE(scene.controller.revokeCalls, 0);

    // The texts of the alert, as the user reads them.
    QCOMPARE(DialogScene::partOf(dialog, "title")->property("text").toString(),
             QStringLiteral("撤销修复能力？"));
    QCOMPARE(DialogScene::partOf(dialog, "message")->property("text").toString(),
             QStringLiteral("撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。"));
}

void TestAdvancedOptions::revokeDisabledWhileBusyCopyNever() {
    DialogScene scene(options);
    QVERIFY(scene.isReady());
    QVERIFY(expand(scene));
    QQuickItem* revoke = scene.find("revokeButton");
    QQuickItem* copy = scene.find("copyButton");
    QCOMPARE(revoke->property("label").toString(), QStringLiteral("撤销修复能力"));
    QCOMPARE(copy->property("label").toString(), QStringLiteral("复制诊断日志"));

    QVERIFY(revoke->property("interactive").toBool());
    scene.controller.setBusy(true);
    QVERIFY(!revoke->property("interactive").toBool());
    QVERIFY(copy->property("interactive").toBool());

    // A click on the disabled button shows no confirmation.
    scene.click(revoke);
    QVERIFY(!confirmation(scene)->property("visible").toBool());

    scene.controller.setBusy(false);
    QVERIFY(revoke->property("interactive").toBool());
    QVERIFY(copy->property("interactive").toBool());
}

void TestAdvancedOptions::copyingAnEmptyLogCopiesNothingButConfirms() {
    DialogScene scene(options);
    QVERIFY(scene.isReady());
    QVERIFY(expand(scene));
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));

    scene.click(scene.find("copyButton"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QQuickItem* toast = scene.one("copiedToast");
    QVERIFY(toast);
    QVERIFY(toast->isVisible());
    QCOMPARE(DialogScene::partOf(toast, "label")->property("text").toString(),
             QStringLiteral("诊断日志已复制"));
}

QTEST_MAIN(TestAdvancedOptions)
#include "tst_advanced_options.moc"
