#pragma once

#include <QList>
#include <QtGlobal>

// Class, subclass and protocol of one USB interface (e.g. ff/42/01 for adb).
struct UsbInterfaceClass {
    quint8 interfaceClass = 0;
    quint8 subclass = 0;
    quint8 protocol = 0;
    bool operator==(const UsbInterfaceClass&) const = default;
};

// One device as the bus describes it.
struct UsbDeviceInfo {
    quint16 vendorId = 0;
    quint16 productId = 0;
    // Every interface of every alt setting of the active (or first) configuration.
    QList<UsbInterfaceClass> interfaces;
    bool operator==(const UsbDeviceInfo&) const = default;
};
