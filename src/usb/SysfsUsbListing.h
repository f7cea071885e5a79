#pragma once

#include "UsbDeviceInfo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What Linux's sysfs says of the USB bus, read from /sys/bus/usb/devices: each file's text,
// keyed by its path under that folder ("1-1/idVendor", "1-1/1-1:1.0/bInterfaceClass").
// A file that could not be read is absent.
using SysfsUsbFiles = QMap<QString, QByteArray>;

// The files read of each device folder ("1-1", "usb1"), and of each interface folder inside it
// ("<device>:<configuration>.<interface>", e.g. "1-1:1.0"). "interface" holds the interface's
// string, and exists only when the interface has one. "bConfigurationValue" is empty while the
// device is not configured (a USB policy such as USBGuard keeps it so); such a device has no
// interface folders, and its interfaces are read from "descriptors" (binary, readable by
// everyone), read only of a device without interface folders.
inline const QStringList sysfsUsbDeviceFiles{
    QStringLiteral("idVendor"), QStringLiteral("idProduct"), QStringLiteral("bConfigurationValue")};
inline const QString sysfsUsbDescriptorsFile = QStringLiteral("descriptors");
inline const QStringList sysfsUsbInterfaceFiles{
    QStringLiteral("bInterfaceClass"), QStringLiteral("bInterfaceSubClass"),
    QStringLiteral("bInterfaceProtocol"), QStringLiteral("interface")};

// The devices those files describe, in folder-name order, each with its interfaces in interface
// number order. A device without a readable vendor and product ID is left out, and so is an
// interface without a readable class, subclass and protocol. An unconfigured device gets the
// interfaces of its first configuration from its descriptors, without names.
QList<UsbDeviceInfo> usbDevicesFromSysfs(const SysfsUsbFiles& files);
