#include "DeviceListParser.h"
#include "DeviceWatchParser.h"

#include <QtTest>

namespace {

const QByteArray redmiRow = "127.0.0.1:37789        device product:tapas_global "
                            "model:Redmi_Note_12 device:tapas transport_id:1\n";
const QByteArray unauthorizedRow = "R58M12ABCDE            unauthorized usb:1-2 transport_id:2\n";

// A frame as adb writes it: four hexadecimal digits of length, then the rows.
QByteArray framed(const QByteArray& rows) {
    return QByteArray::number(rows.size(), 16).rightJustified(4, '0') + rows;
}

} // namespace

class TestDeviceWatchParser : public QObject {
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void stopsForGood();
};

void TestDeviceWatchParser::frames_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    // The rows of each frame completed, over all reads, oldest first.
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<qsizetype>("pending");

    const QByteArray one = framed(redmiRow);
    const QByteArray two = framed(redmiRow + unauthorizedRow);
    QTest::newRow("empty frame at the start")
        << QList<QByteArray>{"0000"} << QList<QByteArray>{""} << false << qsizetype(0);
    QTest::newRow("adb 29's frame for one phone")
        << QList<QByteArray>{"0063" + redmiRow} << QList<QByteArray>{redmiRow} << false
        << qsizetype(0);
    QTest::newRow("upper-case digits")
        << QList<QByteArray>{framed(redmiRow).toUpper().left(4) + redmiRow}
        << QList<QByteArray>{redmiRow} << false << qsizetype(0);
    QTest::newRow("several frames in one read")
        << QList<QByteArray>{"0000" + one + two + "0000"}
        << QList<QByteArray>{"", redmiRow, redmiRow + unauthorizedRow, ""} << false << qsizetype(0);
    QTest::newRow("length split across reads")
        << QList<QByteArray>{"00", one.mid(2)} << QList<QByteArray>{redmiRow} << false
        << qsizetype(0);
    QTest::newRow("rows split across reads")
        << QList<QByteArray>{one.left(30), one.mid(30, 40), one.mid(70)}
        << QList<QByteArray>{redmiRow} << false << qsizetype(0);
    QTest::newRow("a frame and the start of the next")
        << QList<QByteArray>{one + two.left(10)} << QList<QByteArray>{redmiRow} << false
        << qsizetype(10);
    QTest::newRow("only part of a length")
        << QList<QByteArray>{"00"} << QList<QByteArray>{} << false << qsizetype(2);
    QTest::newRow("byte by byte") <<
        [&] {
            QList<QByteArray> reads;
            for (const char c : two)
                reads.append(QByteArray(1, c));
            return reads;
        }() << QList<QByteArray>{redmiRow + unauthorizedRow}
                                  << false << qsizetype(0);
    QTest::newRow("length that is not hexadecimal")
        << QList<QByteArray>{"0000", "00g1abc"} << QList<QByteArray>{""} << true << qsizetype(0);
    QTest::newRow("a sign is not a digit")
        << QList<QByteArray>{"+001x"} << QList<QByteArray>{} << true << qsizetype(0);
    QTest::newRow("a space is not a digit")
        << QList<QByteArray>{" 001x"} << QList<QByteArray>{} << true << qsizetype(0);
    QTest::newRow("text instead of frames (an old adb's usage)")
        << QList<QByteArray>{"Android Debug Bridge version 1.0.32\n"} << QList<QByteArray>{} << true
        << qsizetype(0);
    QTest::newRow("frames before a bad length are kept")
        << QList<QByteArray>{one + "zzzz" + two} << QList<QByteArray>{redmiRow} << true
        << qsizetype(0);
    QTest::newRow("length at the bound") << QList<QByteArray>{"4000" + QByteArray(0x4000, '\n')}
                                         << QList<QByteArray>{""} << false << qsizetype(0);
    QTest::newRow("length over the bound") << QList<QByteArray>{"4001" + QByteArray(0x4001, '\n')}
                                           << QList<QByteArray>{} << true << qsizetype(0);
    QTest::newRow("largest length")
        << QList<QByteArray>{"ffff"} << QList<QByteArray>{} << true << qsizetype(0);
}

void TestDeviceWatchParser::frames() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(bool, stopped);
    QFETCH(qsizetype, pending);

    DeviceWatchParser parser;
    QList<QList<PhoneDevice>> seen;
    bool errorSeen = false;
    for (const QByteArray& read : reads) {
        const DeviceWatchParser::Result result = parser.feed(read);
        seen += result.frames;
        errorSeen = errorSeen || result.error.has_value();
    }
    QList<QList<PhoneDevice>> expected;
    for (const QByteArray& rows : frames)
        expected.append(parseDeviceList(QString::fromUtf8(rows)));
    QCOMPARE(seen, expected);
    QCOMPARE(parser.stopped(), stopped);
    QCOMPARE(errorSeen, stopped);
    QCOMPARE(parser.pending(), pending);
}

// A stream out of step stays stopped: later reads, even good frames, yield nothing but the
// same reason.
void TestDeviceWatchParser::stopsForGood() {
    DeviceWatchParser parser;
    const DeviceWatchParser::Result bad = parser.feed("xyz0");
    QVERIFY(bad.error);
    QVERIFY(bad.error->contains(QStringLiteral("xyz0")));
    const DeviceWatchParser::Result later = parser.feed(framed(redmiRow));
    QVERIFY(later.frames.isEmpty());
    QCOMPARE(later.error, bad.error);
}

QTEST_GUILESS_MAIN(TestDeviceWatchParser)
#include "tst_device_watch_parser.moc"
