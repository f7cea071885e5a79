#pragma once

#include "AppStatus.h"
#include "PhoneDevice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The name the window gives a phone: its marketing name where it has one, else its model, after
// the maker unless the name already begins with it ("Xiaomi 14", "vivo V15", "HONOR 荣耀Magic6
// Pro", "samsung SM-S9210"); "Android 手机" when nothing is known. A phone only listed, not
// inspected, knows just its model code.
QString phoneDisplayName(const PhoneDevice& device);

// "••••" and the serial's last four characters; "••••" alone for four characters or fewer.
QString maskedSerial(const QString& serial);

// How a screen reader says a masked serial: "尾号 5787" for "••••5787", never the bullets
// themselves; empty when the serial shows no characters (or is not a masked serial).
QString spokenMaskedSerial(const QString& masked);

// "Android 14 · HyperOS 2", "Android 14", "Android · ColorOS"; "Android" with no phone.
QString systemSummary(const std::optional<PhoneDevice>& device);

// "4.6.0-1300", or the name alone without a code; none when the name is absent or blank.
std::optional<QString> versionLabel(const std::optional<AppStatus>& status);

// The device row of the app cards: the phone's name, and its masked serial when a phone is
// known (drawn in another style, so kept apart).
struct DeviceRowText {
    QString name;
    std::optional<QString> maskedSerial;

    bool operator==(const DeviceRowText&) const = default;
};
DeviceRowText deviceRowText(const std::optional<PhoneDevice>& device);

// A text that is the same for the same phone in every listing (see isSamePhone): its serial,
// and for a serial adb could not read also its transport; empty for a phone that neither names
// (it is no phone to find again).
QString samePhoneKey(const PhoneDevice& phone);

// The phones the chooser offers: those adb lists as ready, in listing order.
QList<PhoneDevice> readyPhones(const QList<PhoneDevice>& devices);

// The names the chooser shows for the ready phones, in order. Each phone is named as its
// inspection will name it, from `identified` (phones as their getprop read them; a phone whose
// read failed is missing) and else from its listing, which knows just the model. Phones that
// would show the same name show their listings' models instead: a marketing name can stand for
// several models.
QStringList chooserPhoneNames(const QList<PhoneDevice>& phones,
                              const QList<PhoneDevice>& identified);

// Two phones that show the same name cannot be told apart on screen, so the chooser refuses to
// offer them.
bool hasIndistinguishablePhones(const QStringList& shownNames);
