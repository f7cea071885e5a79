#pragma once

#include "UsbPhoneClassifier.h"

#include <QString>
#include <chrono>
#include <optional>

// What the USB bus showed at the last listing in which adb found no phone.
struct UsbSighting {
    // The bus could be read; unknown otherwise (no backend, no permission).
    bool known = false;
    // The Android phone that tells the user most, when there is one.
    std::optional<UsbPhone> phone;
    // The phone's adb interface has been on the bus, with adb listing no phone, for
    // debuggingUnreachableAfter of background listings: something else holds it.
    bool debuggingUnreachable = false;

    bool operator==(const UsbSighting&) const = default;
};

// adb takes a moment to list a phone that has just been plugged in or has just turned USB
// debugging on; only this long a wait tells that another program holds the phone.
inline constexpr std::chrono::seconds debuggingUnreachableAfter{6};

// How long the bus has shown a phone's adb interface while adb listed no phone.
struct UnlistedDebugging {
    // The background tick that first found it so; none while it is not so.
    std::optional<std::chrono::steady_clock::time_point> since;
    // The latest background tick that found it so.
    std::optional<std::chrono::steady_clock::time_point> lastTick;
    // Background ticks found it so for debuggingUnreachableAfter or more since `since`.
    bool unreachable = false;

    bool operator==(const UnlistedDebugging&) const = default;
};

// After the bus was read with adb's latest list at hand (the watch's latest frame, or a
// listing): `found` when the bus shows an adb interface and that list holds no phone. Only
// background ticks measure the time; any other read (a manual re-detect, a refresh started by a
// frame) keeps it as it was, neither starting nor completing it, unless it found otherwise. A
// failed listing or a listed phone starts it again: the caller drops what it had.
// Ticks more than two `interval`s apart (the computer slept, or the loop was held) start the
// time again: the steady clock may have counted the sleep, which gave adb no time at all.
UnlistedDebugging afterBusRead(const UnlistedDebugging& before, bool found, bool tick,
                               std::chrono::steady_clock::time_point now,
                               std::chrono::milliseconds interval);

// The diagnostics line for what the bus shows: none while it is unknown.
std::optional<QString> usbLogLine(const UsbSighting& sighting);

// The phone's maker as the window names it ("小米"); empty for a vendor outside the table.
QString usbMakerLabel(const UsbPhone& phone);
