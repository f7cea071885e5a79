#pragma once

#include <QString>
#include <stdexcept>

// Failure of locating or checking the bundled adb. Stays inside the adb layer: AdbClient
// turns it into an AdbCommandError.
class AdbToolError : public std::runtime_error {
public:
    // The tool's own failures read "Bad state: " + message.
    static AdbToolError badState(const QString& message);
    // A file-system failure, with the platform's description as it is.
    static AdbToolError fileFailure(const QString& description);

    QString text() const { return QString::fromUtf8(what()); }

private:
    explicit AdbToolError(const QString& text);
};
