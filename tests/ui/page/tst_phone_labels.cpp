/*
 * Checks the label texts built for phones and apps against fixed tables of expected strings,
 * without a device or a window. Small builders fill in the structs, and a row table feeds most
 * checks: Qt Test runs the slot with the _data suffix first, then calls its partner once per row,
 * where QFETCH reads the columns by name. Several slots share their name with the free function
 * under test, so those calls need the leading :: or they would resolve to the slot itself. The
 * slots share no state, so they can be run singly or in another order.
 */
#include "PhoneLabels.h"
#include "UiTestPrinting.h"

namespace {

// Sets only the fields given here, so a test that needs a marketing name, transport, ROM or
// Android version must assign it on the returned copy. The state defaults to ready, which lets
// readyPhones spell out just the phones it expects to be dropped.
PhoneDevice phone(QString serial, QString manufacturer, QString model,
                  AdbDeviceState state = AdbDeviceState::ready) {
    PhoneDevice device;
    device.serial = std::move(serial);
    device.state = state;
    device.manufacturer = std::move(manufacturer);
    device.model = std::move(model);
    return device;
}

// Leaves maker and model empty, so a summary that wrongly mixed in the phone's name would not
// match the expected text.
PhoneDevice phoneOnSystem(QString androidVersion, std::optional<RomInfo> rom) {
    PhoneDevice device = phone(QStringLiteral("SERIAL01"), {}, {});
    device.androidVersion = std::move(androidVersion);
    device.rom = std::move(rom);
    return device;
}

// Marks the app as installed in every case; the rows that expect no label therefore get it from
// the missing or blank name, or from passing no status at all.
AppStatus version(std::optional<QString> name, std::optional<qint64> code) {
    AppStatus status;
    status.installed = true;
    status.versionName = std::move(name);
    status.versionCode = code;
    return status;
}

// Keeps the order of the input, so comparing the result with a list checks both which phones were
// kept and their sequence.
QStringList serials(const QList<PhoneDevice>& devices) {
    QStringList list;
    for (const PhoneDevice& device : devices)
        list << device.serial;
    return list;
}

} // namespace

class PhoneLabelsTest : public QObject {
    Q_OBJECT
private slots:
    // The expected name is the marketing name, or the model when that is blank, with the maker put
    // in front unless the text already begins with it. Maker and model are trimmed first, and a
    // fixed text stands in when nothing is left.
    void displayName_data() {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("marketName");
        QTest::addColumn<QString>("name");

        // Real phones: the marketing name in place of the model code, the maker said once.
        QTest::newRow("Xiaomi 14") << "Xiaomi"
                                   << "23127PN0CC"
                                   << "Xiaomi 14"
                                   << "Xiaomi 14";
        QTest::newRow("vivo S20") << "vivo"
                                  << "V2429A"
                                  << "vivo S20"
                                  << "vivo S20";
        QTest::newRow("OPPO Find X8 Pro") << "OPPO"
                                          << "PKC110"
                                          << "OPPO Find X8 Pro"
                                          << "OPPO Find X8 Pro";
        // The prefix test compares text, not meaning: the Chinese name does not begin with the
        // letters HONOR, so the maker is still put in front.
        QTest::newRow("HONOR, Chinese name") << "HONOR"
                                             << "BVL-AN16"
                                             << "荣耀Magic6 Pro"
                                             << "HONOR 荣耀Magic6 Pro";
        QTest::newRow("realme, Chinese name") << "realme"
                                              << "RMX3888"
                                              << "真我GT5 Pro"
                                              << "realme 真我GT5 Pro";
        QTest::newRow("model begins with the maker") << "vivo"
                                                     << "vivo V15"
                                                     << ""
                                                     << "vivo V15";
        QTest::newRow("maker in other letter case") << "motorola"
                                                    << "motorola edge 20"
                                                    << ""
                                                    << "motorola edge 20";
        // The maker is matched without regard to letter case: "OnePlus" is found at the start of
        // "ONEPLUS A5010", so it is not repeated, and the model keeps its own capitals.
        QTest::newRow("ONEPLUS A5010") << "OnePlus"
                                       << "ONEPLUS A5010"
                                       << ""
                                       << "ONEPLUS A5010";
        // A short form of the brand does not count as the maker. "MI 6" does not begin with
        // "Xiaomi", so both are shown.
        QTest::newRow("MI 6 is not Xiaomi") << "Xiaomi"
                                            << "MI 6"
                                            << ""
                                            << "Xiaomi MI 6";
        QTest::newRow("samsung names none") << "samsung"
                                            << "SM-S9210"
                                            << ""
                                            << "samsung SM-S9210";
        // Two spaces count as no marketing name. Testing only for an empty string would choose the
        // blank text over the model and lose "2211133C".
        QTest::newRow("blank marketing name") << "Xiaomi"
                                              << "2211133C"
                                              << "  "
                                              << "Xiaomi 2211133C";
        // With no maker to add, the marketing name stands alone, without a leading space.
        QTest::newRow("marketing name without a maker") << ""
                                                        << "23127PN0CC"
                                                        << "Xiaomi 14"
                                                        << "Xiaomi 14";

        QTest::newRow("maker and model") << "Xiaomi"
                                         << "Redmi Note 12"
                                         << ""
                                         << "Xiaomi Redmi Note 12";
        QTest::newRow("trimmed") << "  OPPO "
                                 << "\tPHB110 "
                                 << ""
                                 << "OPPO PHB110";
        QTest::newRow("model only") << ""
                                    << "Pixel 8"
                                    << ""
                                    << "Pixel 8";
        // The model is blank only after trimming; the result must be the bare maker, with no
        // trailing space.
        QTest::newRow("maker only") << "samsung"
                                    << "   "
                                    << ""
                                    << "samsung";
        QTest::newRow("neither") << ""
                                 << ""
                                 << ""
                                 << "Android 手机";
        QTest::newRow("blank both") << "  "
                                    << " \t"
                                    << ""
                                    << "Android 手机";
    }
    void displayName() {
        QFETCH(QString, manufacturer);
        QFETCH(QString, model);
        QFETCH(QString, marketName);
        QFETCH(QString, name);
        // The serial is fixed because it must not show up in the name, not even in the rows where
        // maker and model are both empty.
        PhoneDevice device = phone(QStringLiteral("S1"), manufacturer, model);
        device.marketName = marketName;
        QCOMPARE(phoneDisplayName(device), name);
    }

    // The mask is four bullets followed by the last four characters, but only for a serial longer
    // than four. "ABCDE" gives "••••BCDE", while "ABCD" gives bullets alone, since its end would
    // be the whole serial.
    void maskedSerial_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("masked");

        QTest::newRow("empty") << ""
                               << "••••";
        QTest::newRow("four characters") << "ABCD"
                                         << "••••";
        QTest::newRow("five characters") << "ABCDE"
                                         << "••••BCDE";
        QTest::newRow("eight characters") << "ABCDEF12"
                                          << "••••EF12";
        // A network serial gets no special treatment: its last four characters happen to be the
        // port, so "5555" is shown and the address stays hidden.
        QTest::newRow("network serial") << "192.168.1.20:5555"
                                        << "••••5555";
        // This text is adb's placeholder, not a serial. It is long enough to show an end, yet
        // "ber)" would mean nothing to the user, so only the bullets are expected.
        QTest::newRow("unreadable serial") << "(no serial number)"
                                           << "••••";
    }
    void maskedSerial() {
        QFETCH(QString, serial);
        QFETCH(QString, masked);
        QCOMPARE(::maskedSerial(serial), masked);
        // Spells the bullets as escapes, so the check of the prefix does not depend on how the
        // literals in the table were encoded. Four characters is also the length that
        // spokenMaskedSerialFollowsTheMask cuts off.
        QCOMPARE(::maskedSerial(serial).left(4), QStringLiteral("\u2022\u2022\u2022\u2022"));
    }

    // Read aloud, the bullets would be spoken one by one: the serial's end is said in words.
    void spokenMaskedSerial_data() {
        // The input is the masked text, not the serial. What follows the bullets is spoken after a
        // fixed word; without bullets, or with nothing after them, the result is empty.
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("spoken");

        QTest::newRow("four shown") << "••••5787"
                                    << "尾号 5787";
        QTest::newRow("letters") << "••••2C4D"
                                 << "尾号 2C4D";
        QTest::newRow("nothing shown") << "••••"
                                       << "";
        // Leading spaces before the bullets are accepted, so text padded for drawing can be passed
        // on as it is.
        QTest::newRow("padded as drawn") << "  ••••5555"
                                         << "尾号 5555";
        // Text without the bullets yields nothing rather than its last four characters, so an
        // unmasked serial handed in by mistake is not read out.
        QTest::newRow("not masked: said by nobody") << "ABCD5787"
                                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void spokenMaskedSerial() {
        QFETCH(QString, masked);
        QTEST(::spokenMaskedSerial(masked), "spoken");
    }

    // Every serial maskedSerial shows is spoken by its shown end.
    void spokenMaskedSerialFollowsTheMask() {
        // Feeds the real output of one function into the other, so a change to the mask that the
        // parser does not follow fails here even if both tables still pass. "23127PN0CC5787"
        // becomes "••••5787", and its end after four characters, "5787", must be spoken. "AB"
        // shows no end, so the expected text is empty rather than the spoken word with nothing
        // behind it.
        for (const QString& serial : {QStringLiteral("23127PN0CC5787"),
                                      QStringLiteral("192.168.1.20:5555"), QStringLiteral("AB")}) {
            const QString masked = ::maskedSerial(serial);
            const QString shownEnd = masked.mid(4);
            QCOMPARE(::spokenMaskedSerial(masked),
                     shownEnd.isEmpty() ? QString() : QStringLiteral("尾号 ") + shownEnd);
        }
    }

    // The device column holds an optional, and Qt Test requires each value to have exactly the
    // column's type. That is why the phones are wrapped in std::optional and the last row names
    // the type in full.
    void systemSummary_data() {
        QTest::addColumn<std::optional<PhoneDevice>>("device");
        QTest::addColumn<QString>("summary");

        QTest::newRow("version and ROM with major")
            << std::optional(phoneOnSystem("14", RomInfo{"HyperOS", 2}))
            << "Android 14 · HyperOS 2";
        QTest::newRow("version without ROM")
            << std::optional(phoneOnSystem("14", std::nullopt)) << "Android 14";
        QTest::newRow("version trimmed")
            << std::optional(phoneOnSystem(" 13 ", std::nullopt)) << "Android 13";
        // "Android" stays even when the version is unknown, and the dot separates it from the ROM.
        // A ROM without a major number is shown by name alone, with no trailing space.
        QTest::newRow("no version, ROM without major")
            << std::optional(phoneOnSystem("", RomInfo{"ColorOS", std::nullopt}))
            << "Android · ColorOS";
        QTest::newRow("blank version, MIUI 14")
            << std::optional(phoneOnSystem("  ", RomInfo{"MIUI", 14})) << "Android · MIUI 14";
        QTest::newRow("no phone") << std::optional<PhoneDevice>() << "Android";
    }
    void systemSummary() {
        QFETCH(std::optional<PhoneDevice>, device);
        QFETCH(QString, summary);
        QCOMPARE(::systemSummary(device), summary);
    }

    // The label is the trimmed name, then a hyphen and the code if there is one. Without a usable
    // name there is no label at all, which is an empty optional and not an empty string.
    void versionLabel_data() {
        QTest::addColumn<std::optional<AppStatus>>("status");
        QTest::addColumn<std::optional<QString>>("label");

        QTest::newRow("name and code")
            << std::optional(version("4.6.0", 1300)) << std::optional<QString>("4.6.0-1300");
        QTest::newRow("name alone")
            << std::optional(version("4.6.0", std::nullopt)) << std::optional<QString>("4.6.0");
        QTest::newRow("name trimmed")
            << std::optional(version(" 4.5.1 ", 1212)) << std::optional<QString>("4.5.1-1212");
        // A code alone is not shown: 1300 is known here, yet no label is expected.
        QTest::newRow("no name, code known")
            << std::optional(version(std::nullopt, 1300)) << std::optional<QString>();
        QTest::newRow("blank name")
            << std::optional(version("  ", 1300)) << std::optional<QString>();
        QTest::newRow("empty name")
            << std::optional(version("", std::nullopt)) << std::optional<QString>();
        QTest::newRow("no status") << std::optional<AppStatus>() << std::optional<QString>();
    }
    void versionLabel() {
        QFETCH(std::optional<AppStatus>, status);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(::versionLabel(status), label);
    }

    // A row pairs the display name with the masked serial. "AB" is too short to show an end but
    // still gets its bullets, which keeps a known phone distinct from the case of no phone, where
    // the serial is absent altogether.
    void deviceRow() {
        QCOMPARE(deviceRowText(phone("ABCDEF12", "", "")),
                 (DeviceRowText{"Android 手机", QStringLiteral("••••EF12")}));
        QCOMPARE(deviceRowText(phone("AB", "vivo", "V2309A")),
                 (DeviceRowText{"vivo V2309A", QStringLiteral("••••")}));
        // No phone known: the name stands alone, without a serial.
        QCOMPARE(deviceRowText(std::nullopt), (DeviceRowText{"Android 手机", std::nullopt}));
    }

    // Only phones in the ready state pass, in their listed order. Each other state used here
    // appears once, so letting any one of them through changes the result from B, D.
    void readyPhones() {
        const QList<PhoneDevice> devices{
            phone("A", "Xiaomi", "13", AdbDeviceState::unauthorized), phone("B", "OPPO", "Find X7"),
            phone("C", "vivo", "X100", AdbDeviceState::offline),      phone("D", "HONOR", "Magic6"),
            phone("E", "", "", AdbDeviceState::unsupported),
        };
        QCOMPARE(serials(::readyPhones(devices)), (QStringList{"B", "D"}));
        QVERIFY(::readyPhones({}).isEmpty());
    }

    // The chooser names each phone as its inspection will, or by its listing when the read
    // failed; names shared by several phones give way to the listings' models, and the phones
    // cannot be told apart when what is shown is still the same.
    void chooserNames_data() {
        QTest::addColumn<QList<PhoneDevice>>("listed");
        QTest::addColumn<QList<PhoneDevice>>("identified");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("indistinguishable");

        // As adb lists them: a model code, no maker.
        const PhoneDevice xiaomi14 = phone("A", "", "23127PN0CC");
        const PhoneDevice otherXiaomi14 = phone("B", "", "23127PN0CG");
        const PhoneDevice sameModel = phone("C", "", "23127PN0CC");
        const PhoneDevice oneplus = phone("D", "", "PJZ110");
        // Takes the phone by value, so the listed phone stays as it was and the copy keeps its
        // serial and transport, by which a read is matched to its listing.
        const auto read = [](PhoneDevice device, QString maker, QString marketName) {
            device.manufacturer = std::move(maker);
            device.marketName = std::move(marketName);
            return device;
        };
        const PhoneDevice xiaomi14Read = read(xiaomi14, "Xiaomi", "Xiaomi 14");
        const PhoneDevice oneplusRead = read(oneplus, "OnePlus", "OnePlus 13");

        QTest::newRow("no phone") << QList<PhoneDevice>{} << QList<PhoneDevice>{} << QStringList{}
                                  << false;
        // The reads come in the opposite order to the listing. The names must follow the listing,
        // so matching by position would swap them.
        QTest::newRow("both read") << QList<PhoneDevice>{xiaomi14, oneplus}
                                   << QList<PhoneDevice>{oneplusRead, xiaomi14Read}
                                   << QStringList{"Xiaomi 14", "OnePlus 13"} << false;
        QTest::newRow("one read failed: its listing's model")
            << QList<PhoneDevice>{xiaomi14, oneplus} << QList<PhoneDevice>{oneplusRead}
            << QStringList{"23127PN0CC", "OnePlus 13"} << false;
        // Both Xiaomi phones read as "Xiaomi 14", so both fall back to their listed model codes,
        // which differ. The OnePlus shares its name with no one and keeps its marketing name.
        QTest::newRow("same marketing name, different models")
            << QList<PhoneDevice>{xiaomi14, otherXiaomi14, oneplus}
            << QList<PhoneDevice>{xiaomi14Read, read(otherXiaomi14, "Xiaomi", "Xiaomi 14"),
                                  oneplusRead}
            << QStringList{"23127PN0CC", "23127PN0CG", "OnePlus 13"} << false;
        // The fallback does not help here: both phones list the same model code, so the names
        // shown are equal and the flag is true.
        QTest::newRow("same marketing name, same model")
            << QList<PhoneDevice>{xiaomi14, sameModel}
            << QList<PhoneDevice>{xiaomi14Read, read(sameModel, "Xiaomi", "Xiaomi 14")}
            << QStringList{"23127PN0CC", "23127PN0CC"} << true;
        // A clash counts even between a read name and a listed model. E was not read and shows
        // "Xiaomi 14", the same as the name read for A, so A gives way to "23127PN0CC". E's own
        // fallback is the same text, and the two end up different.
        QTest::newRow("a read name equal to another's listed model")
            << QList<PhoneDevice>{phone("E", "", "Xiaomi 14"), xiaomi14}
            << QList<PhoneDevice>{xiaomi14Read} << QStringList{"Xiaomi 14", "23127PN0CC"} << false;
        QTest::newRow("no read answered, same model listed")
            << QList<PhoneDevice>{xiaomi14, sameModel} << QList<PhoneDevice>{}
            << QStringList{"23127PN0CC", "23127PN0CC"} << true;
        // The models differ only in their spaces. Names are compared as shown, after trimming, so
        // both are "13" and cannot be told apart.
        QTest::newRow("same model after trimming")
            << QList<PhoneDevice>{phone("A", "", "13 "), phone("B", "", " 13")}
            << QList<PhoneDevice>{} << QStringList{"13", "13"} << true;
        QTest::newRow("two unnamed phones")
            << QList<PhoneDevice>{phone("A", "", ""), phone("B", "", "")} << QList<PhoneDevice>{}
            << QStringList{"Android 手机", "Android 手机"} << true;
        // The equal names stand first and last, so a check of neighbours alone would miss them.
        QTest::newRow("duplicate among three, not adjacent")
            << QList<PhoneDevice>{phone("A", "", "K10"), phone("B", "", "Y78"),
                                  phone("C", "", "K10")}
            << QList<PhoneDevice>{} << QStringList{"K10", "Y78", "K10"} << true;
        // Without a marketing name a phone is named by maker and model, as on every card.
        QTest::newRow("read without a marketing name")
            << QList<PhoneDevice>{phone("A", "", "SM S9210"), oneplus}
            << QList<PhoneDevice>{read(phone("A", "", "SM-S9210"), "samsung", ""), oneplusRead}
            << QStringList{"samsung SM-S9210", "OnePlus 13"} << false;
        // A read answers for the phone it was made for: the same serial, and for adb's
        // "(no serial number)" the same transport.
        PhoneDevice first = phone(QLatin1String(unreadableSerial), "", "V2309A");
        first.transportId = 1;
        // Copied before its own transport is set, so the two phones differ in nothing but
        // transport 1 and 2. Only the second is read; matching by serial alone would give its name
        // to the first as well.
        PhoneDevice second = first;
        second.transportId = 2;
        QTest::newRow("phones without a serial, told apart by transport")
            << QList<PhoneDevice>{first, second}
            << QList<PhoneDevice>{read(second, "vivo", "vivo X100")}
            << QStringList{"V2309A", "vivo X100"} << false;
    }
    void chooserNames() {
        QFETCH(QList<PhoneDevice>, listed);
        QFETCH(QList<PhoneDevice>, identified);
        QFETCH(QStringList, names);
        const QStringList shown = chooserPhoneNames(listed, identified);
        QCOMPARE(shown, names);
        // The flag is computed from the names actually shown, not from the phones, so it tells
        // whether the fallback to models was enough.
        QTEST(hasIndistinguishablePhones(shown), "indistinguishable");
    }

    // What finds the same phone again in the next listing.
    void samePhoneKey_data() {
        // A real serial is the key by itself, so a phone that comes back under another transport
        // is still found. The placeholder serial can be shared by several phones, so the transport
        // is added to it, as in "#2".
        QTest::addColumn<QString>("serial");
        QTest::addColumn<std::optional<qint64>>("transport");
        QTest::addColumn<QString>("key");
        const QString noSerial = QLatin1String(unreadableSerial);
        QTest::newRow("serial, transport ignored")
            << "8A7X0B2C4D" << std::optional<qint64>(3) << "8A7X0B2C4D";
        QTest::newRow("serial, no transport")
            << "8A7X0B2C4D" << std::optional<qint64>() << "8A7X0B2C4D";
        QTest::newRow("no serial, transport")
            << noSerial << std::optional<qint64>(2) << noSerial + "#2";
        // With neither a serial nor a transport there is nothing to recognise the phone by. The
        // key is empty, and the placeholder alone would wrongly match any other phone without a
        // serial.
        QTest::newRow("no serial, no transport")
            << noSerial << std::optional<qint64>() << QString();
        // Zero is treated like a missing transport, so the key is empty and not one ending in
        // "#0".
        QTest::newRow("no serial, transport 0 is none")
            << noSerial << std::optional<qint64>(0) << QString();
    }
    void samePhoneKey() {
        QFETCH(QString, serial);
        QFETCH(std::optional<qint64>, transport);
        PhoneDevice device = phone(serial, "", "");
        device.transportId = transport;
        QTEST(::samePhoneKey(device), "key");
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file has to be
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(PhoneLabelsTest)
#include "tst_phone_labels.moc"
