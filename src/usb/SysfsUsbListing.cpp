#include "SysfsUsbListing.h"

#include "UsbDescriptors.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// sysfs writes these as hexadecimal digits and a newline ("2717\n", "ff\n").
std::optional<uint> hexValue(const QByteArray& text, uint max) {
    const QByteArray digits = text.trimmed();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (digits.isEmpty() || !ok || value > max)
        return std::nullopt;
    return value;
}

// "1-1:1.3" → 3; an unreadable number sorts first.
int interfaceNumber(const QString& folder) {
    return folder.mid(folder.lastIndexOf(QLatin1Char('.')) + 1).toInt();
}

struct DeviceFolder {
    QMap<QString, QByteArray> files;
    QMap<QString, QMap<QString, QByteArray>> interfaces; // by interface folder
};

std::optional<UsbInterfaceClass> interfaceOf(const QMap<QString, QByteArray>& files) {
    const auto interfaceClass = hexValue(files.value(QStringLiteral("bInterfaceClass")), 0xff);
    const auto subclass = hexValue(files.value(QStringLiteral("bInterfaceSubClass")), 0xff);
    const auto protocol = hexValue(files.value(QStringLiteral("bInterfaceProtocol")), 0xff);
    if (!interfaceClass || !subclass || !protocol)
        return std::nullopt;
    // The kernel read the string at enumeration and writes it as UTF-8 and a newline.
    return UsbInterfaceClass{quint8(*interfaceClass), quint8(*subclass), quint8(*protocol),
                             QString::fromUtf8(files.value(QStringLiteral("interface"))).trimmed()};
}

std::optional<UsbDeviceInfo> deviceOf(const DeviceFolder& folder) {
    const auto vendor = hexValue(folder.files.value(QStringLiteral("idVendor")), 0xffff);
    const auto product = hexValue(folder.files.value(QStringLiteral("idProduct")), 0xffff);
    if (!vendor || !product)
        return std::nullopt;
    QStringList names = folder.interfaces.keys();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return interfaceNumber(a) < interfaceNumber(b);
    });
    UsbDeviceInfo device{quint16(*vendor), quint16(*product), {}};
    // Not configured: sysfs has no interface folders, the descriptors still tell. A configured
    // device is read from its folders alone.
    if (folder.interfaces.isEmpty() &&
        folder.files.value(QStringLiteral("bConfigurationValue")).trimmed().isEmpty()) {
        device.interfaces =
            firstConfigurationInterfaces(folder.files.value(sysfsUsbDescriptorsFile));
        return device;
    }
    for (const QString& name : names) {
        if (std::optional<UsbInterfaceClass> interface = interfaceOf(folder.interfaces[name]))
            device.interfaces.append(std::move(*interface));
    }
    return device;
}

} // namespace

QList<UsbDeviceInfo> usbDevicesFromSysfs(const SysfsUsbFiles& files) {
    QMap<QString, DeviceFolder> folders;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char('/'));
        if (parts.size() == 2)
            folders[parts[0]].files.insert(parts[1], it.value());
        else if (parts.size() == 3 && parts[1].contains(QLatin1Char(':')))
            folders[parts[0]].interfaces[parts[1]].insert(parts[2], it.value());
    }
    QList<UsbDeviceInfo> devices;
    for (const DeviceFolder& folder : std::as_const(folders)) {
        if (std::optional<UsbDeviceInfo> device = deviceOf(folder))
            devices.append(std::move(*device));
    }
    return devices;
}
