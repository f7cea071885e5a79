// Runs under umockdev-run with one of tests/data/usb/*.umockdev; the ctest entry names the test
// function that knows what that file describes.
#include "LibusbBus.h"
#include "UsbPhoneClassifier.h"
#include "UsbTestPrinting.h"

#include <QtTest>

namespace {

constexpr UsbInterfaceClass mtp{0x06, 0x01, 0x01};
constexpr UsbInterfaceClass adb{0xff, 0x42, 0x01};

} // namespace

class TestLibusbBus : public QObject {
    Q_OBJECT

private slots:
    void vivoCharging();
    void xiaomiDebugging();
    void emptyBus();
    void noActiveConfiguration();
    void severalDevices();
};

void TestLibusbBus::vivoCharging() {
    LibusbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2d95, 0x6003, {mtp}}}));
    const auto phone = mostTellingPhone(*devices);
    QVERIFY(phone);
    QCOMPARE(phone->adbInterface, false);
    QCOMPARE(phone->maker->brand, PhoneBrand::vivo);
}

void TestLibusbBus::xiaomiDebugging() {
    LibusbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2717, 0xff48, {mtp, adb}}}));
    QCOMPARE(mostTellingPhone(*devices)->adbInterface, true);
    // The context is kept between listings: a second one gives the same answer.
    QCOMPARE(bus.listDevices(), devices);
}

void TestLibusbBus::emptyBus() {
    LibusbBus bus;
    QCOMPARE(bus.listDevices(), std::optional(QList<UsbDeviceInfo>{}));
}

// A device whose active configuration is unknown (no bConfigurationValue in sysfs) is described
// by its first configuration.
void TestLibusbBus::noActiveConfiguration() {
    LibusbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2d95, 0x6003, {mtp}}}));
}

// A Samsung SSD (one interface, mass storage with a UAS alternate setting), a Lenovo keyboard
// and a Xiaomi phone with adb: every device and every alternate setting is listed. libusb keeps
// no bus order (its newest device comes first), so the comparison sorts.
void TestLibusbBus::severalDevices() {
    LibusbBus bus;
    auto devices = bus.listDevices();
    QVERIFY(devices);
    std::sort(devices->begin(), devices->end(),
              [](const auto& a, const auto& b) { return a.vendorId < b.vendorId; });
    const QList<UsbDeviceInfo> expected{
        {0x04e8, 0x61f5, {{0x08, 0x06, 0x50}, {0x08, 0x06, 0x62}}},
        {0x17ef, 0x6047, {{0x03, 0x01, 0x01}, {0x03, 0x00, 0x00}}},
        {0x2717, 0xff48, {mtp, adb}},
    };
    QCOMPARE(*devices, expected);
    QCOMPARE(mostTellingPhone(*devices)->vendorId, 0x2717);
}

QTEST_GUILESS_MAIN(TestLibusbBus)
#include "tst_libusb_bus.moc"
