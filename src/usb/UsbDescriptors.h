#pragma once

#include "UsbDeviceInfo.h"

#include <QByteArrayView>
#include <QList>

// The interfaces of a device's first configuration, read from its raw descriptors as Linux's
// sysfs keeps them in a device's "descriptors" file: the device descriptor (18 bytes), then each
// configuration descriptor with the interface, endpoint and class descriptors that follow it.
// Each interface once, in its alternate setting 0 (the one a device is configured in), in the
// order of the descriptors. The descriptors hold no strings, so every name is empty.
// Empty when the text does not start with a device and a configuration descriptor; what a
// truncated configuration still holds in full is read.
QList<UsbInterfaceClass> firstConfigurationInterfaces(QByteArrayView descriptors);
