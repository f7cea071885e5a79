#pragma once

#include "PhoneDevice.h"

#include <QList>
#include <QStringList>
#include <optional>

// How adb addresses one phone. The serial does, except for a phone whose serial adb cannot
// read: adb lists it as "(no serial number)", a display text that `-s` finds no phone by, and
// only its transport id reaches it.
struct AdbTarget {
    // A serial alone: `-s SERIAL`.
    AdbTarget(QString serial, std::optional<qint64> transportId = std::nullopt)
        : serial(std::move(serial)), transportId(transportId) {}

    static AdbTarget of(const PhoneDevice& device) { return {device.serial, device.transportId}; }

    QString serial;
    std::optional<qint64> transportId;

    bool operator==(const AdbTarget&) const = default;
};

// adb numbers transports from 1; it reads `-t 0` as "no transport chosen" and runs the command
// on whichever single phone it has. So 0 (or less) is no transport.
bool isTransport(std::optional<qint64> transportId);

// False for a phone with adb's "(no serial number)" and no transport: nothing reaches it.
bool isAddressable(const AdbTarget& target);

// The arguments that put adb's command on the phone: "-t ID" for an unreadable serial with a
// transport, else "-s SERIAL". An unaddressable target still gets "-s", which adb refuses with
// "device '…' not found": never an empty prefix, which would run on any single phone.
QStringList targetArguments(const AdbTarget& target);

// Whether two listings show the same phone: the same serial, and for an unreadable serial also
// the same transport (a replugged phone gets a new one, and is then not provably the same).
bool isSamePhone(const PhoneDevice& seen, const PhoneDevice& listed);

// The first listed phone that is the same phone as `wanted`; none when no listed phone provably
// is (a phone without a readable serial and transport is no phone to find).
std::optional<PhoneDevice> findSamePhone(const QList<PhoneDevice>& listed,
                                         const PhoneDevice& wanted);
