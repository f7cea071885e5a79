#include "DeviceListParser.h"

#include "AdbTarget.h"

AdbDeviceState deviceStateFromWord(const QString& word) {
    if (word == QLatin1String("device"))
        return AdbDeviceState::ready;
    if (word == QLatin1String("unauthorized") || word == QLatin1String("authorizing"))
        return AdbDeviceState::unauthorized;
    if (word == QLatin1String("offline") || word == QLatin1String("connecting"))
        return AdbDeviceState::offline;
    return AdbDeviceState::unsupported;
}

QList<PhoneDevice> parseDeviceList(const QString& output) {
    static const QLatin1String modelPrefix("model:");
    static const QLatin1String transportPrefix("transport_id:");
    QList<PhoneDevice> devices;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        // simplified() trims (a trailing carriage return included) and folds every run of
        // white space into one space, so a single split gives the fields.
        const QString line = rawLine.simplified();
        if (line.isEmpty() || line.startsWith(QLatin1String("List of devices")))
            continue;
        QStringList fields = line.split(QLatin1Char(' '));
        // adb's "(no serial number)" is one serial of three words.
        static const QString noSerial = QLatin1String(unreadableSerial);
        if (line == noSerial || line.startsWith(noSerial + QLatin1Char(' '))) {
            fields = line.mid(noSerial.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            fields.prepend(noSerial);
        }
        if (fields.size() < 2)
            continue;
        PhoneDevice device;
        device.serial = fields.at(0);
        device.state = deviceStateFromWord(fields.at(1));
        device.stateWord = fields.at(1);
        // Linux's adb: "no permissions (missing udev rules? …)" in place of one word.
        if (fields.at(1) == QLatin1String("no") && fields.size() > 2 &&
            fields.at(2).startsWith(QLatin1String("permissions")))
            device.stateWord = QLatin1String(noPermissionsStateWord);
        for (qsizetype i = 2; i < fields.size(); ++i) {
            if (fields.at(i).startsWith(modelPrefix))
                device.model = fields.at(i)
                                   .mid(modelPrefix.size())
                                   .replace(QLatin1Char('_'), QLatin1Char(' '));
            if (fields.at(i).startsWith(transportPrefix)) {
                bool ok = false;
                const qint64 id = fields.at(i).mid(transportPrefix.size()).toLongLong(&ok);
                if (ok && isTransport(id))
                    device.transportId = id;
            }
        }
        // A phone that no adb command can reach is not one to inspect.
        if (device.state == AdbDeviceState::ready && !isAddressable(AdbTarget::of(device)))
            device.state = AdbDeviceState::unsupported;
        devices.append(device);
    }
    return devices;
}
