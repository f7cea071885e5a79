/*
 * Checks how firstConfigurationInterfaces reads the interfaces out of raw USB descriptor bytes.
 * interfaces_data assembles the byte strings from the usbbytes helpers, damages some of them at
 * computed offsets, and gives the interfaces expected from each; interfaces compares them with the
 * parser's answer. The first rows are well-formed layouts, the later ones cut or inconsistent
 * data.
 */
#include "UsbDescriptorBytes.h"
#include "UsbDescriptors.h"
#include "UsbTestPrinting.h"

#include <QtTest>

using Interfaces = QList<UsbInterfaceClass>;
Q_DECLARE_METATYPE(Interfaces)

using namespace usbbytes;

class TestUsbDescriptors : public QObject {
    Q_OBJECT

private slots:
    void interfaces_data();
    void interfaces();
};

void TestUsbDescriptors::interfaces_data() {
    QTest::addColumn<QByteArray>("descriptors");
    QTest::addColumn<Interfaces>("expected");

    const QByteArray vivo = device(0x2d95, 0x6003);
    // Sizes that the offsets below build on: the configuration and interface descriptors take 9
    // bytes each and an endpoint 7, so this is 9 + 9 + 21 + 9 + 14 = 62 bytes, after a device
    // descriptor of 18.
    const QByteArray mtpAndAdb = configuration(
        1, 2,
        interface(0, 0, 0x06, 0x01, 0x01, 3) + endpoint(0x81) + endpoint(0x01) + endpoint(0x82) +
            interface(1, 0, 0xff, 0x42, 0x01, 2) + endpoint(0x83) + endpoint(0x02));
    // A Realtek RTL8153 (ThinkPad dock): its vendor function first, CDC Ethernet second, each
    // with its class-specific descriptors and a data interface in two alternate settings.
    const QByteArray dock =
        device(0x17ef, 0xa387, 2) +
        configuration(1, 1, interface(0, 0, 0xff, 0xff, 0x00, 3) + endpoint(0x81)) +
        configuration(2, 2,
                      interface(0, 0, 0x02, 0x06, 0x00, 1) + bytes({5, 0x24, 0x00, 0x10, 0x01}) +
                          bytes({5, 0x24, 0x06, 0x00, 0x01}) + endpoint(0x83) +
                          interface(1, 0, 0x0a, 0x00, 0x00) + interface(1, 1, 0x0a, 0x00, 0x00, 2) +
                          endpoint(0x81) + endpoint(0x02));
    const Interfaces mtpAdb{{0x06, 0x01, 0x01}, {0xff, 0x42, 0x01}};

    QTest::newRow("phone with MTP and adb") << vivo + mtpAndAdb << mtpAdb;
    QTest::newRow("blocked dock: only its first configuration")
        << dock << Interfaces{{0xff, 0xff, 0x00}};
    // The association (type 0x0b) and the class-specific descriptor (type 0x24) are stepped over
    // by their length byte.
    QTest::newRow("OPPO charging: MIDI behind an interface association")
        << device(0x22d9, 0x2765) +
               configuration(1, 2,
                             bytes({8, 0x0b, 0, 2, 0x01, 0x00, 0x00, 0}) +
                                 interface(0, 0, 0x01, 0x01, 0x00) +
                                 bytes({9, 0x24, 0x01, 0x00, 0x01, 0x09, 0x00, 0x01, 0x01}) +
                                 interface(1, 0, 0x01, 0x03, 0x00, 2) + endpoint(0x81))
        << Interfaces{{0x01, 0x01, 0x00}, {0x01, 0x03, 0x00}};
    // Interface 0 comes three times: setting 1 is passed over, the first setting 0 counts, and the
    // second setting 0 neither replaces it nor adds an entry.
    QTest::newRow("alternate settings: setting 0 only, each interface once")
        << vivo + configuration(
                      1, 2,
                      interface(0, 1, 0xff, 0x42, 0x01) + interface(0, 0, 0x06, 0x01, 0x01) +
                          interface(0, 0, 0xff, 0x42, 0x01) + interface(1, 0, 0x08, 0x06, 0x50))
        << Interfaces{{0x06, 0x01, 0x01}, {0x08, 0x06, 0x50}};
    QTest::newRow("configuration without interfaces")
        << vivo + configuration(1, 0, {}) << Interfaces{};
    // The length byte says 10, one more than the fields need; the extra 0xee is ignored.
    QTest::newRow("interface descriptor longer than its fields")
        << vivo + configuration(1, 1, bytes({10, 0x04, 0, 0, 0, 0xff, 0x42, 0x01, 0, 0xee}))
        << Interfaces{{0xff, 0x42, 0x01}};

    // Cut or broken files: what is whole is read, nothing past a broken descriptor.
    QTest::newRow("empty") << QByteArray() << Interfaces{};
    QTest::newRow("device descriptor only") << vivo << Interfaces{};
    QTest::newRow("no device descriptor first") << mtpAndAdb + vivo << Interfaces{};
    QTest::newRow("device descriptor of another length")
        << bytes({17}) + vivo.mid(1) + mtpAndAdb << Interfaces{};
    QTest::newRow("no configuration after the device")
        << vivo + interface(0, 0, 0xff, 0x42, 0x01) << Interfaces{};
    // Cuts the last two endpoints (14 bytes) and 5 bytes of the second interface, leaving 4 of its
    // 9. The total length still says 62, though 43 bytes remain.
    QTest::newRow("configuration cut within the second interface")
        << vivo + mtpAndAdb.first(mtpAndAdb.size() - 14 - 5) << Interfaces{{0x06, 0x01, 0x01}};
    QTest::newRow("total length shorter than the file: the rest is not this configuration")
        << vivo + configuration(1, 1, interface(0, 0, 0x06, 0x01, 0x01)) +
               interface(1, 0, 0xff, 0x42, 0x01)
        << Interfaces{{0x06, 0x01, 0x01}};
    QByteArray noTotal = vivo + mtpAndAdb;
    // Offset 2 of the configuration is the low byte of its total length. The high byte is already
    // zero, as 62 is below 256.
    noTotal[18 + 2] = 0;
    QTest::newRow("total length of zero") << noTotal << Interfaces{};
    QByteArray zeroLength = vivo + mtpAndAdb;
    // A walk that advanced by this length would stay on the same descriptor for ever.
    zeroLength[18 + 9 + 9] = 0; // the first endpoint
    QTest::newRow("descriptor of length zero stops the walk")
        << zeroLength << Interfaces{{0x06, 0x01, 0x01}};
    QByteArray pastEnd = vivo + configuration(1, 1, interface(0, 0, 0x06, 0x01, 0x01));
    // The interface now claims 255 bytes where 9 are left.
    pastEnd[18 + 9] = char(0xff);
    QTest::newRow("descriptor longer than the configuration") << pastEnd << Interfaces{};
    // Eight bytes hold the class codes but not the last field, so the descriptor is rejected.
    QTest::newRow("short interface descriptor is no interface")
        << vivo + configuration(1, 1, bytes({8, 0x04, 0, 0, 0, 0xff, 0x42, 0x01})) << Interfaces{};
}

void TestUsbDescriptors::interfaces() {
    QFETCH(QByteArray, descriptors);
    QFETCH(Interfaces, expected);
    QCOMPARE(firstConfigurationInterfaces(descriptors), expected);
}

QTEST_GUILESS_MAIN(TestUsbDescriptors)
#include "tst_usb_descriptors.moc"
