/*
 * Checks how a phone is addressed on adb's command line and how it is recognised again in a later
 * device list. A readable serial decides alone; a phone whose serial is the unreadableSerial text
 * falls back on its transport id, which counts only when positive. The same rule runs through
 * targetArguments(), isAddressable(), isSamePhone() and findSamePhone(), so a change to it in one
 * of them shows up here as a disagreement between the tables.
 */
#include "AdbTarget.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(PhoneDevice)

namespace {

const QString noSerial = QLatin1String(unreadableSerial);

// Sets only the two fields that identify a phone; the others keep their defaults.
PhoneDevice listed(const QString& serial, std::optional<qint64> transportId) {
    PhoneDevice device;
    device.serial = serial;
    device.transportId = transportId;
    return device;
}

} // namespace

class TestAdbTarget : public QObject {
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void samePhone_data();
    void samePhone();
    void findPhone_data();
    void findPhone();
};

// Arguments come back even for a target that isn't addressable. They then name the unreadable
// serial, so callers must ask isAddressable() and not test for an empty list.
void TestAdbTarget::arguments_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<std::optional<qint64>>("transportId");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("addressable");

    using Id = std::optional<qint64>;
    QTest::newRow("serial") << "R58M12ABCDE" << Id{} << QStringList{"-s", "R58M12ABCDE"} << true;
    QTest::newRow("a serial wins over the transport id")
        << "R58M12ABCDE" << Id{4} << QStringList{"-s", "R58M12ABCDE"} << true;
    QTest::newRow("network serial")
        << "192.168.1.5:5555" << Id{2} << QStringList{"-s", "192.168.1.5:5555"} << true;
    QTest::newRow("unreadable serial by transport id")
        << noSerial << Id{7} << QStringList{"-t", "7"} << true;
    // adb reads `-t 0` as "no transport chosen": the command would run on any single phone.
    QTest::newRow("transport id 0 is no transport")
        << noSerial << Id{0} << QStringList{"-s", noSerial} << false;
    QTest::newRow("negative transport id")
        << noSerial << Id{-3} << QStringList{"-s", noSerial} << false;
    QTest::newRow("a serial with transport id 0")
        << "R58M12ABCDE" << Id{0} << QStringList{"-s", "R58M12ABCDE"} << true;
    // Never an empty prefix: adb would run the command on whichever single phone it has.
    QTest::newRow("unreadable serial without transport id")
        << noSerial << Id{} << QStringList{"-s", noSerial} << false;
    // The trailing space makes it an ordinary serial, so the match with the unreadable text is
    // exact and transport id 7 is ignored.
    QTest::newRow("a serial that only resembles adb's text")
        << "(no serial number) " << Id{7} << QStringList{"-s", "(no serial number) "} << true;
}

void TestAdbTarget::arguments() {
    QFETCH(QString, serial);
    QFETCH(std::optional<qint64>, transportId);
    const AdbTarget target(serial, transportId);
    QTEST(targetArguments(target), "arguments");
    QTEST(isAddressable(target), "addressable");
    // Building the target from a listed device must give the same target as building it from the
    // two values.
    QCOMPARE(AdbTarget::of(listed(serial, transportId)), target);
}

// Several phones can share the unreadable text, so without a positive transport id even two
// identical entries don't count as the same phone.
void TestAdbTarget::samePhone_data() {
    QTest::addColumn<PhoneDevice>("seen");
    QTest::addColumn<PhoneDevice>("now");
    QTest::addColumn<bool>("same");

    QTest::newRow("same serial, new transport") << listed("R58M1", 3) << listed("R58M1", 9) << true;
    QTest::newRow("other serial, same transport")
        << listed("R58M1", 3) << listed("QV7", 3) << false;
    QTest::newRow("unreadable, same transport")
        << listed(noSerial, 3) << listed(noSerial, 3) << true;
    // Replugging gives a phone a new transport id, so 3 against 4 can't tell the same phone from
    // another one. The answer has to be no.
    QTest::newRow("unreadable, replugged or another phone")
        << listed(noSerial, 3) << listed(noSerial, 4) << false;
    QTest::newRow("unreadable, no transport ids")
        << listed(noSerial, {}) << listed(noSerial, {}) << false;
    QTest::newRow("unreadable, transport 0 on both")
        << listed(noSerial, 0) << listed(noSerial, 0) << false;
}

void TestAdbTarget::samePhone() {
    QFETCH(PhoneDevice, seen);
    QFETCH(PhoneDevice, now);
    QTEST(isSamePhone(seen, now), "same");
}

// Which listed phone a chooser row or an awaited phone stands for; -1 for none.
void TestAdbTarget::findPhone_data() {
    QTest::addColumn<QList<PhoneDevice>>("listed");
    QTest::addColumn<PhoneDevice>("wanted");
    QTest::addColumn<int>("found");

    const QList<PhoneDevice> twoUnreadable{listed(noSerial, 3), listed(noSerial, 4)};
    QTest::newRow("two without serial, the first") << twoUnreadable << listed(noSerial, 3) << 0;
    QTest::newRow("two without serial, the second") << twoUnreadable << listed(noSerial, 4) << 1;
    QTest::newRow("without serial, transport gone") << twoUnreadable << listed(noSerial, 5) << -1;
    QTest::newRow("without serial and transport") << twoUnreadable << listed(noSerial, {}) << -1;
    QTest::newRow("without serial, transport 0")
        << QList<PhoneDevice>{listed(noSerial, 0)} << listed(noSerial, 0) << -1;
    // The wanted phone has no transport id, yet the entry at index 1 matches by serial. The entry
    // returned is the listed one, with transport id 8.
    QTest::newRow("a serial, whatever its transport")
        << QList<PhoneDevice>{listed(noSerial, 3), listed("R58M1", 8)} << listed("R58M1", {}) << 1;
    QTest::newRow("a serial not listed")
        << QList<PhoneDevice>{listed("QV7", 3)} << listed("R58M1", 3) << -1;
    QTest::newRow("nothing listed") << QList<PhoneDevice>{} << listed("R58M1", 3) << -1;
}

void TestAdbTarget::findPhone() {
    // This local list hides the listed() helper for the rest of the function.
    QFETCH(QList<PhoneDevice>, listed);
    QFETCH(PhoneDevice, wanted);
    QFETCH(int, found);
    const std::optional<PhoneDevice> phone = findSamePhone(listed, wanted);
    // On a mismatch QCOMPARE leaves the function, so a phone found below implies found >= 0 and
    // at() is never asked for index -1.
    QCOMPARE(phone.has_value(), found >= 0);
    if (phone)
        QCOMPARE(*phone, listed.at(found));
}

QTEST_GUILESS_MAIN(TestAdbTarget)
#include "tst_adb_target.moc"
