// Input: an exit code on the first line, then standard output, a NUL byte and standard error
// of `adb shell cmd package check-permission …` (or `pm check-permission …`).
#include "AdbCommandError.h"
#include "FuzzInput.h"
#include "PermissionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [codeLine, output] = splitFirstLine(decodedInput(data, size));
    AdbCommandResult result;
    result.exitCode = codeLine.trimmed().toInt();
    const qsizetype separator = output.indexOf(QChar(0));
    result.standardOutput = separator < 0 ? output : output.left(separator);
    result.standardError = separator < 0 ? QString() : output.mid(separator + 1);

    for (const QString& line : statusLines(result)) {
        FUZZ_CHECK(!line.isEmpty());
        FUZZ_CHECK(line == line.trimmed());
        FUZZ_CHECK(line == line.toLower());
    }
    const std::optional<PermissionStatus> answer = permissionFromQuery(result);
    if (result.exitCode != 0)
        FUZZ_CHECK(!answer);

    // The same output as a failed run's: how the controller classifies it.
    const AdbCommandError error(QStringLiteral("adb"), result);
    (void)indicatesUnauthorized(error);
    (void)indicatesTransientDisconnect(error);
    return 0;
}
