#include "DeviceListParser.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<PhoneDevice>)

namespace {

PhoneDevice phone(const QString& serial, AdbDeviceState state, const QString& model = {},
                  std::optional<qint64> transportId = std::nullopt) {
    return PhoneDevice{serial, state, model, {}, {}, std::nullopt, {}, {}, transportId};
}

} // namespace

class TestDeviceList : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void stateWords_data();
    void stateWords();
};

void TestDeviceList::parse_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QList<PhoneDevice>>("devices");

    using S = AdbDeviceState;
    QTest::newRow("empty") << QString() << QList<PhoneDevice>{};
    QTest::newRow("header and blank line")
        << QStringLiteral("List of devices attached\n\n") << QList<PhoneDevice>{};
    QTest::newRow("any other line of two fields is a phone")
        << QStringLiteral("* daemon not running; starting now at tcp:5037\n"
                          "* daemon started successfully\nList of devices attached\n\n")
        << QList<PhoneDevice>{phone(QStringLiteral("*"), S::unsupported),
                              phone(QStringLiteral("*"), S::unsupported)};
    QTest::newRow("one ready phone")
        << QStringLiteral("List of devices attached\n"
                          "R58M12ABCDE            device usb:1-1 product:o1sxxx "
                          "model:SM_G991B device:o1s transport_id:3\n\n")
        << QList<PhoneDevice>{
               phone(QStringLiteral("R58M12ABCDE"), S::ready, QStringLiteral("SM G991B"), 3)};
    QTest::newRow("crlf")
        << QStringLiteral("List of devices attached\r\nabc device model:Pixel_8\r\n\r\n")
        << QList<PhoneDevice>{phone(QStringLiteral("abc"), S::ready, QStringLiteral("Pixel 8"))};
    QTest::newRow("tabs and runs of spaces")
        << QStringLiteral("abc\tdevice \t  model:M1\n   def    offline\n")
        << QList<PhoneDevice>{phone(QStringLiteral("abc"), S::ready, QStringLiteral("M1")),
                              phone(QStringLiteral("def"), S::offline)};
    QTest::newRow("unauthorized without model")
        << QStringLiteral("List of devices attached\nQV7 unauthorized usb:1-2 transport_id:2\n")
        << QList<PhoneDevice>{phone(QStringLiteral("QV7"), S::unauthorized, {}, 2)};
    QTest::newRow("transport id that is no number is none")
        << QStringLiteral("a device transport_id:x\nb device transport_id:-1\nc device "
                          "transport_id:\nd device transport_id:12345678901\n")
        << QList<PhoneDevice>{phone(QStringLiteral("a"), S::ready),
                              phone(QStringLiteral("b"), S::ready),
                              phone(QStringLiteral("c"), S::ready),
                              phone(QStringLiteral("d"), S::ready, {}, 12345678901)};
    QTest::newRow("recovery sideload bootloader")
        << QStringLiteral("a recovery\nb sideload\nc bootloader\nd no permissions\n")
        << QList<PhoneDevice>{phone(QStringLiteral("a"), S::unsupported),
                              phone(QStringLiteral("b"), S::unsupported),
                              phone(QStringLiteral("c"), S::unsupported),
                              phone(QStringLiteral("d"), S::unsupported)};
    QTest::newRow("state word must match exactly")
        << QStringLiteral("a Device\nb devices\nc OFFLINE\n")
        << QList<PhoneDevice>{phone(QStringLiteral("a"), S::unsupported),
                              phone(QStringLiteral("b"), S::unsupported),
                              phone(QStringLiteral("c"), S::unsupported)};
    QTest::newRow("model underscores")
        << QStringLiteral("x device model:Redmi_Note_12\n")
        << QList<PhoneDevice>{
               phone(QStringLiteral("x"), S::ready, QStringLiteral("Redmi Note 12"))};
    QTest::newRow("last of several model fields")
        << QStringLiteral("x device model:First model:Second_One product:p\n")
        << QList<PhoneDevice>{phone(QStringLiteral("x"), S::ready, QStringLiteral("Second One"))};
    QTest::newRow("model in the state position does not count")
        << QStringLiteral("x model:A\n")
        << QList<PhoneDevice>{phone(QStringLiteral("x"), S::unsupported)};
    QTest::newRow("empty model") << QStringLiteral("x device model:\n")
                                 << QList<PhoneDevice>{phone(QStringLiteral("x"), S::ready)};
    QTest::newRow("single-field lines skipped")
        << QStringLiteral("lonely\n\t\nx device\n")
        << QList<PhoneDevice>{phone(QStringLiteral("x"), S::ready)};
    QTest::newRow("order kept, duplicates kept")
        << QStringLiteral("b device\na offline\nb device\n")
        << QList<PhoneDevice>{phone(QStringLiteral("b"), S::ready),
                              phone(QStringLiteral("a"), S::offline),
                              phone(QStringLiteral("b"), S::ready)};
    QTest::newRow("network serial")
        << QStringLiteral("192.168.1.5:5555 device product:x model:V2309A device:y\n")
        << QList<PhoneDevice>{
               phone(QStringLiteral("192.168.1.5:5555"), S::ready, QStringLiteral("V2309A"))};
    // adb 29 and later, for a phone whose serial it cannot read.
    QTest::newRow("no serial number, device")
        << QStringLiteral("List of devices attached\n"
                          "(no serial number)     device usb:1-1 product:sunstone "
                          "model:Redmi_Note_12 device:sunstone transport_id:2\n\n")
        << QList<PhoneDevice>{phone(QStringLiteral("(no serial number)"), S::ready,
                                    QStringLiteral("Redmi Note 12"), 2)};
    // adb reaches such a phone by its transport id alone.
    QTest::newRow("no serial number, device, no transport id (adb before 1.0.40)")
        << QStringLiteral("(no serial number)     device usb:1-1 model:Redmi_Note_12\n"
                          "R58M1 device usb:1-2\n")
        << QList<PhoneDevice>{phone(QStringLiteral("(no serial number)"), S::unsupported,
                                    QStringLiteral("Redmi Note 12")),
                              phone(QStringLiteral("R58M1"), S::ready)};
    // adb reads `-t 0` as "no transport chosen": such a phone is not one to reach.
    QTest::newRow("no serial number, device, transport id 0")
        << QStringLiteral("(no serial number)     device usb:1-1 model:Redmi_Note_12 "
                          "transport_id:0\n")
        << QList<PhoneDevice>{phone(QStringLiteral("(no serial number)"), S::unsupported,
                                    QStringLiteral("Redmi Note 12"))};
    QTest::newRow("no serial number, unauthorized, no transport id")
        << QStringLiteral("(no serial number) unauthorized usb:1-1\n")
        << QList<PhoneDevice>{phone(QStringLiteral("(no serial number)"), S::unauthorized)};
    QTest::newRow("no serial number, no permissions")
        << QStringLiteral("(no serial number)\tno permissions (missing udev rules? user is in "
                          "the plugdev group); see [http://developer.android.com/tools/device.html]"
                          " usb:1-1 transport_id:3\n")
        << QList<PhoneDevice>{phone(QStringLiteral("(no serial number)"), S::unsupported, {}, 3)};
    QTest::newRow("no serial number alone is no row")
        << QStringLiteral("(no serial number)\n") << QList<PhoneDevice>{};
    QTest::newRow("header must start the line")
        << QStringLiteral("x List of devices\n")
        << QList<PhoneDevice>{phone(QStringLiteral("x"), S::unsupported)};
}

void TestDeviceList::parse() {
    QFETCH(QString, output);
    QList<PhoneDevice> parsed = parseDeviceList(output);
    for (PhoneDevice& device : parsed)
        device.stateWord.clear(); // stateWords() covers them
    QTEST(parsed, "devices");
}

// The handshake's words, and adb's own word kept for the log.
void TestDeviceList::stateWords_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<AdbDeviceState>("state");
    QTest::addColumn<QString>("word");

    using S = AdbDeviceState;
    QTest::newRow("device") << QStringLiteral("R58M1 device usb:1-1 model:SM_G991B") << S::ready
                            << QStringLiteral("device");
    QTest::newRow("authorizing waits for the phone's answer")
        << QStringLiteral("R58M1 authorizing usb:1-1 transport_id:4") << S::unauthorized
        << QStringLiteral("authorizing");
    QTest::newRow("connecting is not up yet") << QStringLiteral("127.0.0.1:5555 connecting")
                                              << S::offline << QStringLiteral("connecting");
    QTest::newRow("no permissions (Linux without udev rules)")
        << QStringLiteral("R58M1\tno permissions (missing udev rules? user is in the plugdev "
                          "group); see [http://developer.android.com/tools/device.html] usb:1-1")
        << S::unsupported << QStringLiteral("no permissions");
    QTest::newRow("no permissions without a serial")
        << QStringLiteral("(no serial number)     no permissions (missing udev rules? user is in "
                          "the plugdev group); see [http://developer.android.com/tools/device.html]"
                          " usb:1-1 transport_id:1")
        << S::unsupported << QStringLiteral("no permissions");
    QTest::newRow("device without a serial or transport id keeps adb's word")
        << QStringLiteral("(no serial number) device usb:1-1") << S::unsupported
        << QStringLiteral("device");
    QTest::newRow("a serial named no is not a permission word")
        << QStringLiteral("R58M1 no usb:1-1") << S::unsupported << QStringLiteral("no");
    QTest::newRow("recovery") << QStringLiteral("R58M1 recovery") << S::unsupported
                              << QStringLiteral("recovery");
    QTest::newRow("Authorizing in capitals is not the handshake")
        << QStringLiteral("R58M1 Authorizing") << S::unsupported << QStringLiteral("Authorizing");
}

void TestDeviceList::stateWords() {
    QFETCH(QString, line);
    const QList<PhoneDevice> parsed = parseDeviceList(QStringLiteral("List of devices attached\n") +
                                                      line + QStringLiteral("\n\n"));
    QCOMPARE(parsed.size(), 1);
    QTEST(parsed.first().state, "state");
    QTEST(parsed.first().stateWord, "word");
}

QTEST_GUILESS_MAIN(TestDeviceList)
#include "tst_device_list.moc"
