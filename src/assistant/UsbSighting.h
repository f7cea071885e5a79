#pragma once

#include "UsbPhoneClassifier.h"

#include <QString>
#include <optional>

// What the USB bus showed at the last listing in which adb found no phone.
struct UsbSighting {
    // The bus could be read; unknown otherwise (no backend, no permission).
    bool known = false;
    // The Android phone that tells the user most, when there is one.
    std::optional<UsbPhone> phone;
    // The phone's adb interface was on the bus at two listings in a row while adb listed no
    // phone: something else holds it.
    bool debuggingUnreachable = false;

    bool operator==(const UsbSighting&) const = default;
};

// The diagnostics line for what the bus shows: none while it is unknown.
std::optional<QString> usbLogLine(const UsbSighting& sighting);

// The phone's maker as the window names it ("小米"); empty for a vendor outside the table.
QString usbMakerLabel(const UsbPhone& phone);
