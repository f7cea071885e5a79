#pragma once

#include "UsbDeviceInfo.h"
#include "UsbPhoneMakers.h"

#include <QList>
#include <QString>

#include <optional>

// An Android phone seen on the USB bus.
struct UsbPhone {
    quint16 vendorId = 0;
    quint16 productId = 0;
    bool adbInterface = false;          // an interface ff/42/01
    std::optional<UsbPhoneMaker> maker; // none when the vendor is not in the table
    bool operator==(const UsbPhone&) const = default;
};

// A phone when it carries an adb interface (ff/42/01), whatever its vendor; or when a phone maker
// made it and it shows a function of Android's: MTP (ff/ff/00 named "MTP", or 06/01/01), PTP
// (06/01/01), MIDI (01/03/xx) or USB tethering under the names of Android's gadget drivers (RNDIS
// 02/02/ff, e0/01/03 or ef/04/01 with "RNDIS Communications Control" / "RNDIS Ethernet Data";
// NCM 02/0d/00 with "CDC Network Control Model (NCM)" / "CDC Network Data"). Unnamed, those
// vendor-specific and tethering classes are also what docks, adapters and modems show.
std::optional<UsbPhone> androidPhoneOf(const UsbDeviceInfo& device);
// The phone that tells the user most: one with an adb interface, else one with MTP or PTP, else
// one with a weaker function (MIDI, tethering); the first in the list among equals; none when no
// device is a phone.
std::optional<UsbPhone> mostTellingPhone(const QList<UsbDeviceInfo>& devices);
// "2717:ff48": four lower-case hex digits each (for the log line).
QString usbIdText(const UsbPhone& phone);
