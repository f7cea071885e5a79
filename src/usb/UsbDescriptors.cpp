#include "UsbDescriptors.h"

#include <algorithm>

namespace {

// Descriptor types and sizes as chapter 9 of the USB 2.0 standard defines them.
constexpr quint8 deviceType = 0x01;
constexpr quint8 configurationType = 0x02;
constexpr quint8 interfaceType = 0x04;
constexpr qsizetype deviceLength = 18;
constexpr qsizetype configurationLength = 9;
constexpr qsizetype interfaceLength = 9;

quint8 byteAt(QByteArrayView bytes, qsizetype index) {
    return static_cast<quint8>(bytes[index]);
}

} // namespace

QList<UsbInterfaceClass> firstConfigurationInterfaces(QByteArrayView descriptors) {
    if (descriptors.size() < deviceLength + configurationLength ||
        byteAt(descriptors, 0) != deviceLength || byteAt(descriptors, 1) != deviceType)
        return {};
    const QByteArrayView rest = descriptors.sliced(deviceLength);
    if (byteAt(rest, 0) < configurationLength || byteAt(rest, 1) != configurationType)
        return {};
    // wTotalLength, little-endian: the configuration with all that belongs to it; the next
    // configuration starts after it.
    const qsizetype total = byteAt(rest, 2) | (byteAt(rest, 3) << 8);
    // A total that does not even cover the configuration descriptor is no configuration.
    if (total < byteAt(rest, 0))
        return {};
    const QByteArrayView configuration = rest.first(std::min(total, rest.size()));

    QList<UsbInterfaceClass> interfaces;
    QList<quint8> numbers;
    qsizetype offset = byteAt(configuration, 0);
    while (offset + 2 <= configuration.size()) {
        const qsizetype length = byteAt(configuration, offset);
        // A zero length would never move on; a descriptor past the end is not whole.
        if (length < 2 || offset + length > configuration.size())
            break;
        if (byteAt(configuration, offset + 1) == interfaceType && length >= interfaceLength) {
            const quint8 number = byteAt(configuration, offset + 2);
            const quint8 alternateSetting = byteAt(configuration, offset + 3);
            if (alternateSetting == 0 && !numbers.contains(number)) {
                numbers.append(number);
                interfaces.append({byteAt(configuration, offset + 5),
                                   byteAt(configuration, offset + 6),
                                   byteAt(configuration, offset + 7)});
            }
        }
        offset += length;
    }
    return interfaces;
}
