// Input: a property key on the first line, then the output of `adb shell getprop`.
#include "FuzzInput.h"
#include "PhoneIdentity.h"

namespace {

// One line of text, trimmed: what a property value may be.
bool isPropertyValue(const QString& value) {
    return value == value.trimmed() && !value.contains(QLatin1Char('\n')) &&
           !value.contains(QLatin1Char('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [key, getprop] = splitFirstLine(decodedInput(data, size));

    // Any key, also one full of regular-expression syntax, is looked up literally.
    const QString value = readProp(getprop, key);
    FUZZ_CHECK(isPropertyValue(value));
    if (!value.isEmpty())
        FUZZ_CHECK(getprop.contains(QLatin1Char('[') + key + QStringLiteral("]: [")));

    // What inspecting a phone reads from the same output.
    const PhoneDevice device = withIdentity(PhoneDevice{}, getprop);
    FUZZ_CHECK(isPropertyValue(device.model));
    FUZZ_CHECK(isPropertyValue(device.manufacturer));
    FUZZ_CHECK(isPropertyValue(device.androidVersion));
    FUZZ_CHECK(isPropertyValue(device.marketName));
    if (device.rom && device.rom->majorVersion)
        FUZZ_CHECK(*device.rom->majorVersion >= 0);
    (void)brandFromManufacturer(device.manufacturer);
    (void)brandFromManufacturer(getprop);
    if (const std::optional<qint64> number = firstNumber(getprop))
        FUZZ_CHECK(*number >= 0);
    return 0;
}
