#pragma once

#include <QString>

// State of one entry of adb's device list, from its state word.
enum class AdbDeviceState { ready, unauthorized, offline, unsupported };

QString adbDeviceStateName(AdbDeviceState state);
