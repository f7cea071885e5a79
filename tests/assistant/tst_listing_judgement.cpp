#include "ListingJudgement.h"

#include <QtTest>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point start{std::chrono::hours(1)};

// "SERIAL state [transport]"; serial "-" is adb's "(no serial number)".
PhoneDevice row(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(' '));
    PhoneDevice device;
    device.serial =
        fields.at(0) == QLatin1String("-") ? QString::fromLatin1(unreadableSerial) : fields.at(0);
    device.stateWord = fields.at(1);
    if (device.stateWord == QLatin1String("device"))
        device.state = AdbDeviceState::ready;
    else if (device.stateWord == QLatin1String("unauthorized") ||
             device.stateWord == QLatin1String("authorizing"))
        device.state = AdbDeviceState::unauthorized;
    else if (device.stateWord == QLatin1String("offline") ||
             device.stateWord == QLatin1String("connecting"))
        device.state = AdbDeviceState::offline;
    if (fields.size() > 2)
        device.transportId = fields.at(2).toLongLong();
    return device;
}

QList<PhoneDevice> rows(const QString& text) {
    QList<PhoneDevice> devices;
    for (const QString& one : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        devices.append(row(one.trimmed()));
    return devices;
}

// "wait until 2000" (ms after the start), "inspect SERIAL", "choose", or the stage's name.
QString describe(const ListingVerdict& verdict) {
    switch (verdict.kind) {
    case ListingVerdict::Kind::wait:
        return QStringLiteral("wait until %1")
            .arg(std::chrono::duration_cast<std::chrono::milliseconds>(verdict.until - start)
                     .count());
    case ListingVerdict::Kind::inspect:
        return QStringLiteral("inspect ") + verdict.phone.serial;
    case ListingVerdict::Kind::choose:
        return QStringLiteral("choose");
    case ListingVerdict::Kind::stage:
        break;
    }
    return stageName(verdict.stage);
}

// One list after another: "at MS: ROWS" each, ROWS separated by commas.
struct Step {
    int at = 0;
    QString listed;
};

} // namespace

class TestListingJudgement : public QObject {
    Q_OBJECT

private slots:
    // The lists of a plug-in as adb reports them, each judged as it comes, with the previous
    // list and what was remembered of the one before.
    void arrivals_data() {
        QTest::addColumn<QStringList>("steps");    // "MS|ROWS"
        QTest::addColumn<QStringList>("verdicts"); // one per step

        QTest::newRow("allowed phone: offline, then device")
            << QStringList{"0|A offline 1", "300|A device 1"}
            << QStringList{"wait until 2000", "inspect A"};
        QTest::newRow("allowed phone: connecting, authorizing, device")
            << QStringList{"0|A connecting 1", "100|A authorizing 1", "400|A device 1"}
            << QStringList{"wait until 2000", "wait until 2000", "inspect A"};
        QTest::newRow("unallowed phone: offline, authorizing, unauthorized")
            << QStringList{"0|A offline 1", "200|A authorizing 1", "400|A unauthorized 1"}
            << QStringList{"wait until 2000", "wait until 2000", "phoneConfirmationRequired"};
        QTest::newRow("unauthorized asks at once")
            << QStringList{"0|A unauthorized 1"} << QStringList{"phoneConfirmationRequired"};
        QTest::newRow("still offline after the grace")
            << QStringList{"0|A offline 1", "1999|A offline 1", "2000|A offline 1"}
            << QStringList{"wait until 2000", "wait until 2000", "connectionUnstable"};
        QTest::newRow("still authorizing after the grace asks to allow")
            << QStringList{"0|A offline 1", "500|A authorizing 1", "2000|A authorizing 1"}
            << QStringList{"wait until 2000", "wait until 2000", "phoneConfirmationRequired"};
        QTest::newRow("device dropping to offline is judged at once")
            << QStringList{"0|A device 1", "100|A offline 1"}
            << QStringList{"inspect A", "connectionUnstable"};
        QTest::newRow("replugged: a new transport is a new arrival")
            << QStringList{"0|A device 1", "100|A offline 2", "300|A device 2"}
            << QStringList{"inspect A", "wait until 2100", "inspect A"};
        QTest::newRow("two phones arriving together")
            << QStringList{"0|A offline 1, B offline 2", "300|A device 1, B offline 2",
                           "600|A device 1, B device 2"}
            << QStringList{"wait until 2000", "inspect A", "choose"};
        QTest::newRow("two phones arriving together, one not allowed")
            << QStringList{"0|A offline 1, B offline 2", "300|A offline 1, B unauthorized 2"}
            << QStringList{"wait until 2000", "phoneConfirmationRequired"};
        QTest::newRow("a second phone arriving later waits for the first grace first")
            << QStringList{"0|A offline 1", "1000|A offline 1, B offline 2",
                           "2000|A offline 1, B offline 2"}
            << QStringList{"wait until 2000", "wait until 2000", "connectionUnstable"};
        QTest::newRow("an old unstable phone is judged while another arrives")
            << QStringList{"0|A device 1", "10|A offline 1", "20|A offline 1, B offline 2"}
            << QStringList{"inspect A", "connectionUnstable", "connectionUnstable"};
        QTest::newRow("arriving beside a phone in another state")
            << QStringList{"0|R recovery 1, A offline 2", "2000|R recovery 1, A offline 2"}
            << QStringList{"wait until 2000", "connectionUnstable"};
        QTest::newRow("the same list read twice keeps the first time")
            << QStringList{"0|A offline 1", "1500|A offline 1", "1500|A offline 1"}
            << QStringList{"wait until 2000", "wait until 2000", "wait until 2000"};
        QTest::newRow("a phone that leaves and returns starts again")
            << QStringList{"0|A offline 1", "500|", "900|A offline 3"}
            << QStringList{"wait until 2000", "noDevice", "wait until 2900"};
        QTest::newRow("without transport ids the serial matches")
            << QStringList{"0|A device", "100|A offline", "200|- offline"}
            << QStringList{"inspect A", "connectionUnstable", "wait until 2200"};
    }
    void arrivals() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, verdicts);
        QCOMPARE(steps.size(), verdicts.size());
        QList<PhoneDevice> previous;
        QList<ArrivingPhone> arriving;
        QStringList seen;
        for (const QString& step : steps) {
            const Clock::time_point now =
                start + std::chrono::milliseconds(step.section(QLatin1Char('|'), 0, 0).toInt());
            const QList<PhoneDevice> listed = rows(step.section(QLatin1Char('|'), 1));
            const ListingJudgement judgement = judgeListing(previous, listed, arriving, now);
            seen << describe(judgement.verdict);
            previous = listed;
            arriving = judgement.arriving;
        }
        QCOMPARE(seen, verdicts);
    }

    void noPhoneAndOthers_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("none") << QString() << "noDevice";
        QTest::newRow("only a phone in recovery") << "R recovery 1"
                                                  << "unsupportedDeviceState";
        QTest::newRow("linux without udev rules") << "R no 1"
                                                  << "unsupportedDeviceState";
        QTest::newRow("one ready, one unauthorized") << "A device 1, B unauthorized 2"
                                                     << "inspect A";
    }
    // A list seen at start-up: the previous list is empty.
    void noPhoneAndOthers() {
        QFETCH(QString, listed);
        QTEST(describe(judgeListing({}, rows(listed), {}, start).verdict), "verdict");
    }

    // After an interrupted revoke only the awaited phone counts.
    void awaitedPhone_data() {
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("verdicts"); // "over": the wait ends
        QTest::newRow("comes back allowed")
            << "A unauthorized 1" << QStringList{"0|A unauthorized 1", "100|A device 1"}
            << QStringList{"phoneConfirmationRequired", "inspect A"};
        QTest::newRow("replugged: waits out its handshake")
            << "A unauthorized 1" << QStringList{"0|", "100|A offline 2", "500|A device 2"}
            << QStringList{"noDevice", "wait until 2100", "inspect A"};
        QTest::newRow("others are ignored")
            << "A unauthorized 1" << QStringList{"0|B device 2, A unauthorized 1"}
            << QStringList{"phoneConfirmationRequired"};
        QTest::newRow("without a serial: there while its transport is")
            << "- unauthorized 4" << QStringList{"0|- unauthorized 4"}
            << QStringList{"phoneConfirmationRequired"};
        QTest::newRow("without a serial: over once it has left")
            << "- unauthorized 4" << QStringList{"0|B device 2"} << QStringList{"over"};
        QTest::newRow("without a serial: a new transport is another phone")
            << "- unauthorized 4" << QStringList{"0|- device 5"} << QStringList{"over"};
    }
    void awaitedPhone() {
        QFETCH(QString, awaited);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, verdicts);
        QList<PhoneDevice> previous;
        QList<ArrivingPhone> arriving;
        QStringList seen;
        for (const QString& step : steps) {
            const Clock::time_point now =
                start + std::chrono::milliseconds(step.section(QLatin1Char('|'), 0, 0).toInt());
            const QList<PhoneDevice> listed = rows(step.section(QLatin1Char('|'), 1));
            arriving = followArrivals(previous, listed, arriving, now);
            const std::optional<ListingVerdict> verdict =
                judgeAwaitedPhone(row(awaited), listed, arriving, now);
            seen << (verdict ? describe(*verdict) : QStringLiteral("over"));
            previous = listed;
        }
        QCOMPARE(seen, verdicts);
    }

    // What takes away the action of a card that names phones.
    void namedPhones_data() {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("gone");
        QTest::newRow("still there") << "A device 1"
                                     << "A device 1" << false;
        QTest::newRow("unplugged") << "A device 1"
                                   << "" << true;
        QTest::newRow("dropped to offline") << "A device 1"
                                            << "A offline 1" << true;
        QTest::newRow("no longer allowed") << "A device 1"
                                           << "A unauthorized 1" << true;
        QTest::newRow("another phone arrives") << "A device 1"
                                               << "A device 1, B offline 2" << false;
        QTest::newRow("chooser: one of two leaves") << "A device 1, B device 2"
                                                    << "B device 2" << true;
        QTest::newRow("chooser: a third arrives") << "A device 1, B device 2"
                                                  << "A device 1, B device 2, C device 3" << false;
        QTest::newRow("no serial: replugged is not the same phone") << "- device 1"
                                                                    << "- device 2" << true;
    }
    void namedPhones() {
        QFETCH(QString, named);
        QFETCH(QString, listed);
        QTEST(namedPhoneGone(rows(named), rows(listed)), "gone");
    }

    void stagesThatNamePhones() {
        QList<AssistantStage> naming;
        for (int s = 0; s <= int(AssistantStage::failure); ++s) {
            if (offersActionOnPhone(AssistantStage(s)))
                naming << AssistantStage(s);
        }
        QCOMPARE(naming,
                 (QList<AssistantStage>{AssistantStage::chooseDevice, AssistantStage::appMissing,
                                        AssistantStage::appNeedsUpdate, AssistantStage::ready}));
    }
};

QTEST_GUILESS_MAIN(TestListingJudgement)
#include "tst_listing_judgement.moc"
