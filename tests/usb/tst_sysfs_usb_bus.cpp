// Runs under umockdev-run with one of tests/data/usb/*.umockdev; the ctest entry names the test
// function that knows what that file describes.
#include "SysfsUsbBus.h"
#include "UsbPhoneClassifier.h"
#include "UsbTestPrinting.h"

#include <QtTest>

namespace {

const UsbInterfaceClass mtp{0x06, 0x01, 0x01, QStringLiteral("MTP")};
const UsbInterfaceClass androidMtp{0xff, 0xff, 0x00, QStringLiteral("MTP")};
const UsbInterfaceClass adb{0xff, 0x42, 0x01, QStringLiteral("ADB Interface")};

} // namespace

class TestSysfsUsbBus : public QObject {
    Q_OBJECT

private slots:
    void vivoCharging();
    void xiaomiDebugging();
    void noUsbBus();
    void unconfigured();
    void severalDevices();
    void makersAccessories();
    void dockModemTethering();
    void blockedDock();
};

void TestSysfsUsbBus::vivoCharging() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2d95, 0x6003, {mtp}}}));
    const auto phone = mostTellingPhone(*devices);
    QVERIFY(phone);
    QCOMPARE(phone->adbInterface, false);
    QCOMPARE(phone->maker->brand, PhoneBrand::vivo);
}

// Android's MTP function as a vendor-specific interface, known by its name.
void TestSysfsUsbBus::xiaomiDebugging() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2717, 0xff48, {androidMtp, adb}}}));
    QCOMPARE(mostTellingPhone(*devices)->adbInterface, true);
    QCOMPARE(bus.listDevices(), devices);
}

// Without USB support there is no /sys/bus/usb/devices: the bus is unknown, not empty.
void TestSysfsUsbBus::noUsbBus() {
    SysfsUsbBus bus;
    QCOMPARE(bus.listDevices(), std::nullopt);
}

// An unconfigured device (empty bConfigurationValue) has no interface folders; its descriptors
// still name the classes of its first configuration, though no strings.
void TestSysfsUsbBus::unconfigured() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x2d95, 0x6003, {{0x06, 0x01, 0x01}}}}));
    const auto phone = mostTellingPhone(*devices);
    QVERIFY(phone);
    QCOMPARE(phone->maker->brand, PhoneBrand::vivo);
}

// A Samsung SSD, a Lenovo keyboard and a Xiaomi phone with adb, in the order of their folders.
void TestSysfsUsbBus::severalDevices() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    const QList<UsbDeviceInfo> expected{
        {0x04e8, 0x61f5, {{0x08, 0x06, 0x50}}},
        {0x17ef, 0x6047, {{0x03, 0x01, 0x01}, {0x03, 0x00, 0x00}}},
        {0x2717, 0xff48, {androidMtp, adb}},
    };
    QCOMPARE(*devices, expected);
    QCOMPARE(mostTellingPhone(*devices)->vendorId, 0x2717);
}

// Phone makers' other products beside the root hub: a Lenovo USB-C Ethernet adapter (a Realtek
// chip: one vendor-specific interface without a name), a Huawei LTE stick and a Lenovo webcam.
// None is a phone.
void TestSysfsUsbBus::makersAccessories() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    const QList<UsbDeviceInfo> expected{
        {0x17ef, 0x720c, {{0xff, 0xff, 0x00}}},
        {0x12d1, 0x14dc, {{0x02, 0x06, 0x00}, {0x0a, 0x00, 0x00}, {0x08, 0x06, 0x50}}},
        {0x17ef,
         0x482f,
         {{0x0e, 0x01, 0x00}, {0x0e, 0x02, 0x00}, {0x01, 0x01, 0x00}, {0x01, 0x02, 0x00}}},
        {0x1d6b, 0x0002, {{0x09, 0x00, 0x00}}},
    };
    QCOMPARE(*devices, expected);
    QCOMPARE(mostTellingPhone(*devices), std::nullopt);
}

// A dock on the first port and a modem do not hide a phone in tethering mode behind them.
void TestSysfsUsbBus::dockModemTethering() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    const QList<UsbDeviceInfo> expected{
        {0x17ef, 0xa387, {{0xff, 0xff, 0x00}}},
        {0x19d2, 0x1225, {{0xe0, 0x01, 0x03}, {0x0a, 0x00, 0x00}}},
        {0x2d95,
         0x600a,
         {{0x02, 0x02, 0xff, QStringLiteral("RNDIS Communications Control")},
          {0x0a, 0x00, 0x00, QStringLiteral("RNDIS Ethernet Data")}}},
    };
    QCOMPARE(*devices, expected);
    QCOMPARE(androidPhoneOf(devices->at(0)), std::nullopt);
    QCOMPARE(androidPhoneOf(devices->at(1)), std::nullopt);
    const auto phone = mostTellingPhone(*devices);
    QVERIFY(phone);
    QCOMPARE(phone->vendorId, 0x2d95);
    QCOMPARE(phone->adbInterface, false);
}

// A dock kept unconfigured: its first configuration (the vendor function) is read, not its
// second (CDC Ethernet), and it is no phone.
void TestSysfsUsbBus::blockedDock() {
    SysfsUsbBus bus;
    const auto devices = bus.listDevices();
    QVERIFY(devices);
    QCOMPARE(*devices, (QList<UsbDeviceInfo>{{0x17ef, 0xa387, {{0xff, 0xff, 0x00}}}}));
    QCOMPARE(mostTellingPhone(*devices), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSysfsUsbBus)
#include "tst_sysfs_usb_bus.moc"
