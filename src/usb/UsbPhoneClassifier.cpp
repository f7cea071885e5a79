#include "UsbPhoneClassifier.h"

#include <algorithm>
#include <iterator>

namespace {

// Class, subclass and protocol, whatever the interface's name.
struct ClassTriple {
    quint8 interfaceClass;
    quint8 subclass;
    quint8 protocol;
};

constexpr ClassTriple adbInterface{0xff, 0x42, 0x01};
// Interfaces of the functions that Android phones show besides adb, in each mode they offer.
constexpr ClassTriple vendorSpecificMtp{0xff, 0xff, 0x00}; // Android's MTP
constexpr ClassTriple stillImage{0x06, 0x01, 0x01};        // MTP or PTP
// USB tethering: RNDIS as Linux's gadget driver declares it, as some Android kernels report it
// (wireless controller class) and in the misc class; NCM.
constexpr ClassTriple rndisForms[]{{0x02, 0x02, 0xff}, {0xe0, 0x01, 0x03}, {0xef, 0x04, 0x01}};
constexpr ClassTriple ncm{0x02, 0x0d, 0x00};
constexpr ClassTriple cdcData{0x0a, 0x00, 0x00};
constexpr ClassTriple ncmData{0x0a, 0x00, 0x01};
constexpr quint8 audioClass = 0x01;
constexpr quint8 midiStreamingSubclass = 0x03; // MIDI, any protocol

// The names Android's gadget drivers give their interfaces. Docks, adapters and modems of the
// same makers use the same classes without these names (a Realtek network chip shows one
// unnamed ff/ff/00, a ZTE modem an unnamed RNDIS), and sysfs cannot tell an unnamed interface
// from one whose name it could not read: without the name, these classes prove nothing.
const QString mtpName = QStringLiteral("MTP");
const QString rndisControlName = QStringLiteral("RNDIS Communications Control");
const QString rndisDataName = QStringLiteral("RNDIS Ethernet Data");
const QString ncmControlName = QStringLiteral("CDC Network Control Model (NCM)");
const QString ncmDataName = QStringLiteral("CDC Network Data");

// How much a device's interfaces say that it is a phone; higher says more.
enum class PhoneEvidence { none, weak, fileTransfer, adb }; // weak: MIDI or tethering

bool is(const UsbInterfaceClass& interface, ClassTriple triple) {
    return interface.interfaceClass == triple.interfaceClass &&
           interface.subclass == triple.subclass && interface.protocol == triple.protocol;
}

bool isRndis(const UsbInterfaceClass& interface) {
    return std::any_of(std::begin(rndisForms), std::end(rndisForms),
                       [&](ClassTriple form) { return is(interface, form); });
}

// Tethering by Android's own gadget drivers: RNDIS or NCM, its control or its data interface
// under the driver's name.
bool isAndroidTethering(const UsbInterfaceClass& interface) {
    return (isRndis(interface) && interface.name == rndisControlName) ||
           (is(interface, cdcData) && interface.name == rndisDataName) ||
           (is(interface, ncm) && interface.name == ncmControlName) ||
           (is(interface, ncmData) && interface.name == ncmDataName);
}

// What one interface says. Class-coded functions (adb, still image, MIDI) say it without a name:
// they are all a device read from its descriptors alone can show. What a maker's other products
// show (mass storage, HID, hubs, video, audio without MIDI, CDC Ethernet, modems, unnamed
// vendor functions) says nothing.
PhoneEvidence evidenceOf(const UsbInterfaceClass& interface) {
    if (is(interface, adbInterface))
        return PhoneEvidence::adb;
    if ((is(interface, vendorSpecificMtp) && interface.name == mtpName) ||
        is(interface, stillImage))
        return PhoneEvidence::fileTransfer;
    if ((interface.interfaceClass == audioClass && interface.subclass == midiStreamingSubclass) ||
        isAndroidTethering(interface))
        return PhoneEvidence::weak;
    return PhoneEvidence::none;
}

// The strongest evidence of the device, none when it is no phone: an adb interface whatever the
// vendor; another function only from a phone maker (its vendor ID alone also fits its SSDs,
// keyboards, docks and modems). An unnamed RNDIS or NCM beside such a function adds nothing
// the function does not already say.
PhoneEvidence evidenceOf(const UsbDeviceInfo& device) {
    PhoneEvidence strongest = PhoneEvidence::none;
    for (const UsbInterfaceClass& interface : device.interfaces)
        strongest = std::max(strongest, evidenceOf(interface));
    if (strongest != PhoneEvidence::adb && !usbPhoneMakerOf(device.vendorId))
        return PhoneEvidence::none;
    return strongest;
}

QString hex4(quint16 value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

std::optional<UsbPhone> androidPhoneOf(const UsbDeviceInfo& device) {
    const PhoneEvidence evidence = evidenceOf(device);
    if (evidence == PhoneEvidence::none)
        return std::nullopt;
    return UsbPhone{device.vendorId, device.productId, evidence == PhoneEvidence::adb,
                    usbPhoneMakerOf(device.vendorId)};
}

std::optional<UsbPhone> mostTellingPhone(const QList<UsbDeviceInfo>& devices) {
    // Folder order decides only between equals: a dock on the first port must not hide the
    // phone on the second.
    const UsbDeviceInfo* best = nullptr;
    PhoneEvidence bestEvidence = PhoneEvidence::none;
    for (const UsbDeviceInfo& device : devices) {
        const PhoneEvidence evidence = evidenceOf(device);
        if (evidence > bestEvidence) {
            best = &device;
            bestEvidence = evidence;
        }
    }
    if (!best)
        return std::nullopt;
    return androidPhoneOf(*best);
}

QString usbIdText(const UsbPhone& phone) {
    return hex4(phone.vendorId) + QLatin1Char(':') + hex4(phone.productId);
}
