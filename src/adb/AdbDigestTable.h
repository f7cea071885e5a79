#pragma once

#include <QHash>
#include <QString>

// File name ("adb", "adb.exe", "AdbWinApi.dll", "AdbWinUsbApi.dll") to the lower-case
// SHA-256 of the file the build put into the bundle. Absent names never match.
const QHash<QString, QString>& builtInAdbDigests();
