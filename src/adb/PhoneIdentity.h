#pragma once

#include "PhoneBrand.h"
#include "PhoneDevice.h"

#include <QString>
#include <functional>
#include <optional>

// Reads one property's value (empty when the phone does not have it).
using PropertyReader = std::function<QString(const QString& key)>;

// The trimmed value of `key` in getprop output ("[key]: [value]" lines), or "". A value that
// itself holds "]" runs to the last "]" of its line; white space after that "]" is allowed.
QString readProp(const QString& getpropText, const QString& key);

// The vendor system from its version properties, or none.
std::optional<RomInfo> detectRom(const PropertyReader& readProperty);
std::optional<RomInfo> detectRomFromGetprop(const QString& getpropText);

// The first run of decimal digits in `text`, or none when there is none or it does not fit.
std::optional<qint64> firstNumber(const QString& text);

// The maker family for tutorials and brand tips.
PhoneBrand brandFromManufacturer(const QString& manufacturer);

// The phone's marketing name: the first non-empty of the makers' name properties, or "".
QString marketNameFromGetprop(const QString& getpropText);

// `device` with model, marketing name, manufacturer and Android version from getprop output
// (also when they are empty) and the vendor system when one is found.
PhoneDevice withIdentity(PhoneDevice device, const QString& getpropText);
