/*
 * Turns what is known of phones and of the installed app into the short texts that the window
 * shows or a screen reader says. phoneDisplayName feeds both the device row and the chooser's
 * names, and spokenMaskedSerial takes apart what maskedSerial built, so the two must keep the same
 * bullets. The functions hold no state; missing or blank values lead to general words or an empty
 * result.
 */
#include "PhoneLabels.h"

#include "AdbTarget.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

const QString bullets = QStringLiteral("\u2022\u2022\u2022\u2022");
constexpr qsizetype visibleSerialChars = 4;

} // namespace

QString phoneDisplayName(const PhoneDevice& device) {
    const QString maker = device.manufacturer.trimmed();
    const QString marketName = device.marketName.trimmed();
    // A marketing name of blanks alone counts as missing, since it is trimmed before the test.
    const QString name = marketName.isEmpty() ? device.model.trimmed() : marketName;
    // The maker is never said twice ("vivo V15", "motorola edge 20", "ONEPLUS A5010").
    if (!name.isEmpty() && (maker.isEmpty() || name.startsWith(maker, Qt::CaseInsensitive)))
        return name;
    if (name.isEmpty())
        return maker.isEmpty() ? QStringLiteral("Android 手机") : maker;
    return maker + QLatin1Char(' ') + name;
}

// With exactly four characters the visible tail would be the whole serial, so the comparison
// includes that length.
QString maskedSerial(const QString& serial) {
    // adb's stand-in for a serial it could not read ends in "ber)": that would read as a serial.
    if (serial.size() <= visibleSerialChars || serial == QLatin1String(unreadableSerial))
        return bullets;
    return bullets + serial.right(visibleSerialChars);
}

QString spokenMaskedSerial(const QString& masked) {
    const QString shown = masked.trimmed();
    if (!shown.startsWith(bullets))
        return {};
    // "••••5787" loses its four bullets and leaves "5787"; "••••" leaves nothing and gives an
    // empty text.
    const QString tail = shown.mid(bullets.size()).trimmed();
    if (tail.isEmpty())
        return {};
    return QStringLiteral("尾号 ") + tail;
}

QString systemSummary(const std::optional<PhoneDevice>& device) {
    QString summary = QStringLiteral("Android");
    if (!device)
        return summary;
    const QString version = device->androidVersion.trimmed();
    if (!version.isEmpty())
        summary += QLatin1Char(' ') + version;
    if (device->rom) {
        summary += QStringLiteral(" · ") + device->rom->name;
        if (device->rom->majorVersion)
            summary += QLatin1Char(' ') + QString::number(*device->rom->majorVersion);
    }
    return summary;
}

std::optional<QString> versionLabel(const std::optional<AppStatus>& status) {
    if (!status || !status->versionName)
        return std::nullopt;
    // A blank name gives no label even when a version code is known.
    const QString name = status->versionName->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (!status->versionCode)
        return name;
    return name + QLatin1Char('-') + QString::number(*status->versionCode);
}

DeviceRowText deviceRowText(const std::optional<PhoneDevice>& device) {
    if (!device)
        return {QStringLiteral("Android 手机"), std::nullopt};
    return {phoneDisplayName(*device), maskedSerial(device->serial)};
}

QString samePhoneKey(const PhoneDevice& phone) {
    if (phone.serial != QLatin1String(unreadableSerial))
        return phone.serial;
    // The unreadable-serial text is the same for every such phone, so it cannot be a key by
    // itself. With transport 7 the key is that text followed by "#7"; the transport is checked
    // before it is dereferenced.
    if (!isTransport(phone.transportId))
        return {};
    return phone.serial + QLatin1Char('#') + QString::number(*phone.transportId);
}

QList<PhoneDevice> readyPhones(const QList<PhoneDevice>& devices) {
    QList<PhoneDevice> ready;
    for (const PhoneDevice& device : devices) {
        if (device.state == AdbDeviceState::ready)
            ready << device;
    }
    return ready;
}

QStringList chooserPhoneNames(const QList<PhoneDevice>& phones,
                              const QList<PhoneDevice>& identified) {
    // Both lists run parallel to phones: listed[i] is the name from the listing, names[i] the one
    // to show.
    QStringList listed;
    QStringList names;
    for (const PhoneDevice& phone : phones) {
        listed << phoneDisplayName(phone);
        const auto read =
            std::find_if(identified.begin(), identified.end(),
                         [&](const PhoneDevice& seen) { return isSamePhone(seen, phone); });
        names << (read == identified.end() ? listed.last() : phoneDisplayName(*read));
    }
    // If two phones both read as "Xiaomi 14", each gets its own listed name instead. Phones whose
    // listed names are equal too still share a name afterwards, which hasIndistinguishablePhones
    // detects.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.count(names[i]) > 1) {
            // A copy, because the first inner step overwrites names[i]; comparing with the element
            // itself would then miss the other phones of that name.
            const QString shared = names[i];
            for (qsizetype j = i; j < names.size(); ++j) {
                if (names[j] == shared)
                    names[j] = listed[j];
            }
        }
    }
    return names;
}

bool hasIndistinguishablePhones(const QStringList& shownNames) {
    // A set drops duplicates: three names with two alike give 2 < 3, so true. An empty list gives
    // false.
    return QSet<QString>(shownNames.begin(), shownNames.end()).size() < shownNames.size();
}
