/*
 * Checks the rules that tell an Android phone from other USB devices by vendor, interface classes
 * and interface names. Four table-driven tests cover the verdict on one device (androidPhoneOf),
 * the choice among several (mostTellingPhone), the maker table (usbPhoneMakerOf) and the text form
 * of the IDs (usbIdText). They share the interface constants below, and the expected phones take
 * their maker from usbPhoneMakerOf, whose own answers are checked separately in makers.
 */
#include "UsbPhoneClassifier.h"
#include "UsbTestPrinting.h"

#include <QtTest>

using Devices = QList<UsbDeviceInfo>;
using MaybePhone = std::optional<UsbPhone>;
using MaybeMaker = std::optional<UsbPhoneMaker>;
// The aliases for the std::optional types give this macro and the columns one short name for each;
// QtTest finds a column's type through QMetaType.
Q_DECLARE_METATYPE(UsbDeviceInfo)
Q_DECLARE_METATYPE(Devices)
Q_DECLARE_METATYPE(MaybePhone)
Q_DECLARE_METATYPE(MaybeMaker)
Q_DECLARE_METATYPE(UsbPhone)

namespace {

const UsbInterfaceClass mtp{0x06, 0x01, 0x01};
const UsbInterfaceClass adb{0xff, 0x42, 0x01};
const UsbInterfaceClass audioControl{0x01, 0x01, 0x00};
const UsbInterfaceClass audioStreaming{0x01, 0x02, 0x00};
const UsbInterfaceClass midiStreaming{0x01, 0x03, 0x00};
const UsbInterfaceClass massStorage{0x08, 0x06, 0x50};
// Differs from massStorage in the protocol alone.
const UsbInterfaceClass uas{0x08, 0x06, 0x62};
const UsbInterfaceClass keyboard{0x03, 0x01, 0x01};
const UsbInterfaceClass mouse{0x03, 0x01, 0x02};
const UsbInterfaceClass printer{0x07, 0x01, 0x02};
const UsbInterfaceClass hub{0x09, 0x00, 0x00};
const UsbInterfaceClass rndis{0xe0, 0x01, 0x03};
const UsbInterfaceClass rndisMisc{0xef, 0x04, 0x01};
const UsbInterfaceClass cdcData{0x0a, 0x00, 0x00};
const UsbInterfaceClass ncm{0x02, 0x0d, 0x00};
const UsbInterfaceClass ncmData{0x0a, 0x00, 0x01};
const UsbInterfaceClass ethernetControl{0x02, 0x06, 0x00};
const UsbInterfaceClass videoControl{0x0e, 0x01, 0x00};
const UsbInterfaceClass videoStreaming{0x0e, 0x02, 0x00};
const UsbInterfaceClass unnamedVendorSpecific{0xff, 0xff, 0x00};
// The same three numbers as unnamedVendorSpecific. The rows below expect a phone for this one and
// none for the unnamed one, so the name decides.
const UsbInterfaceClass androidMtp{0xff, 0xff, 0x00, QStringLiteral("MTP")};
// Android's tethering as its gadget drivers name it (f_rndis, f_ncm), in each class an Android
// kernel reports for RNDIS.
const UsbInterfaceClass rndisData{0x0a, 0x00, 0x00, QStringLiteral("RNDIS Ethernet Data")};
// Works on its own copy of the interface, so the shared constant passed in stays unnamed.
UsbInterfaceClass named(UsbInterfaceClass interface, const char* name) {
    interface.name = QString::fromUtf8(name);
    return interface;
}
const UsbInterfaceClass rndisGadget{0x02, 0x02, 0xff,
                                    QStringLiteral("RNDIS Communications Control")};
// Must stay below rndis: constants of one source file are initialised in the order of their
// definition, and this one copies rndis at start-up.
const UsbInterfaceClass rndisGadgetWireless = named(rndis, "RNDIS Communications Control");
const UsbInterfaceClass rndisGadgetMisc = named(rndisMisc, "RNDIS Communications Control");
const UsbInterfaceClass ncmGadget = named(ncm, "CDC Network Control Model (NCM)");
const UsbInterfaceClass ncmGadgetData = named(ncmData, "CDC Network Data");

// Builds the expected phone with the maker that usbPhoneMakerOf gives, so a label changed in the
// table needs a change in makers_data but not in the rows that use this helper.
UsbPhone phone(quint16 vid, quint16 pid, bool adbInterface) {
    return UsbPhone{vid, pid, adbInterface, usbPhoneMakerOf(vid)};
}

} // namespace

class TestUsbPhoneClassifier : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs each _data slot before the slot it is named after, then runs that slot once for
    // each row.
    void androidPhone_data();
    void androidPhone();
    void mostTelling_data();
    void mostTelling();
    void makers_data();
    void makers();
    void idText_data();
    void idText();
};

// Descriptor layouts as real devices show them: the interfaces of the active configuration,
// with their names where the platform gives them.
void TestUsbPhoneClassifier::androidPhone_data() {
    QTest::addColumn<UsbDeviceInfo>("device");
    QTest::addColumn<MaybePhone>("expected");

    // Takes the expected IDs from the device itself, so a row states just the device and whether
    // adb is present. The result is wrapped in MaybePhone because a streamed value must have
    // exactly the column's type.
    const auto phoneRow = [](const char* name, const UsbDeviceInfo& device, bool adbInterface) {
        QTest::newRow(name) << device
                            << MaybePhone(phone(device.vendorId, device.productId, adbInterface));
    };
    // An empty MaybePhone stands for "not a phone".
    const auto notPhoneRow = [](const char* name, const UsbDeviceInfo& device) {
        QTest::newRow(name) << device << MaybePhone();
    };

    // Phones in each USB mode.
    phoneRow("Lenovo tablet file transfer, ff/ff/00 named MTP", {0x17ef, 0x78ae, {androidMtp}},
             false);
    phoneRow("Xiaomi file transfer, MTP in still image class", {0x2717, 0xff40, {mtp}}, false);
    // PTP shows the same class codes as MTP in the row above, so both modes are recognised by one
    // rule.
    phoneRow("Xiaomi photo transfer, PTP", {0x2717, 0xff10, {mtp}}, false);
    phoneRow("OPPO charging, MIDI", {0x22d9, 0x2765, {audioControl, midiStreaming}}, false);
    // Protocol 0x01 instead of 0x00: MIDI streaming is recognised by class and subclass, whatever
    // these two protocols are.
    phoneRow("MIDI with another protocol", {0x22d9, 0x2765, {audioControl, {0x01, 0x03, 0x01}}},
             false);
    phoneRow("vivo tethering, RNDIS as the gadget driver declares it",
             {0x2d95, 0x600a, {rndisGadget, rndisData}}, false);
    phoneRow("Samsung tethering, RNDIS in wireless controller class",
             {0x04e8, 0x6863, {rndisGadgetWireless, rndisData}}, false);
    phoneRow("Xiaomi tethering, RNDIS in misc class",
             {0x2717, 0xff80, {rndisGadgetMisc, rndisData}}, false);
    // The control interface has no name here; the name on the data interface is enough.
    phoneRow("tethering named on its data interface only", {0x2717, 0xff80, {rndis, rndisData}},
             false);
    phoneRow("Pixel tethering, NCM", {0x18d1, 0x4eeb, {ncmGadget, ncmGadgetData}}, false);
    // Unnamed tethering proves nothing by itself, as the modem row below shows; the MTP interface
    // makes this a phone.
    phoneRow("unnamed tethering beside MTP", {0x2717, 0xff88, {rndis, cdcData, mtp}}, false);
    // A mass storage interface does not rule a phone out when MTP is there too.
    phoneRow("Huawei with virtual CD beside MTP", {0x12d1, 0x107e, {massStorage, mtp}}, false);
    phoneRow("Xiaomi debugging, MTP and adb", {0x2717, 0xff48, {mtp, adb}}, true);
    phoneRow("Lenovo tablet debugging, named MTP and adb", {0x17ef, 0x78ae, {androidMtp, adb}},
             true);
    phoneRow("Samsung tethering, RNDIS and adb", {0x04e8, 0x6864, {rndis, cdcData, adb}}, true);
    // adb needs no other interface beside it.
    phoneRow("Pixel no data transfer, adb only", {0x18d1, 0x4ee7, {adb}}, true);
    // adb proves a phone even when the vendor is not in the maker table, so the maker stays empty.
    // The same vendor with MTP alone is refused further down.
    QTest::newRow("unknown vendor with adb") << UsbDeviceInfo{0x0e8d, 0x201c, {mtp, adb}}
                                             << MaybePhone(UsbPhone{0x0e8d, 0x201c, true, {}});

    // Other products of phone makers, and phones' functions from other vendors. Without a name,
    // ff/ff/00 and the tethering classes are what Realtek network chips (ThinkPad docks, USB-C
    // adapters) and modems show, and what a phone shows when its names cannot be read.
    notPhoneRow("vivo file transfer, ff/ff/00 without name",
                {0x2d95, 0x6002, {unnamedVendorSpecific}});
    notPhoneRow("ThinkPad dock, RTL8153 with an unnamed ff/ff/00",
                {0x17ef, 0xa387, {unnamedVendorSpecific}});
    notPhoneRow("Lenovo USB-C Ethernet adapter without interface names",
                {0x17ef, 0x720c, {unnamedVendorSpecific}});
    notPhoneRow("Samsung USB-C Ethernet adapter, RTL8153",
                {0x04e8, 0xa101, {unnamedVendorSpecific}});
    // Having some name is not enough for ff/ff/00: it must be the MTP one.
    notPhoneRow("Lenovo USB-C Ethernet adapter, named ff/ff/00",
                {0x17ef, 0x720c, {{0xff, 0xff, 0x00, QStringLiteral("Lenovo USB-C Ethernet")}}});
    notPhoneRow("ZTE modem, RNDIS only", {0x19d2, 0x1225, {rndis, cdcData}});
    notPhoneRow("unnamed RNDIS in each form",
                {0x2717, 0xff80, {{0x02, 0x02, 0xff}, rndis, rndisMisc, cdcData}});
    notPhoneRow("unnamed NCM", {0x18d1, 0x4eeb, {ncm, ncmData}});
    // Right names on the wrong classes: the RNDIS control name sits on 02/06/00, and the NCM data
    // name on 0a/00/00 instead of 0a/00/01. A name counts together with its class codes.
    notPhoneRow("tethering names on other classes",
                {0x2717,
                 0xff80,
                 {named(ethernetControl, "RNDIS Communications Control"),
                  named(cdcData, "CDC Network Data")}});
    // The name is compared with its case: "mtp" is not "MTP".
    notPhoneRow("ff/ff/00 named MTP in lower case",
                {0x2717, 0xff40, {named(unnamedVendorSpecific, "mtp")}});
    notPhoneRow("Huawei LTE stick, CDC Ethernet and virtual CD",
                {0x12d1, 0x14dc, {ethernetControl, cdcData, massStorage}});
    // The webcam shares the audio control interface with a phone in MIDI mode. The streaming
    // interface tells them apart, 01/02 here against 01/03 there.
    notPhoneRow("Lenovo webcam, video and audio without MIDI",
                {0x17ef, 0x482f, {videoControl, videoStreaming, audioControl, audioStreaming}});
    notPhoneRow("Samsung SSD, mass storage with UAS", {0x04e8, 0x61f5, {massStorage, uas}});
    notPhoneRow("Lenovo keyboard, HID only", {0x17ef, 0x6047, {keyboard, mouse}});
    notPhoneRow("Lenovo dock hub", {0x17ef, 0x1010, {hub}});
    notPhoneRow("printer", {0x04e8, 0x3301, {printer}});
    notPhoneRow("accessory classes together", {0x12d1, 0x1001, {massStorage, keyboard, hub}});
    // Protocol 0x12 instead of 0x00, so this is not the class that the MTP name is looked for on.
    notPhoneRow("vendor-specific with another protocol", {0x12d1, 0x1506, {{0xff, 0xff, 0x12}}});
    notPhoneRow("unknown vendor with MTP only", {0x0e8d, 0x2008, {mtp}});
    notPhoneRow("unknown vendor with named tethering", {0x0e8d, 0x2008, {rndisGadget, rndisData}});
    // The adb match needs all three numbers; protocol 0x03 in place of 0x01 breaks it.
    notPhoneRow("adb-like but another protocol", {0x0e8d, 0x2008, {{0xff, 0x42, 0x03}}});
    // The configuration could not be read: the vendor alone is no proof of a phone.
    notPhoneRow("table vendor, no interfaces", {0x2d95, 0x6003, {}});
    notPhoneRow("unknown vendor, no interfaces", {0x1d6b, 0x0002, {}});
}

void TestUsbPhoneClassifier::androidPhone() {
    QFETCH(UsbDeviceInfo, device);
    QFETCH(MaybePhone, expected);
    QCOMPARE(androidPhoneOf(device), expected);
}

// The rows fix a ranking: adb first, then MTP, then MIDI and named tethering. Among equals the
// device listed earlier wins, so the order inside each list matters.
void TestUsbPhoneClassifier::mostTelling_data() {
    QTest::addColumn<Devices>("devices");
    QTest::addColumn<MaybePhone>("expected");

    const UsbDeviceInfo rootHub{0x1d6b, 0x0002, {hub}};
    const UsbDeviceInfo ssd{0x04e8, 0x61f5, {massStorage}};
    const UsbDeviceInfo dock{0x17ef, 0xa387, {unnamedVendorSpecific}};
    const UsbDeviceInfo zteModem{0x19d2, 0x1225, {rndis, cdcData}};
    const UsbDeviceInfo xiaomiCharging{0x2717, 0xff40, {mtp}};
    const UsbDeviceInfo vivoCharging{0x2d95, 0x6003, {mtp}};
    // Named MTP in ff/ff/00, while vivoCharging shows MTP in the still image class. Both outrank
    // MIDI and tethering below.
    const UsbDeviceInfo vivoMtp{0x2d95, 0x6002, {androidMtp}};
    const UsbDeviceInfo oppoMidi{0x22d9, 0x2765, {audioControl, midiStreaming}};
    const UsbDeviceInfo xiaomiTethering{0x2717, 0xff80, {rndisGadgetMisc, rndisData}};
    const UsbDeviceInfo unknownWithAdb{0x0e8d, 0x201c, {mtp, adb}};
    const UsbDeviceInfo xiaomiDebugging{0x2717, 0xff48, {mtp, adb}};

    QTest::newRow("empty bus") << Devices{} << MaybePhone();
    QTest::newRow("no phone") << Devices{rootHub, ssd} << MaybePhone();
    QTest::newRow("dock and modem, no phone") << Devices{dock, zteModem} << MaybePhone();
    QTest::newRow("one phone among others")
        << Devices{rootHub, ssd, vivoCharging} << MaybePhone(phone(0x2d95, 0x6003, false));
    // Neither the dock before the phone nor the modem after it is taken for one.
    QTest::newRow("dock on the first port, vivo in MTP on the second")
        << Devices{dock, vivoMtp, zteModem} << MaybePhone(phone(0x2d95, 0x6002, false));
    QTest::newRow("first of two phones without adb")
        << Devices{xiaomiCharging, vivoCharging} << MaybePhone(phone(0x2717, 0xff40, false));
    QTest::newRow("MTP wins over an earlier MIDI")
        << Devices{oppoMidi, vivoMtp} << MaybePhone(phone(0x2d95, 0x6002, false));
    QTest::newRow("MTP wins over an earlier tethering")
        << Devices{xiaomiTethering, vivoCharging} << MaybePhone(phone(0x2d95, 0x6003, false));
    // Tethering and MIDI are both weak signs, so the earlier device is kept.
    QTest::newRow("first of two weaker matches")
        << Devices{xiaomiTethering, oppoMidi} << MaybePhone(phone(0x2717, 0xff80, false));
    // The adb device wins though it comes last and its vendor is unknown, against a known maker's
    // phone with MTP.
    QTest::newRow("adb wins over an earlier phone")
        << Devices{vivoCharging, rootHub, unknownWithAdb}
        << MaybePhone(UsbPhone{0x0e8d, 0x201c, true, {}});
    // The first entry lacks adb and is passed over; of the two with adb the earlier one is kept,
    // even though the later one has a known maker.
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
    // Vendor IDs travel as int because the hexadecimal literals in the last rows are int, and a
    // streamed value must match the column type exactly.
    QTest::addColumn<int>("vendorId");
    QTest::addColumn<MaybeMaker>("expected");

    const auto row = [](quint16 vid, const char* label, PhoneBrand brand) {
        // The row is named after the ID in four hex digits, so 0x0fce shows up as "0fce" in the
        // test output.
        QTest::addRow("%04x", vid)
            << int(vid) << MaybeMaker(UsbPhoneMaker{vid, QString::fromUtf8(label), brand});
    };
    row(0x2717, "小米", PhoneBrand::xiaomi);
    row(0x22d9, "OPPO / realme", PhoneBrand::oppo);
    // A label of its own but the same brand as 0x22d9, so both lead to one tutorial.
    row(0x2a70, "一加", PhoneBrand::oppo);
    row(0x2d95, "vivo", PhoneBrand::vivo);
    row(0x12d1, "华为", PhoneBrand::huawei);
    row(0x339b, "荣耀", PhoneBrand::honor);
    row(0x04e8, "三星", PhoneBrand::samsung);
    // From here on the makers have a label but no brand of their own.
    row(0x18d1, "谷歌", PhoneBrand::other);
    row(0x22b8, "摩托罗拉", PhoneBrand::other);
    row(0x2a45, "魅族", PhoneBrand::other);
    row(0x19d2, "中兴", PhoneBrand::other);
    row(0x17ef, "联想", PhoneBrand::other);
    row(0x0fce, "索尼", PhoneBrand::other);
    QTest::newRow("Linux root hub") << 0x1d6b << MaybeMaker();
    QTest::newRow("MediaTek") << 0x0e8d << MaybeMaker();
    QTest::newRow("zero") << 0 << MaybeMaker();
    // 0x2717 with its two bytes exchanged: it must not be found, which would catch an ID read in
    // the wrong byte order.
    QTest::newRow("byte-swapped Xiaomi") << 0x1727 << MaybeMaker();
}

void TestUsbPhoneClassifier::makers() {
    QFETCH(int, vendorId);
    QFETCH(MaybeMaker, expected);
    // The cast back to 16 bits loses nothing, since the IDs in the table are at most 0xffff.
    QCOMPARE(usbPhoneMakerOf(quint16(vendorId)), expected);
}

void TestUsbPhoneClassifier::idText_data() {
    QTest::addColumn<UsbPhone>("phone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower-case hex")
        << UsbPhone{0x2717, 0xff48, true, {}} << QStringLiteral("2717:ff48");
    // Both halves are padded to four digits: product 1 becomes "0001".
    QTest::newRow("leading zeros")
        << UsbPhone{0x04e8, 0x0001, false, {}} << QStringLiteral("04e8:0001");
    // A default-constructed phone has zero IDs and still gives the full nine-character text.
    QTest::newRow("zero") << UsbPhone{} << QStringLiteral("0000:0000");
}

void TestUsbPhoneClassifier::idText() {
    QFETCH(UsbPhone, phone);
    QFETCH(QString, expected);
    QCOMPARE(usbIdText(phone), expected);
}

QTEST_GUILESS_MAIN(TestUsbPhoneClassifier)
#include "tst_usb_phone_classifier.moc"
