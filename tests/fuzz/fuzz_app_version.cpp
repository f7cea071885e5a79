// Input: a versionName as the package's dumpsys text prints it.
#include "FuzzInput.h"
#include "VersionRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = decodedInput(data, size);
    if (const std::optional<AppVersion> version = parseAppVersion(name))
        FUZZ_CHECK(version->major >= 0 && version->minor >= 0 && version->patch >= 0);

    AppStatus status;
    status.installed = true;
    status.versionName = name;
    status.versionCode = minimumVersionCode;
    const VersionCheck verdict = checkCompatibility(status);
    FUZZ_CHECK(!verdict.reason.isEmpty());
    if (verdict.compatible)
        FUZZ_CHECK(*parseAppVersion(name) >= minimumVersionName);
    return 0;
}
