// Input: a user id on the first line, then the output of
// `adb shell dumpsys package com.orbelwick.zorvan`.
#include "FuzzInput.h"
#include "PermissionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [userLine, dumpsys] = splitFirstLine(decodedInput(data, size));
    bool ok = false;
    const qint64 userId = userLine.trimmed().toLongLong(&ok);
    if (!ok || userId < 0)
        return -1; // not an input the controller can produce

    if (const std::optional<QString> section = userSection(dumpsys, userId)) {
        FUZZ_CHECK(dumpsys.contains(*section));
        FUZZ_CHECK(section->contains(QStringLiteral("User")));
    }
    (void)permissionFromDumpsys(dumpsys, userId);
    return 0;
}
