#include "UsbSighting.h"

#include <QTest>

Q_DECLARE_METATYPE(UsbSighting)

namespace {

std::optional<UsbPhone> phoneOnBus(quint16 vendorId, quint16 productId, bool adbInterface) {
    return UsbPhone{vendorId, productId, adbInterface, usbPhoneMakerOf(vendorId)};
}

} // namespace

class UsbSightingTest : public QObject {
    Q_OBJECT
private slots:
    void logLine_data() {
        QTest::addColumn<UsbSighting>("usb");
        QTest::addColumn<QString>("line"); // empty: nothing to log

        QTest::newRow("unknown") << UsbSighting{} << QString();
        QTest::newRow("no phone") << UsbSighting{true, std::nullopt, false}
                                  << QStringLiteral("USB：未发现手机");
        QTest::newRow("charging") << UsbSighting{true, phoneOnBus(0x2717, 0xff40, false), false}
                                  << QStringLiteral(
                                         "USB：发现手机（小米，2717:ff40），未开启 USB 调试");
        QTest::newRow("debugging, unknown vendor")
            << UsbSighting{true, phoneOnBus(0x0b05, 0x7770, true), true}
            << QStringLiteral("USB：发现手机（0b05:7770），已开启 USB 调试，但连接组件未列出");
    }
    void logLine() {
        QFETCH(UsbSighting, usb);
        QFETCH(QString, line);
        const std::optional<QString> logged = usbLogLine(usb);
        QCOMPARE(logged.value_or(QString()), line);
        QCOMPARE(logged.has_value(), !line.isEmpty());
    }
};

QTEST_GUILESS_MAIN(UsbSightingTest)
#include "tst_usb_sighting.moc"
