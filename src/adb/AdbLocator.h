#pragma once

#include <QString>
#include <optional>

// Finds the adb executable: first inside the application bundle, then below the working
// directory. Stateless; each call looks again.
class AdbLocator {
public:
    // Production: the running program's own path and the working directory at call time.
    AdbLocator() = default;
    // Tests: an explicit program path and working directory.
    AdbLocator(QString executableFilePath, QString workingDirectory);

    // Absolute path of adb. Throws AdbToolError when neither place holds it.
    QString locate() const;

    // The folder below tool_resources/platform-tools that holds this platform's adb.
    static QString platformDirectoryName();

private:
    std::optional<QString> m_executableFilePath;
    std::optional<QString> m_workingDirectory;
};
