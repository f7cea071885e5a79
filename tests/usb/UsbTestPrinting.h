#pragma once

// Readable failure messages for QCOMPARE on USB descriptions
// ("17ef:78ae [ff/ff/00 "MTP" ff/42/01]").
#include "UsbPhoneClassifier.h"

#include <QtTest>

inline QString usbInterfaceText(const UsbInterfaceClass& i) {
    return QStringLiteral("%1/%2/%3")
               .arg(i.interfaceClass, 2, 16, QLatin1Char('0'))
               .arg(i.subclass, 2, 16, QLatin1Char('0'))
               .arg(i.protocol, 2, 16, QLatin1Char('0')) +
           (i.name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(i.name));
}

inline QString usbDeviceText(const UsbDeviceInfo& device) {
    QStringList interfaces;
    for (const UsbInterfaceClass& i : device.interfaces)
        interfaces << usbInterfaceText(i);
    return usbIdText(UsbPhone{device.vendorId, device.productId, false, {}}) +
           QStringLiteral(" [") + interfaces.join(QLatin1Char(' ')) + QLatin1Char(']');
}

inline char* toString(const UsbInterfaceClass& interface) {
    return QTest::toString(usbInterfaceText(interface));
}

inline char* toString(const UsbDeviceInfo& device) {
    return QTest::toString(usbDeviceText(device));
}

inline char* toString(const UsbPhone& phone) {
    return QTest::toString(usbIdText(phone) +
                           (phone.adbInterface ? QStringLiteral(" adb") : QString()) +
                           (phone.maker ? QLatin1Char(' ') + phone.maker->label : QString()));
}
