#pragma once

#include "PhoneDevice.h"

#include <QList>
#include <QString>

// Phones in the output of "adb devices -l", in the order adb printed them. Never fails: the
// header, blank lines and lines with fewer than two fields are skipped.
QList<PhoneDevice> parseDeviceList(const QString& output);

// "device", "unauthorized", "offline" exactly; any other word is unsupported.
AdbDeviceState deviceStateFromWord(const QString& word);
