#include "PhoneLabels.h"

#include <QSet>
#include <QStringList>

namespace {

const QString bullets = QStringLiteral("\u2022\u2022\u2022\u2022");
constexpr qsizetype visibleSerialChars = 4;

} // namespace

QString phoneDisplayName(const PhoneDevice& device) {
    QStringList parts;
    for (const QString& part : {device.manufacturer.trimmed(), device.model.trimmed()}) {
        if (!part.isEmpty())
            parts << part;
    }
    if (parts.isEmpty())
        return QStringLiteral("Android 手机");
    return parts.join(QLatin1Char(' '));
}

QString maskedSerial(const QString& serial) {
    if (serial.size() <= visibleSerialChars)
        return bullets;
    return bullets + serial.right(visibleSerialChars);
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

QList<PhoneDevice> readyPhones(const QList<PhoneDevice>& devices) {
    QList<PhoneDevice> ready;
    for (const PhoneDevice& device : devices) {
        if (device.state == AdbDeviceState::ready)
            ready << device;
    }
    return ready;
}

bool hasIndistinguishablePhones(const QList<PhoneDevice>& phones) {
    QSet<QString> names;
    for (const PhoneDevice& phone : phones) {
        const QString name = phoneDisplayName(phone);
        if (names.contains(name))
            return true;
        names.insert(name);
    }
    return false;
}
