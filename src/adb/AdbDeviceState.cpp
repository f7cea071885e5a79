#include "AdbDeviceState.h"

QString adbDeviceStateName(AdbDeviceState state) {
    switch (state) {
    case AdbDeviceState::ready:
        return QStringLiteral("ready");
    case AdbDeviceState::unauthorized:
        return QStringLiteral("unauthorized");
    case AdbDeviceState::offline:
        return QStringLiteral("offline");
    case AdbDeviceState::unsupported:
        break;
    }
    return QStringLiteral("unsupported");
}
