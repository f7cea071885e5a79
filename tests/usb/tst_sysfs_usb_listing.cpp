/*
 * Checks how usbDevicesFromSysfs turns a map from sysfs path to file content into a list of USB
 * devices with their interfaces. The rows supply the map themselves, so the result does not depend
 * on what is plugged into the machine. devices_data pairs each map with the expected list, and
 * devices runs the conversion and compares the two. The rows cover the text format, the order of
 * the result, the choice between interface folders and binary descriptors, and values that cannot
 * be read.
 */
#include "SysfsUsbListing.h"
#include "UsbDescriptorBytes.h"
#include "UsbTestPrinting.h"

#include <QtTest>

using Devices = QList<UsbDeviceInfo>;
// Test columns are stored by their QMetaType, so both column types are declared, at global scope
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(SysfsUsbFiles)
Q_DECLARE_METATYPE(Devices)

namespace {

const UsbInterfaceClass mtp{0x06, 0x01, 0x01};
// The fourth value is the text of the `interface` file. Rows that read descriptors get no name, so
// they spell {0xff, 0x42, 0x01} out instead of using this constant.
const UsbInterfaceClass adb{0xff, 0x42, 0x01, QStringLiteral("ADB Interface")};
const UsbInterfaceClass androidMtp{0xff, 0xff, 0x00, QStringLiteral("MTP")};
const UsbInterfaceClass hub{0x09, 0x00, 0x00};

// Files as sysfs writes them: each value ends in a newline.
SysfsUsbFiles filesOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // An empty text still makes a file, holding just the newline. That is how a row tells a blank
    // value from a file that is absent from the map.
    SysfsUsbFiles files;
    for (const auto& [path, text] : entries)
        files.insert(QString::fromUtf8(path), QByteArray(text) + '\n');
    return files;
}

} // namespace

class TestSysfsUsbListing : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs the two slots by the _data suffix: this one fills the table, then devices()
    // runs once for each row.
    void devices_data();
    void devices();
};

void TestSysfsUsbListing::devices_data() {
    // The column names must equal the variable names in the QFETCH lines, and each row must stream
    // its values in this order and with exactly these types.
    QTest::addColumn<SysfsUsbFiles>("files");
    QTest::addColumn<Devices>("expected");

    QTest::newRow("nothing read") << SysfsUsbFiles{} << Devices{};
    // IDs and class codes are hexadecimal without a prefix: "17ef" is 0x17ef (6127), and "42" is
    // 0x42, not forty-two.
    QTest::newRow("phone with named interfaces")
        << filesOf({{"1-1/idVendor", "17ef"},
                    {"1-1/idProduct", "78ae"},
                    {"1-1/1-1:1.0/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.0/bInterfaceSubClass", "ff"},
                    {"1-1/1-1:1.0/bInterfaceProtocol", "00"},
                    {"1-1/1-1:1.0/interface", "MTP"},
                    {"1-1/1-1:1.1/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.1/bInterfaceSubClass", "42"},
                    {"1-1/1-1:1.1/bInterfaceProtocol", "01"},
                    {"1-1/1-1:1.1/interface", "ADB Interface"}})
        << Devices{{0x17ef, 0x78ae, {androidMtp, adb}}};
    // umockdev writes no newline; an interface without a string has no "interface" file.
    QTest::newRow("no newlines, no string")
        << SysfsUsbFiles{{QStringLiteral("1-2/idVendor"), "2d95"},
                         {QStringLiteral("1-2/idProduct"), "6003"},
                         {QStringLiteral("1-2/1-2:1.0/bInterfaceClass"), "06"},
                         {QStringLiteral("1-2/1-2:1.0/bInterfaceSubClass"), "01"},
                         {QStringLiteral("1-2/1-2:1.0/bInterfaceProtocol"), "01"}}
        << Devices{{0x2d95, 0x6003, {mtp}}};
    // The two Chinese characters take three bytes each in UTF-8; read as Latin-1 they would become
    // six wrong characters and the row would fail.
    QTest::newRow("UTF-8 string")
        << filesOf({{"1-1/idVendor", "17ef"},
                    {"1-1/idProduct", "720c"},
                    {"1-1/1-1:1.0/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.0/bInterfaceSubClass", "ff"},
                    {"1-1/1-1:1.0/bInterfaceProtocol", "00"},
                    {"1-1/1-1:1.0/interface", "网卡 Ethernet"}})
        << Devices{{0x17ef, 0x720c, {{0xff, 0xff, 0x00, QStringLiteral("网卡 Ethernet")}}}};
    // A root hub's folder is "usb1", its interface's "1-0:1.0".
    QTest::newRow("root hub") << filesOf({{"usb1/idVendor", "1d6b"},
                                          {"usb1/idProduct", "0002"},
                                          {"usb1/1-0:1.0/bInterfaceClass", "09"},
                                          {"usb1/1-0:1.0/bInterfaceSubClass", "00"},
                                          {"usb1/1-0:1.0/bInterfaceProtocol", "00"}})
                              << Devices{{0x1d6b, 0x0002, {hub}}};
    // As text, "1-1:1.10" sorts before "1-1:1.2", but interface 2 comes before interface 10. The
    // expected list therefore starts with mtp, which plain key order would put last.
    QTest::newRow("interfaces by number, not by name")
        << filesOf({{"1-1/idVendor", "04e8"},
                    {"1-1/idProduct", "6860"},
                    {"1-1/1-1:1.10/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.10/bInterfaceSubClass", "42"},
                    {"1-1/1-1:1.10/bInterfaceProtocol", "01"},
                    {"1-1/1-1:1.2/bInterfaceClass", "06"},
                    {"1-1/1-1:1.2/bInterfaceSubClass", "01"},
                    {"1-1/1-1:1.2/bInterfaceProtocol", "01"}})
        << Devices{{0x04e8, 0x6860, {mtp, {0xff, 0x42, 0x01}}}};
    // Not configured: sysfs has no interface folders, and the descriptors tell the first
    // configuration's interfaces (without names).
    const QByteArray vivoDescriptors =
        usbbytes::device(0x2d95, 0x6003) +
        usbbytes::configuration(1, 2,
                                usbbytes::interface(0, 0, 0x06, 0x01, 0x01) +
                                    usbbytes::interface(1, 0, 0xff, 0x42, 0x01));
    // Takes the map by value, so the descriptors go into a copy. The path is fixed, so the row's
    // device must be 1-1.
    const auto withDescriptors = [&](SysfsUsbFiles files) {
        files.insert(QStringLiteral("1-1/descriptors"), vivoDescriptors);
        return files;
    };
    // The blank bConfigurationValue (a lone newline) marks the device as not configured, which
    // lets the descriptors speak.
    QTest::newRow("unconfigured device from its descriptors")
        << withDescriptors(filesOf({{"1-1/idVendor", "2d95"},
                                    {"1-1/idProduct", "6003"},
                                    {"1-1/bConfigurationValue", ""}}))
        << Devices{{0x2d95, 0x6003, {mtp, {0xff, 0x42, 0x01}}}};
    // With neither interface folders nor descriptors the device is still listed, with an empty
    // interface list.
    QTest::newRow("unconfigured device, descriptors unreadable")
        << filesOf({{"1-1/idVendor", "2d95"}, {"1-1/idProduct", "6003"}})
        << Devices{{0x2d95, 0x6003, {}}};
    // A configured device is read from its interface folders alone.
    QTest::newRow("configured device without interface folders")
        << withDescriptors(filesOf({{"1-1/idVendor", "2d95"},
                                    {"1-1/idProduct", "6003"},
                                    {"1-1/bConfigurationValue", "1"}}))
        << Devices{{0x2d95, 0x6003, {}}};
    // The active configuration is 2, while the descriptors describe configuration 1 with MTP and
    // adb. One interface is expected, so the descriptors must neither replace nor extend what the
    // folders say.
    QTest::newRow("configured device with descriptors")
        << withDescriptors(filesOf({{"1-1/idVendor", "2d95"},
                                    {"1-1/idProduct", "6003"},
                                    {"1-1/bConfigurationValue", "2"},
                                    {"1-1/1-1:2.0/bInterfaceClass", "ff"},
                                    {"1-1/1-1:2.0/bInterfaceSubClass", "ff"},
                                    {"1-1/1-1:2.0/bInterfaceProtocol", "00"},
                                    {"1-1/1-1:2.0/interface", "MTP"}}))
        << Devices{{0x2d95, 0x6003, {androidMtp}}};
    // 2-1 is inserted first and still expected last, so the order comes from the folder names.
    QTest::newRow("devices in folder order") << filesOf({{"2-1/idVendor", "2717"},
                                                         {"2-1/idProduct", "ff48"},
                                                         {"1-1.2/idVendor", "04e8"},
                                                         {"1-1.2/idProduct", "61f5"}})
                                             << Devices{{0x04e8, 0x61f5, {}}, {0x2717, 0xff48, {}}};
    // In turn: no vendor file, a vendor that is not hexadecimal, a product of 0x10000 (65536, one
    // more than 16 bits hold) and a blank vendor. The good device 1-5 comes last to show that the
    // bad ones do not end the listing.
    QTest::newRow("unreadable device IDs leave the device out")
        << filesOf({{"1-1/idProduct", "6003"},
                    {"1-2/idVendor", "zz95"},
                    {"1-2/idProduct", "6003"},
                    {"1-3/idVendor", "12d1"},
                    {"1-3/idProduct", "10000"},
                    {"1-4/idVendor", ""},
                    {"1-4/idProduct", "6003"},
                    {"1-5/idVendor", "2717"},
                    {"1-5/idProduct", "ff40"}})
        << Devices{{0x2717, 0xff40, {}}};
    // Interface 0 has no protocol file. Interface 1 has protocol 0x101 (257), too large for a
    // byte; cut to its low byte it would be 0x01 and pass for adb. Interface 2 alone remains.
    QTest::newRow("an unreadable interface is left out, the device stays")
        << filesOf({{"1-1/idVendor", "2717"},
                    {"1-1/idProduct", "ff48"},
                    {"1-1/1-1:1.0/bInterfaceClass", "06"},
                    {"1-1/1-1:1.0/bInterfaceSubClass", "01"},
                    {"1-1/1-1:1.1/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.1/bInterfaceSubClass", "42"},
                    {"1-1/1-1:1.1/bInterfaceProtocol", "101"},
                    {"1-1/1-1:1.2/bInterfaceClass", "ff"},
                    {"1-1/1-1:1.2/bInterfaceSubClass", "42"},
                    {"1-1/1-1:1.2/bInterfaceProtocol", "01"}})
        << Devices{{0x2717, 0xff48, {{0xff, 0x42, 0x01}}}};
    // Only interface folders ("<device>:<configuration>.<interface>") hold interfaces.
    QTest::newRow("other folders ignored") << filesOf({{"1-1/idVendor", "2717"},
                                                       {"1-1/idProduct", "ff48"},
                                                       {"1-1/power/bInterfaceClass", "06"},
                                                       {"1-1/1-1:1.0/ep_81/bInterfaceClass", "06"}})
                                           << Devices{{0x2717, 0xff48, {}}};
}

void TestSysfsUsbListing::devices() {
    QFETCH(SysfsUsbFiles, files);
    QFETCH(Devices, expected);
    // Whole lists are compared, so a missing, extra or misplaced device or interface fails the
    // row.
    QCOMPARE(usbDevicesFromSysfs(files), expected);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// below it is required because a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestSysfsUsbListing)
#include "tst_sysfs_usb_listing.moc"
