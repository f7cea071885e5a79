#include "UsbSighting.h"

QString usbMakerLabel(const UsbPhone& phone) {
    return phone.maker ? phone.maker->label : QString();
}

std::optional<QString> usbLogLine(const UsbSighting& sighting) {
    if (!sighting.known)
        return std::nullopt;
    if (!sighting.phone)
        return QStringLiteral("USB：未发现手机");
    const UsbPhone& phone = *sighting.phone;
    const QString label = usbMakerLabel(phone);
    // The ids name the hardware for support; the bus's serial number is never read.
    const QString found = QStringLiteral("USB：发现手机（") +
                          (label.isEmpty() ? QString() : label + QStringLiteral("，")) +
                          usbIdText(phone) + QStringLiteral("），");
    return found + (phone.adbInterface ? QStringLiteral("已开启 USB 调试，但连接组件未列出")
                                       : QStringLiteral("未开启 USB 调试"));
}

UnlistedDebugging afterBusRead(const UnlistedDebugging& before, bool found, bool tick,
                               std::chrono::steady_clock::time_point now,
                               std::chrono::milliseconds interval) {
    if (!found)
        return {};
    if (!tick)
        return before;
    const bool gap = before.lastTick && now - *before.lastTick > 2 * interval;
    const auto since = gap ? now : before.since.value_or(now);
    return {since, now, now - since >= debuggingUnreachableAfter};
}
