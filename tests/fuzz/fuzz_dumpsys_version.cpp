// Input: the output of `adb shell dumpsys package com.orbelwick.zorvan`.
#include "AppStatusReader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString dumpsys = decodedInput(data, size);
    if (const std::optional<QString> name = versionNameFromDumpsys(dumpsys)) {
        FUZZ_CHECK(!name->isEmpty());
        FUZZ_CHECK(dumpsys.contains(QStringLiteral("versionName=") + *name));
    }
    if (const std::optional<qint64> code = versionCodeFromDumpsys(dumpsys))
        FUZZ_CHECK(*code >= 0);
    return 0;
}
