#include "IoRegistryUsbBus.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <QString>

#include <optional>
#include <utility>

namespace {

// Class and property names of the USB host family (IOUSBHostFamilyDefinitions.h:
// kIOUSBHostDeviceClassName, kIOUSBHostInterfaceClassName, kUSBHostMatchingPropertyVendorID,
// …ProductID, …InterfaceClass, …InterfaceSubClass, …InterfaceProtocol and
// kUSBHostInterfacePropertyString).
constexpr char deviceClassName[] = "IOUSBHostDevice";
constexpr char interfaceClassName[] = "IOUSBHostInterface";
constexpr char vendorIdKey[] = "idVendor";
constexpr char productIdKey[] = "idProduct";
constexpr char interfaceClassKey[] = "bInterfaceClass";
constexpr char interfaceSubClassKey[] = "bInterfaceSubClass";
constexpr char interfaceProtocolKey[] = "bInterfaceProtocol";
constexpr char interfaceStringKey[] = "kUSBString";
// The interface's string under the name of the USB family before the host family.
constexpr char legacyInterfaceNameKey[] = "USB Interface Name";

// One IOKit object reference (an entry or an iterator), released at the end of its scope.
class IoObject {
public:
    explicit IoObject(io_object_t object = IO_OBJECT_NULL) : object_(object) {}
    ~IoObject() {
        if (object_ != IO_OBJECT_NULL)
            IOObjectRelease(object_);
    }
    IoObject(const IoObject&) = delete;
    IoObject& operator=(const IoObject&) = delete;

    io_object_t get() const { return object_; }
    // Where a creating call writes the new reference; only on an empty object.
    io_object_t* receive() { return &object_; }

private:
    io_object_t object_;
};

// One Core Foundation reference from a Create call, released at the end of its scope.
class CfObject {
public:
    explicit CfObject(CFTypeRef object) : object_(object) {}
    ~CfObject() {
        if (object_)
            CFRelease(object_);
    }
    CfObject(const CfObject&) = delete;
    CfObject& operator=(const CfObject&) = delete;

    CFTypeRef get() const { return object_; }

private:
    CFTypeRef object_;
};

// A copy of one property of the entry itself (no search through parents or children); null when
// it has none.
CFTypeRef copyProperty(io_registry_entry_t entry, const char* key) {
    const CfObject name(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
    if (!name.get())
        return nullptr;
    return IORegistryEntryCreateCFProperty(entry, static_cast<CFStringRef>(name.get()),
                                           kCFAllocatorDefault, 0);
}

std::optional<long long> numberProperty(io_registry_entry_t entry, const char* key, long long max) {
    const CfObject value(copyProperty(entry, key));
    if (!value.get() || CFGetTypeID(value.get()) != CFNumberGetTypeID())
        return std::nullopt;
    long long number = 0;
    if (!CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberLongLongType, &number) ||
        number < 0 || number > max)
        return std::nullopt;
    return number;
}

QString stringProperty(io_registry_entry_t entry, const char* key) {
    const CfObject value(copyProperty(entry, key));
    if (!value.get() || CFGetTypeID(value.get()) != CFStringGetTypeID())
        return {};
    // UTF-16 as it stands: Qt's own conversion (fromCFString) is declared for Darwin builds only.
    const auto string = static_cast<CFStringRef>(value.get());
    QString text(CFStringGetLength(string), Qt::Uninitialized);
    CFStringGetCharacters(string, CFRangeMake(0, text.size()),
                          reinterpret_cast<UniChar*>(text.data()));
    return text;
}

std::optional<UsbInterfaceClass> interfaceOf(io_registry_entry_t interface) {
    const auto interfaceClass = numberProperty(interface, interfaceClassKey, 0xff);
    const auto subclass = numberProperty(interface, interfaceSubClassKey, 0xff);
    const auto protocol = numberProperty(interface, interfaceProtocolKey, 0xff);
    if (!interfaceClass || !subclass || !protocol)
        return std::nullopt;
    QString name = stringProperty(interface, interfaceStringKey);
    if (name.isEmpty())
        name = stringProperty(interface, legacyInterfaceNameKey);
    return UsbInterfaceClass{quint8(*interfaceClass), quint8(*subclass), quint8(*protocol),
                             std::move(name)};
}

// The device's IDs and its interfaces: the IOUSBHostInterface children that the host family
// creates for the current configuration, each in its current alternate setting.
std::optional<UsbDeviceInfo> deviceOf(io_registry_entry_t device) {
    const auto vendor = numberProperty(device, vendorIdKey, 0xffff);
    const auto product = numberProperty(device, productIdKey, 0xffff);
    if (!vendor || !product)
        return std::nullopt;
    UsbDeviceInfo info{quint16(*vendor), quint16(*product), {}};
    IoObject children;
    if (IORegistryEntryGetChildIterator(device, kIOServicePlane, children.receive()) !=
        KERN_SUCCESS)
        return info;
    while (const io_object_t next = IOIteratorNext(children.get())) {
        const IoObject child(next);
        if (!IOObjectConformsTo(child.get(), interfaceClassName))
            continue;
        if (std::optional<UsbInterfaceClass> interface = interfaceOf(child.get()))
            info.interfaces.append(std::move(*interface));
    }
    return info;
}

} // namespace

std::optional<QList<UsbDeviceInfo>> IoRegistryUsbBus::listDevices() {
    // IOServiceGetMatchingServices takes over this reference, whatever it returns.
    CFMutableDictionaryRef matching = IOServiceMatching(deviceClassName);
    if (!matching)
        return std::nullopt;
    IoObject iterator;
    // MACH_PORT_NULL is the default main port (kIOMainPortDefault).
    if (IOServiceGetMatchingServices(MACH_PORT_NULL, matching, iterator.receive()) != KERN_SUCCESS)
        return std::nullopt;
    QList<UsbDeviceInfo> devices;
    while (const io_object_t next = IOIteratorNext(iterator.get())) {
        const IoObject device(next);
        if (std::optional<UsbDeviceInfo> info = deviceOf(device.get()))
            devices.append(std::move(*info));
    }
    // A device came or went while the registry was walked: this listing may miss it, so it
    // tells nothing; the next one reads the registry again.
    if (!IOIteratorIsValid(iterator.get()))
        return std::nullopt;
    return devices;
}

std::unique_ptr<UsbBus> makeSystemUsbBus() {
    return std::make_unique<IoRegistryUsbBus>();
}
