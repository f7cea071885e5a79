#pragma once

// Raw USB descriptors as a device sends them and Linux's sysfs keeps them in "descriptors".
#include <QByteArray>

#include <initializer_list>

namespace usbbytes {

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// An Android phone's device descriptor (USB 2.0, class per interface, one configuration).
inline QByteArray device(int vendorId, int productId, int configurations = 1) {
    return bytes({18, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, vendorId & 0xff, vendorId >> 8,
                  productId & 0xff, productId >> 8, 0x00, 0x04, 1, 2, 3, configurations});
}

inline QByteArray interface(int number, int alternateSetting, int interfaceClass, int subclass,
                            int protocol, int endpoints = 0) {
    return bytes(
        {9, 0x04, number, alternateSetting, endpoints, interfaceClass, subclass, protocol, 0});
}

inline QByteArray endpoint(int address) {
    return bytes({7, 0x05, address, 0x02, 0x00, 0x02, 0});
}

// A configuration descriptor with everything that belongs to it, wTotalLength counted.
inline QByteArray configuration(int value, int interfaces, const QByteArray& body) {
    const int total = 9 + int(body.size());
    return bytes({9, 0x02, total & 0xff, total >> 8, interfaces, value, 0, 0x80, 0xfa}) + body;
}

} // namespace usbbytes
