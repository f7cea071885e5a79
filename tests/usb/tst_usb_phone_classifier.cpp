#include "UsbPhoneClassifier.h"
#include "UsbTestPrinting.h"

#include <QtTest>

using Devices = QList<UsbDeviceInfo>;
using MaybePhone = std::optional<UsbPhone>;
using MaybeMaker = std::optional<UsbPhoneMaker>;
Q_DECLARE_METATYPE(UsbDeviceInfo)
Q_DECLARE_METATYPE(Devices)
Q_DECLARE_METATYPE(MaybePhone)
Q_DECLARE_METATYPE(MaybeMaker)
Q_DECLARE_METATYPE(UsbPhone)

namespace {

constexpr UsbInterfaceClass mtp{0x06, 0x01, 0x01};
constexpr UsbInterfaceClass adb{0xff, 0x42, 0x01};
constexpr UsbInterfaceClass audioControl{0x01, 0x01, 0x00};
constexpr UsbInterfaceClass midiStreaming{0x01, 0x03, 0x00};
constexpr UsbInterfaceClass massStorage{0x08, 0x06, 0x50};
constexpr UsbInterfaceClass uas{0x08, 0x06, 0x62};
constexpr UsbInterfaceClass keyboard{0x03, 0x01, 0x01};
constexpr UsbInterfaceClass mouse{0x03, 0x01, 0x02};
constexpr UsbInterfaceClass printer{0x07, 0x01, 0x02};
constexpr UsbInterfaceClass hub{0x09, 0x00, 0x00};
constexpr UsbInterfaceClass rndis{0xe0, 0x01, 0x03};
constexpr UsbInterfaceClass vendorSpecific{0xff, 0xff, 0x00};

UsbPhone phone(quint16 vid, quint16 pid, bool adbInterface) {
    return UsbPhone{vid, pid, adbInterface, usbPhoneMakerOf(vid)};
}

} // namespace

class TestUsbPhoneClassifier : public QObject {
    Q_OBJECT

private slots:
    void androidPhone_data();
    void androidPhone();
    void mostTelling_data();
    void mostTelling();
    void makers_data();
    void makers();
    void idText_data();
    void idText();
};

// Descriptor layouts as real devices show them.
void TestUsbPhoneClassifier::androidPhone_data() {
    QTest::addColumn<UsbDeviceInfo>("device");
    QTest::addColumn<MaybePhone>("expected");

    QTest::newRow("Xiaomi charging, MTP")
        << UsbDeviceInfo{0x2717, 0xff40, {mtp}} << MaybePhone(phone(0x2717, 0xff40, false));
    QTest::newRow("OPPO charging, MIDI")
        << UsbDeviceInfo{0x22d9, 0x2765, {audioControl, midiStreaming}}
        << MaybePhone(phone(0x22d9, 0x2765, false));
    QTest::newRow("Xiaomi debugging, MTP and adb")
        << UsbDeviceInfo{0x2717, 0xff48, {mtp, adb}} << MaybePhone(phone(0x2717, 0xff48, true));
    QTest::newRow("Pixel no data transfer, adb only")
        << UsbDeviceInfo{0x18d1, 0x4ee7, {adb}} << MaybePhone(phone(0x18d1, 0x4ee7, true));
    QTest::newRow("Samsung tethering, RNDIS and adb")
        << UsbDeviceInfo{0x04e8, 0x6864, {rndis, {0x0a, 0x00, 0x00}, adb}}
        << MaybePhone(phone(0x04e8, 0x6864, true));
    QTest::newRow("unknown vendor with adb") << UsbDeviceInfo{0x0e8d, 0x201c, {mtp, adb}}
                                             << MaybePhone(UsbPhone{0x0e8d, 0x201c, true, {}});
    QTest::newRow("unknown vendor with MTP only")
        << UsbDeviceInfo{0x0e8d, 0x2008, {mtp}} << MaybePhone();
    QTest::newRow("adb-like but another protocol")
        << UsbDeviceInfo{0x0e8d, 0x2008, {{0xff, 0x42, 0x03}}} << MaybePhone();
    QTest::newRow("Samsung SSD, mass storage with UAS")
        << UsbDeviceInfo{0x04e8, 0x61f5, {massStorage, uas}} << MaybePhone();
    QTest::newRow("Lenovo keyboard, HID only")
        << UsbDeviceInfo{0x17ef, 0x6047, {keyboard, mouse}} << MaybePhone();
    QTest::newRow("Lenovo dock hub") << UsbDeviceInfo{0x17ef, 0x1010, {hub}} << MaybePhone();
    QTest::newRow("printer") << UsbDeviceInfo{0x04e8, 0x3301, {printer}} << MaybePhone();
    QTest::newRow("accessory classes together")
        << UsbDeviceInfo{0x12d1, 0x1001, {massStorage, keyboard, printer, hub}} << MaybePhone();
    QTest::newRow("Huawei with virtual CD beside MTP")
        << UsbDeviceInfo{0x12d1, 0x107e, {massStorage, mtp}}
        << MaybePhone(phone(0x12d1, 0x107e, false));
    QTest::newRow("table vendor, vendor-specific interface")
        << UsbDeviceInfo{0x2d95, 0x6002, {vendorSpecific}}
        << MaybePhone(phone(0x2d95, 0x6002, false));
    // The configuration could not be read: the vendor alone is no proof of a phone.
    QTest::newRow("table vendor, no interfaces")
        << UsbDeviceInfo{0x2d95, 0x6003, {}} << MaybePhone();
    QTest::newRow("unknown vendor, no interfaces")
        << UsbDeviceInfo{0x1d6b, 0x0002, {}} << MaybePhone();
}

void TestUsbPhoneClassifier::androidPhone() {
    QFETCH(UsbDeviceInfo, device);
    QFETCH(MaybePhone, expected);
    QCOMPARE(androidPhoneOf(device), expected);
}

void TestUsbPhoneClassifier::mostTelling_data() {
    QTest::addColumn<Devices>("devices");
    QTest::addColumn<MaybePhone>("expected");

    const UsbDeviceInfo rootHub{0x1d6b, 0x0002, {hub}};
    const UsbDeviceInfo ssd{0x04e8, 0x61f5, {massStorage}};
    const UsbDeviceInfo xiaomiCharging{0x2717, 0xff40, {mtp}};
    const UsbDeviceInfo vivoCharging{0x2d95, 0x6003, {mtp}};
    const UsbDeviceInfo unknownWithAdb{0x0e8d, 0x201c, {mtp, adb}};
    const UsbDeviceInfo xiaomiDebugging{0x2717, 0xff48, {mtp, adb}};

    QTest::newRow("empty bus") << Devices{} << MaybePhone();
    QTest::newRow("no phone") << Devices{rootHub, ssd} << MaybePhone();
    QTest::newRow("one phone among others")
        << Devices{rootHub, ssd, vivoCharging} << MaybePhone(phone(0x2d95, 0x6003, false));
    QTest::newRow("first of two phones without adb")
        << Devices{xiaomiCharging, vivoCharging} << MaybePhone(phone(0x2717, 0xff40, false));
    QTest::newRow("adb wins over an earlier phone")
        << Devices{vivoCharging, rootHub, unknownWithAdb}
        << MaybePhone(UsbPhone{0x0e8d, 0x201c, true, {}});
    QTest::newRow("first of two with adb")
        << Devices{xiaomiCharging, unknownWithAdb, xiaomiDebugging}
        << MaybePhone(UsbPhone{0x0e8d, 0x201c, true, {}});
}

void TestUsbPhoneClassifier::mostTelling() {
    QFETCH(Devices, devices);
    QFETCH(MaybePhone, expected);
    QCOMPARE(mostTellingPhone(devices), expected);
}

// Labels are shown to the user as they stand; brands pick the tutorial.
void TestUsbPhoneClassifier::makers_data() {
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<MaybeMaker>("expected");

    const auto row = [](quint16 vid, const char* label, PhoneBrand brand) {
        QTest::addRow("%04x", vid)
            << int(vid) << MaybeMaker(UsbPhoneMaker{vid, QString::fromUtf8(label), brand});
    };
    row(0x2717, "小米", PhoneBrand::xiaomi);
    row(0x22d9, "OPPO / realme", PhoneBrand::oppo);
    row(0x2a70, "一加", PhoneBrand::oppo);
    row(0x2d95, "vivo", PhoneBrand::vivo);
    row(0x12d1, "华为", PhoneBrand::huawei);
    row(0x339b, "荣耀", PhoneBrand::honor);
    row(0x04e8, "三星", PhoneBrand::samsung);
    row(0x18d1, "谷歌", PhoneBrand::other);
    row(0x22b8, "摩托罗拉", PhoneBrand::other);
    row(0x2a45, "魅族", PhoneBrand::other);
    row(0x19d2, "中兴", PhoneBrand::other);
    row(0x17ef, "联想", PhoneBrand::other);
    row(0x0fce, "索尼", PhoneBrand::other);
    QTest::newRow("Linux root hub") << 0x1d6b << MaybeMaker();
    QTest::newRow("MediaTek") << 0x0e8d << MaybeMaker();
    QTest::newRow("zero") << 0 << MaybeMaker();
    QTest::newRow("byte-swapped Xiaomi") << 0x1727 << MaybeMaker();
}

void TestUsbPhoneClassifier::makers() {
    QFETCH(int, vendorId);
    QFETCH(MaybeMaker, expected);
    QCOMPARE(usbPhoneMakerOf(quint16(vendorId)), expected);
}

void TestUsbPhoneClassifier::idText_data() {
    QTest::addColumn<UsbPhone>("phone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-case hex")
        << UsbPhone{0x2717, 0xff48, true, {}} << QStringLiteral("2717:ff48");
    QTest::newRow("leading zeros")
        << UsbPhone{0x04e8, 0x0001, false, {}} << QStringLiteral("04e8:0001");
    QTest::newRow("zero") << UsbPhone{} << QStringLiteral("0000:0000");
}

void TestUsbPhoneClassifier::idText() {
    QFETCH(UsbPhone, phone);
    QFETCH(QString, expected);
    QCOMPARE(usbIdText(phone), expected);
}

QTEST_GUILESS_MAIN(TestUsbPhoneClassifier)
#include "tst_usb_phone_classifier.moc"
