/*
 * Checks what devicePillFor returns for an assistant stage, an optional app status and an optional
 * failure code: an indicator and a text. pill_data fills a table of cases, and Qt Test runs pill
 * once per row, fetching the columns by name and comparing both results. In these rows a connected
 * indicator comes with a phone's name, while waiting and idle come with "未连接手机".
 */
#include "DevicePill.h"
#include "UiTestPrinting.h"

namespace {

// Builds the status of a phone that has already been read, with a fixed serial. Empty strings give
// a phone without a name; fields not set here keep their defaults.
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
    // Values are streamed in the order of the addColumn calls and must have the column's type, so
    // a new column needs a value in each row.
    void pill_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AppStatus>>("appStatus");
        QTest::addColumn<std::optional<AssistantErrorCode>>("failureCode");
        QTest::addColumn<DevicePillIndicator>("indicator");
        QTest::addColumn<QString>("text");

        using S = AssistantStage;
        using I = DevicePillIndicator;
        // Typed empties: a bare std::nullopt has a type of its own and would not match the
        // optional columns.
        const std::optional<AppStatus> noApp;
        const std::optional<AssistantErrorCode> noCode;
        const auto xiaomi = inspected("Xiaomi", "Redmi Note 12");

        QTest::newRow("ready") << S::ready << xiaomi << noCode << I::connected
                               << "Xiaomi Redmi Note 12";
        QTest::newRow("success") << S::success << xiaomi << noCode << I::connected
                                 << "Xiaomi Redmi Note 12";
        // The same stage without a status is idle further down, so here the status is what makes
        // the pill connected.
        QTest::newRow("checkingPhone with an old status")
            << S::checkingPhone << xiaomi << noCode << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("failure with a known phone")
            << S::failure << xiaomi << noCode << I::connected << "Xiaomi Redmi Note 12";
        QTest::newRow("unnamed phone")
            << S::appMissing << inspected("", "") << noCode << I::connected << "Android 手机";
        // Connected needs both a status and a stage past connecting.
        QTest::newRow("phoneConfirmationRequired during a repair")
            << S::phoneConfirmationRequired << xiaomi << noCode << I::waiting << "未连接手机";
        QTest::newRow("noDevice") << S::noDevice << noApp << noCode << I::waiting << "未连接手机";
        QTest::newRow("connectionUnstable")
            << S::connectionUnstable << noApp << noCode << I::waiting << "未连接手机";
        // A known status does not help here: the stage alone makes the pill idle.
        QTest::newRow("chooseDevice with an old status")
            << S::chooseDevice << xiaomi << noCode << I::idle << "未连接手机";
        QTest::newRow("scanning") << S::scanning << noApp << noCode << I::idle << "未连接手机";
        QTest::newRow("unsupportedDeviceState")
            << S::unsupportedDeviceState << noApp << noCode << I::idle << "未连接手机";
        QTest::newRow("checkingPhone before any status")
            << S::checkingPhone << noApp << noCode << I::idle << "未连接手机";
        QTest::newRow("failure before any status")
            << S::failure << noApp << noCode << I::idle << "未连接手机";
        // A lost connection is no connected phone, whatever status is still known.
        QTest::newRow("failure transportLost with a known phone")
            << S::failure << xiaomi << std::optional(AssistantErrorCode::transportLost) << I::idle
            << "未连接手机";
        QTest::newRow("failure timeout with a known phone")
            << S::failure << xiaomi << std::optional(AssistantErrorCode::timeout) << I::connected
            << "Xiaomi Redmi Note 12";
        // The phone's marketing name, not its model code.
        std::optional<AppStatus> named = inspected("Xiaomi", "23127PN0CC");
        // With a market name set, the text is that name as it stands, neither "Xiaomi 23127PN0CC"
        // nor a doubled "Xiaomi Xiaomi 14".
        named->device.marketName = QStringLiteral("Xiaomi 14");
        QTest::newRow("marketing name")
            << S::ready << named << noCode << I::connected << "Xiaomi 14";
    }

    void pill() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AppStatus>, appStatus);
        QFETCH(std::optional<AssistantErrorCode>, failureCode);
        QFETCH(DevicePillIndicator, indicator);
        QFETCH(QString, text);

        const DevicePillContent content = devicePillFor(stage, appStatus, failureCode);
        // A mismatch here returns from pill, so the text of that row is then not compared.
        QCOMPARE(content.indicator, indicator);
        QCOMPARE(content.text, text);
    }
};

QTEST_GUILESS_MAIN(DevicePillTest)
#include "tst_device_pill.moc"
