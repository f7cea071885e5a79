#include "LibusbBus.h"

#include <libusb.h>

namespace {

// Every interface of every alt setting, in descriptor order.
QList<UsbInterfaceClass> interfacesOf(const libusb_config_descriptor& config) {
    QList<UsbInterfaceClass> interfaces;
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface& interface = config.interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            const libusb_interface_descriptor& alt = interface.altsetting[a];
            interfaces.append(UsbInterfaceClass{alt.bInterfaceClass, alt.bInterfaceSubClass,
                                                alt.bInterfaceProtocol});
        }
    }
    return interfaces;
}

// Reads cached descriptors only: libusb fills them without opening the device node (sysfs on
// Linux, the IOKit registry on macOS).
std::optional<UsbDeviceInfo> describe(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS)
        return std::nullopt;
    UsbDeviceInfo info;
    info.vendorId = descriptor.idVendor;
    info.productId = descriptor.idProduct;
    libusb_config_descriptor* config = nullptr;
    // An unconfigured device has no active configuration: its first one tells what it offers.
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS &&
        (descriptor.bNumConfigurations == 0 ||
         libusb_get_config_descriptor(device, 0, &config) != LIBUSB_SUCCESS))
        config = nullptr;
    if (config) {
        info.interfaces = interfacesOf(*config);
        libusb_free_config_descriptor(config);
    }
    return info;
}

} // namespace

LibusbBus::~LibusbBus() {
    if (context_)
        libusb_exit(context_);
}

std::optional<QList<UsbDeviceInfo>> LibusbBus::listDevices() {
    // A failed start is tried again at the next listing: the bus may become readable later.
    if (!context_ && libusb_init(&context_) != LIBUSB_SUCCESS) {
        context_ = nullptr;
        return std::nullopt;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0)
        return std::nullopt;
    QList<UsbDeviceInfo> devices;
    devices.reserve(count);
    for (ssize_t i = 0; i < count; ++i) {
        // A device whose descriptor cannot be read tells nothing; the others still count.
        if (std::optional<UsbDeviceInfo> info = describe(list[i]))
            devices.append(std::move(*info));
    }
    libusb_free_device_list(list, 1);
    return devices;
}

std::unique_ptr<UsbBus> makeSystemUsbBus() {
    return std::make_unique<LibusbBus>();
}
