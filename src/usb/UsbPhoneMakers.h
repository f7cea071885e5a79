#pragma once

#include "PhoneBrand.h"

#include <QString>

#include <optional>

// A phone maker known by its USB vendor ID: the label the user reads and the tutorial brand.
struct UsbPhoneMaker {
    quint16 vendorId;
    QString label;
    PhoneBrand brand;
    bool operator==(const UsbPhoneMaker&) const = default;
};

std::optional<UsbPhoneMaker> usbPhoneMakerOf(quint16 vendorId);
