// Input: the raw descriptors of one USB device, as Linux's sysfs keeps them in "descriptors".
#include "FuzzInput.h"
#include "UsbDescriptors.h"
#include "UsbPhoneClassifier.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr qsizetype headerLength = 18 + 9; // device and configuration descriptors

bool isClassCoded(const UsbInterfaceClass& i) {
    return (i.interfaceClass == 0xff && i.subclass == 0x42 && i.protocol == 0x01) ||
           (i.interfaceClass == 0x06 && i.subclass == 0x01 && i.protocol == 0x01) ||
           (i.interfaceClass == 0x01 && i.subclass == 0x03);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray descriptors =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<UsbInterfaceClass> interfaces = firstConfigurationInterfaces(descriptors);

    // Each interface is a whole 9-byte descriptor after the device and configuration ones, and
    // the descriptors carry no strings.
    FUZZ_CHECK(interfaces.size() <= std::max<qsizetype>(0, descriptors.size() - headerLength) / 9);
    FUZZ_CHECK(std::all_of(interfaces.cbegin(), interfaces.cend(),
                           [](const UsbInterfaceClass& i) { return i.name.isEmpty(); }));

    // The configuration ends where its total length says: what follows cannot change it.
    if (descriptors.size() >= headerLength) {
        const qsizetype total = quint8(descriptors[20]) | (quint8(descriptors[21]) << 8);
        if (18 + total <= descriptors.size())
            FUZZ_CHECK(firstConfigurationInterfaces(descriptors + QByteArray(9, '\x04')) ==
                       interfaces);
    }

    // Without names, only the class-coded functions make a maker's device a phone.
    const bool classCoded = std::any_of(interfaces.cbegin(), interfaces.cend(), isClassCoded);
    FUZZ_CHECK(androidPhoneOf({0x2d95, 0x6003, interfaces}).has_value() == classCoded);
    return 0;
}
