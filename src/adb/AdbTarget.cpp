#include "AdbTarget.h"

namespace {

bool hasUnreadableSerial(const QString& serial) {
    return serial == QLatin1String(unreadableSerial);
}

} // namespace

bool isTransport(std::optional<qint64> transportId) {
    return transportId && *transportId > 0;
}

bool isAddressable(const AdbTarget& target) {
    return !hasUnreadableSerial(target.serial) || isTransport(target.transportId);
}

QStringList targetArguments(const AdbTarget& target) {
    if (hasUnreadableSerial(target.serial) && isTransport(target.transportId))
        return {QStringLiteral("-t"), QString::number(*target.transportId)};
    return {QStringLiteral("-s"), target.serial};
}

bool isSamePhone(const PhoneDevice& seen, const PhoneDevice& listed) {
    if (seen.serial != listed.serial)
        return false;
    if (!hasUnreadableSerial(seen.serial))
        return true;
    return isTransport(seen.transportId) && seen.transportId == listed.transportId;
}

std::optional<PhoneDevice> findSamePhone(const QList<PhoneDevice>& listed,
                                         const PhoneDevice& wanted) {
    for (const PhoneDevice& device : listed) {
        if (isSamePhone(wanted, device))
            return device;
    }
    return std::nullopt;
}
