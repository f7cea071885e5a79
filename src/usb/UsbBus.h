#pragma once

#include "UsbDeviceInfo.h"

#include <QList>

#include <memory>
#include <optional>

// What the computer's USB bus shows. Never opens, claims or resets a device, so it cannot
// disturb adb's hold on a phone.
class UsbBus {
public:
    virtual ~UsbBus() = default;
    // Every device on the bus; none when the bus cannot be read (no backend, no permission,
    // libusb failure).
    virtual std::optional<QList<UsbDeviceInfo>> listDevices() = 0;
};

// The libusb implementation (LibusbBus).
std::unique_ptr<UsbBus> makeSystemUsbBus();
