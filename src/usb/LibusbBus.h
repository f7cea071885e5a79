#pragma once

#include "UsbBus.h"

struct libusb_context;

// UsbBus through libusb-1.0. Keeps one libusb context from the first listing to its end: libusb
// then holds the device list and the descriptors it read at plug time, so a listing reads no
// file. The context starts lazily so that constructing the object costs nothing.
class LibusbBus final : public UsbBus {
public:
    LibusbBus() = default;
    ~LibusbBus() override;
    LibusbBus(const LibusbBus&) = delete;
    LibusbBus& operator=(const LibusbBus&) = delete;

    std::optional<QList<UsbDeviceInfo>> listDevices() override;

private:
    libusb_context* context_ = nullptr;
};
