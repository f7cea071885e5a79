#include "UsbSighting.h"

#include <QTest>

Q_DECLARE_METATYPE(UsbSighting)

namespace {

// One read of the bus: when, what it found, whether a background tick read it, and the
// verdict expected after it.
struct Listing {
    int atMs;
    bool found; // the bus shows an adb interface and adb lists no phone
    bool background;
    bool unreachable;
};

std::optional<UsbPhone> phoneOnBus(quint16 vendorId, quint16 productId, bool adbInterface) {
    return UsbPhone{vendorId, productId, adbInterface, usbPhoneMakerOf(vendorId)};
}

} // namespace

Q_DECLARE_METATYPE(QList<Listing>)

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

    // Held by another program only after six seconds of background ticks (every 2 s) that
    // read the bus; a gap of more than two intervals (sleep) starts the time again.
    void unreachableAfterTime_data() {
        QTest::addColumn<QList<Listing>>("listings");

        const bool found = true;
        const bool background = true;
        const int hour = 3600 * 1000;
        QTest::newRow("six seconds of background ticks")
            << QList<Listing>{{0, found, background, false},
                              {2000, found, background, false},
                              {4000, found, background, false},
                              {6000, found, background, true},
                              {8000, found, background, true}};
        QTest::newRow("just under six seconds") << QList<Listing>{{0, found, background, false},
                                                                  {2000, found, background, false},
                                                                  {4000, found, background, false},
                                                                  {5999, found, background, false}};
        QTest::newRow("a re-detect just after a background tick")
            << QList<Listing>{{0, found, background, false}, {300, found, !background, false}};
        QTest::newRow("a re-detect does not start the time")
            << QList<Listing>{{0, found, !background, false},
                              {2000, found, background, false},
                              {6000, found, background, false},
                              {8000, found, background, true}};
        QTest::newRow("a re-detect does not complete it")
            << QList<Listing>{{0, found, background, false},
                              {2000, found, background, false},
                              {4000, found, background, false},
                              {6500, found, !background, false},
                              {6600, found, background, true}};
        QTest::newRow("a re-detect keeps a verdict reached")
            << QList<Listing>{{0, found, background, false},
                              {2000, found, background, false},
                              {4000, found, background, false},
                              {6000, found, background, true},
                              {6300, found, !background, true}};
        QTest::newRow("anything else found starts it again")
            << QList<Listing>{{0, found, background, false},     {2000, found, background, false},
                              {4000, found, background, false},  {6000, found, background, true},
                              {7000, !found, background, false}, {8000, found, background, false},
                              {10000, found, background, false}, {12000, found, background, false},
                              {13999, found, background, false}, {14000, found, background, true}};
        QTest::newRow("also when a re-detect found it")
            << QList<Listing>{{0, found, background, false},      {2000, found, background, false},
                              {4000, !found, !background, false}, {6000, found, background, false},
                              {8000, found, background, false},   {10000, found, background, false},
                              {12000, found, background, true}};
        QTest::newRow("sleep between two ticks starts the time again")
            << QList<Listing>{{0, found, background, false},
                              {2000, found, background, false},
                              {4000, found, background, false},
                              {6000, found, background, true},
                              {6000 + hour, found, background, false},
                              {8000 + hour, found, background, false},
                              {10000 + hour, found, background, false},
                              {12000 + hour, found, background, true}};
        QTest::newRow("a loop held just over two intervals")
            << QList<Listing>{{0, found, background, false},
                              {2000, found, background, false},
                              {6001, found, background, false},
                              {8001, found, background, false},
                              {12001, found, background, true}};
        QTest::newRow("exactly two intervals apart is no gap")
            << QList<Listing>{{0, found, background, false},
                              {4000, found, background, false},
                              {6000, found, background, true}};
        QTest::newRow("a re-detect in a gap does not bridge it")
            << QList<Listing>{{0, found, background, false},     {2000, found, background, false},
                              {4000, found, !background, false}, {7000, found, background, false},
                              {9000, found, background, false},  {11000, found, background, false},
                              {13000, found, background, true}};
    }
    void unreachableAfterTime() {
        QFETCH(QList<Listing>, listings);
        const std::chrono::steady_clock::time_point start{std::chrono::hours(1)};
        UnlistedDebugging state;
        for (const Listing& listing : listings) {
            state = afterBusRead(state, listing.found, listing.background,
                                 start + std::chrono::milliseconds(listing.atMs),
                                 std::chrono::milliseconds(2000));
            QVERIFY2(state.unreachable == listing.unreachable,
                     qPrintable(QStringLiteral("after the listing at %1 ms").arg(listing.atMs)));
        }
    }
};

QTEST_GUILESS_MAIN(UsbSightingTest)
#include "tst_usb_sighting.moc"
