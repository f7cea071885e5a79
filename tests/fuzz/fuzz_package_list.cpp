// Input: the output of `adb shell pm list packages --user N`.
#include "AppStatusReader.h"
#include "FuzzInput.h"
#include "ZorvanPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = decodedInput(data, size);
    if (packageListContains(text, ZorvanPackage::packageId))
        FUZZ_CHECK(text.contains(QStringLiteral("package:") + ZorvanPackage::packageId));
    return 0;
}
