#include "SysfsUsbBus.h"

#include "SysfsUsbListing.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

void readFiles(const QDir& folder, const QString& prefix, const QStringList& names,
               SysfsUsbFiles& files) {
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(prefix + name, file.readAll());
    }
}

} // namespace

SysfsUsbBus::SysfsUsbBus(QString devicesFolder) : devicesFolder_(std::move(devicesFolder)) {}

std::optional<QList<UsbDeviceInfo>> SysfsUsbBus::listDevices() {
    const QDir devices(devicesFolder_);
    // No folder (no USB support, no sysfs) or no right to read it: the bus is unknown.
    if (!devices.exists() || !devices.isReadable())
        return std::nullopt;
    SysfsUsbFiles files;
    // The folder links every device ("1-1", "usb1") and every interface ("1-1:1.0"); the
    // interfaces are read inside their device's folder, where sysfs keeps only those of the
    // active configuration (an unconfigured device has none).
    const QStringList entries = devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& device : entries) {
        if (device.contains(QLatin1Char(':')))
            continue;
        const QDir deviceFolder(devices.filePath(device));
        readFiles(deviceFolder, device + QLatin1Char('/'), sysfsUsbDeviceFiles, files);
        const QStringList interfaces =
            deviceFolder.entryList({QStringLiteral("*:*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        if (interfaces.isEmpty())
            readFiles(deviceFolder, device + QLatin1Char('/'), {sysfsUsbDescriptorsFile}, files);
        for (const QString& interface : interfaces)
            readFiles(QDir(deviceFolder.filePath(interface)),
                      device + QLatin1Char('/') + interface + QLatin1Char('/'),
                      sysfsUsbInterfaceFiles, files);
    }
    return usbDevicesFromSysfs(files);
}

std::unique_ptr<UsbBus> makeSystemUsbBus() {
    return std::make_unique<SysfsUsbBus>();
}
