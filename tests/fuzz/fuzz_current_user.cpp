// Input: the output of `adb shell am get-current-user`.
#include "AppStatusReader.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The id goes into `pm list packages --user N` and `pm grant --user N`: never negative.
    if (const std::optional<qint64> user = parseCurrentUser(decodedInput(data, size)))
        FUZZ_CHECK(*user >= 0);
    return 0;
}
