#pragma once

#include "AdbCommandResult.h"
#include "AdbLocator.h"
#include "AdbProcessRunner.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// Holds the resolved adb path and proves the file against the digest table.
// verifyIntegrity() and run() read the object only before their first suspension, so a
// pending task stays valid even if the tool goes away meanwhile.
class AdbTool {
public:
    // Production: the bundle's adb and the digest table built into the program.
    AdbTool();
    // Tests: another place to look and another table.
    AdbTool(AdbLocator locator, QHash<QString, QString> digests);

    // Resolved by the locator on first read, then fixed. Throws AdbToolError.
    QString executable();
    // Throws AdbToolError (or the read error) when a file is missing or differs.
    QCoro::Task<> verifyIntegrity();
    // Runs adb with the working directory set to adb's own folder (for an absolute path).
    QCoro::Task<AdbCommandResult> run(QStringList arguments,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(8));

    // Names checked next to the executable against the digest table.
    static QStringList filesToCheck();

private:
    AdbLocator m_locator;
    QHash<QString, QString> m_digests;
    AdbProcessRunner m_runner;
    std::optional<QString> m_executable;
};
