#include "DevicePill.h"
#include "UiTestPrinting.h"

namespace {

std::optional<AppStatus> inspected(QString manufacturer, QString model) {
    AppStatus status;
    status.device.serial = QStringLiteral("ABCDEF12");
    status.device.manufacturer = std::move(manufacturer);
    status.device.model = std::move(model);
    return status;
}

} // namespace

class DevicePillTest : public QObject {
    Q_OBJECT
private slots:
    void pill_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AppStatus>>("appStatus");
        QTest::addColumn<DevicePillIndicator>("indicator");
        QTest::addColumn<QString>("text");

        using S = AssistantStage;
        using I = DevicePillIndicator;
        const std::optional<AppStatus> noApp;
        const auto xiaomi = inspected("Xiaomi", "Redmi Note 12");

        QTest::newRow("ready") << S::ready << xiaomi << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("success") << S::success << xiaomi << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("checkingPhone with an old status")
            << S::checkingPhone << xiaomi << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("failure with a known phone")
            << S::failure << xiaomi << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("unnamed phone")
            << S::appMissing << inspected("", "") << I::connected << "Android 手机";
        // Connected needs both a status and a stage past connecting.
        QTest::newRow("phoneConfirmationRequired during a repair")
            << S::phoneConfirmationRequired << xiaomi << I::waiting << "未连接手机";
        QTest::newRow("noDevice") << S::noDevice << noApp << I::waiting << "未连接手机";
        QTest::newRow("connectionUnstable")
            << S::connectionUnstable << noApp << I::waiting << "未连接手机";
        QTest::newRow("chooseDevice with an old status")
            << S::chooseDevice << xiaomi << I::idle << "未连接手机";
        QTest::newRow("scanning") << S::scanning << noApp << I::idle << "未连接手机";
        QTest::newRow("unsupportedDeviceState")
            << S::unsupportedDeviceState << noApp << I::idle << "未连接手机";
        QTest::newRow("checkingPhone before any status")
            << S::checkingPhone << noApp << I::idle << "未连接手机";
        QTest::newRow("failure before any status")
            << S::failure << noApp << I::idle << "未连接手机";
    }
    void pill() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AppStatus>, appStatus);
        QFETCH(DevicePillIndicator, indicator);
        QFETCH(QString, text);

        const DevicePillContent content = devicePillFor(stage, appStatus);
        QCOMPARE(content.indicator, indicator);
        QCOMPARE(content.text, text);
    }
};

QTEST_GUILESS_MAIN(DevicePillTest)
#include "tst_device_pill.moc"
