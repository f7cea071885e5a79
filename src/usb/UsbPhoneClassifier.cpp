#include "UsbPhoneClassifier.h"

#include <algorithm>

namespace {

constexpr UsbInterfaceClass adbInterfaceClass{0xff, 0x42, 0x01};

// Classes a phone maker's non-phone products show (Samsung's SSDs, Lenovo's keyboards and docks).
constexpr quint8 massStorageClass = 0x08;
constexpr quint8 hidClass = 0x03;
constexpr quint8 printerClass = 0x07;
constexpr quint8 hubClass = 0x09;

bool isAccessoryInterface(const UsbInterfaceClass& interface) {
    switch (interface.interfaceClass) {
    case massStorageClass:
    case hidClass:
    case printerClass:
    case hubClass:
        return true;
    default:
        return false;
    }
}

QString hex4(quint16 value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

std::optional<UsbPhone> androidPhoneOf(const UsbDeviceInfo& device) {
    const bool adb = device.interfaces.contains(adbInterfaceClass);
    std::optional<UsbPhoneMaker> maker = usbPhoneMakerOf(device.vendorId);
    // No interfaces at all (its configuration could not be read) proves nothing: a maker's
    // vendor ID alone also fits its SSDs and keyboards, so it must show a phone-like interface.
    const bool phoneLike =
        std::any_of(device.interfaces.cbegin(), device.interfaces.cend(),
                    [](const UsbInterfaceClass& i) { return !isAccessoryInterface(i); });
    if (!adb && !(maker && phoneLike))
        return std::nullopt;
    return UsbPhone{device.vendorId, device.productId, adb, std::move(maker)};
}

std::optional<UsbPhone> mostTellingPhone(const QList<UsbDeviceInfo>& devices) {
    std::optional<UsbPhone> first;
    for (const UsbDeviceInfo& device : devices) {
        std::optional<UsbPhone> phone = androidPhoneOf(device);
        if (!phone)
            continue;
        if (phone->adbInterface)
            return phone;
        if (!first)
            first = std::move(phone);
    }
    return first;
}

QString usbIdText(const UsbPhone& phone) {
    return hex4(phone.vendorId) + QLatin1Char(':') + hex4(phone.productId);
}
