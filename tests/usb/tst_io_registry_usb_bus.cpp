// The IORegistry reader of macOS, run on Linux against a fake registry behind the same Core
// Foundation and IOKit functions: what it lists, and that it releases all it was handed.
#include "FakeIoRegistry.h"
#include "IoRegistryUsbBus.h"
#include "UsbTestPrinting.h"

#include <QtTest>

using MaybeDevices = std::optional<QList<UsbDeviceInfo>>;
Q_DECLARE_METATYPE(FakeRegistry)
Q_DECLARE_METATYPE(MaybeDevices)

namespace {

FakeRegistryEntry device(long long vendorId, long long productId,
                         QList<FakeRegistryEntry> children = {}) {
    return {
        "IOUSBHostDevice", {{"idVendor", vendorId}, {"idProduct", productId}}, std::move(children)};
}

FakeRegistryEntry interface(long long interfaceClass, long long subclass, long long protocol,
                            QMap<QByteArray, FakeProperty> more = {}) {
    more.insert("bInterfaceClass", interfaceClass);
    more.insert("bInterfaceSubClass", subclass);
    more.insert("bInterfaceProtocol", protocol);
    return {"IOUSBHostInterface", more, {}};
}

FakeRegistryEntry with(FakeRegistryEntry entry, const QByteArray& key, FakeProperty value) {
    entry.properties.insert(key, std::move(value));
    return entry;
}

FakeRegistryEntry without(FakeRegistryEntry entry, const QByteArray& key) {
    entry.properties.remove(key);
    return entry;
}

} // namespace

class TestIoRegistryUsbBus : public QObject {
    Q_OBJECT

private slots:
    void listDevices_data();
    void listDevices();
};

void TestIoRegistryUsbBus::listDevices_data() {
    QTest::addColumn<FakeRegistry>("registry");
    QTest::addColumn<MaybeDevices>("expected");

    const FakeRegistryEntry mtp =
        interface(0xff, 0xff, 0x00, {{"kUSBString", QStringLiteral("MTP")}});
    const FakeRegistryEntry adb = interface(0xff, 0x42, 0x01);

    QTest::newRow("no devices") << FakeRegistry{} << MaybeDevices(QList<UsbDeviceInfo>{});
    QTest::newRow("phone with its interfaces, in registry order")
        << FakeRegistry{{device(0x2717, 0xff48, {mtp, adb})}}
        << MaybeDevices(
               {{0x2717, 0xff48, {{0xff, 0xff, 0x00, QStringLiteral("MTP")}, {0xff, 0x42, 0x01}}}});
    QTest::newRow("device without interface children")
        << FakeRegistry{{device(0x2d95, 0x6003)}} << MaybeDevices({{0x2d95, 0x6003, {}}});
    // Only IOUSBHostInterface children are interfaces; only IOUSBHostDevice services devices.
    QTest::newRow("other classes")
        << FakeRegistry{{device(0x2d95, 0x6003,
                                {interface(0x06, 0x01, 0x01),
                                 {"AppleUSBHostCompositeDevice",
                                  interface(0xff, 0x42, 0x01).properties,
                                  {}}}),
                         {"AppleUSBXHCI", device(0x8086, 0x1234).properties, {}}}}
        << MaybeDevices({{0x2d95, 0x6003, {{0x06, 0x01, 0x01}}}});
    QTest::newRow("interface names: host family's key first, then the older one")
        << FakeRegistry{{device(
               0x17ef, 0x78ae,
               {interface(0xff, 0xff, 0x00,
                          {{"kUSBString", QStringLiteral("MTP")},
                           {"USB Interface Name", QStringLiteral("old")}}),
                interface(0xff, 0x42, 0x01,
                          {{"USB Interface Name", QStringLiteral("ADB Interface")}}),
                interface(0x06, 0x01, 0x01, {{"kUSBString", QStringLiteral("网卡 😀")}})})}}
        << MaybeDevices({{0x17ef,
                          0x78ae,
                          {{0xff, 0xff, 0x00, QStringLiteral("MTP")},
                           {0xff, 0x42, 0x01, QStringLiteral("ADB Interface")},
                           {0x06, 0x01, 0x01, QStringLiteral("网卡 😀")}}}});
    QTest::newRow("missing property: device or interface left out")
        << FakeRegistry{{without(device(0x2717, 0xff40), "idProduct"),
                         without(device(0x2717, 0xff41), "idVendor"),
                         device(0x2717, 0xff48, {without(mtp, "bInterfaceProtocol"), adb})}}
        << MaybeDevices({{0x2717, 0xff48, {{0xff, 0x42, 0x01}}}});
    QTest::newRow("property of the wrong CF type")
        << FakeRegistry{{with(device(0, 0xff40), "idVendor", QStringLiteral("2717")),
                         with(device(0x2717, 0), "idProduct", QByteArray("\xff\x48")),
                         device(0x2717, 0xff48,
                                {with(mtp, "bInterfaceClass", QStringLiteral("ff")),
                                 with(adb, "kUSBString", 5LL),
                                 with(interface(0x06, 0x01, 0x01), "USB Interface Name",
                                      QByteArray("MTP"))})}}
        << MaybeDevices({{0x2717, 0xff48, {{0xff, 0x42, 0x01}, {0x06, 0x01, 0x01}}}});
    QTest::newRow("numbers out of range")
        << FakeRegistry{{device(0x10000, 0xff40), device(0x2717, -1),
                         device(0x2717, 0xff48,
                                {interface(0x100, 0x42, 0x01), interface(0xff, 0x42, -1), adb})}}
        << MaybeDevices({{0x2717, 0xff48, {{0xff, 0x42, 0x01}}}});
    FakeRegistry failing{{device(0x2717, 0xff48, {adb})}};
    failing.matchingFails = true;
    QTest::newRow("matching fails") << failing << MaybeDevices();
    FakeRegistry changing{{device(0x2717, 0xff48, {adb}), device(0x2d95, 0x6003)}};
    changing.changesWhileWalked = true;
    QTest::newRow("registry changed while walked") << changing << MaybeDevices();
}

void TestIoRegistryUsbBus::listDevices() {
    QFETCH(FakeRegistry, registry);
    QFETCH(MaybeDevices, expected);
    installFakeRegistry(registry);
    {
        IoRegistryUsbBus bus;
        QCOMPARE(bus.listDevices(), expected);
    }
    // Every CF value, entry and iterator it was handed, released once.
    const FakeRegistryLedger ledger = fakeRegistryLedger();
    QCOMPARE(ledger.liveCfObjects, 0);
    QCOMPARE(ledger.liveIoObjects, 0);
    QCOMPARE(ledger.badReleases, 0);
}

QTEST_GUILESS_MAIN(TestIoRegistryUsbBus)
#include "tst_io_registry_usb_bus.moc"
