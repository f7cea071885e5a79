#pragma once

#include "AdbClient.h"
#include "PermissionStatus.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// A check-permission run's output: lower case, one trimmed non-empty line per item.
QStringList statusLines(const AdbCommandResult& result);

// The clear answer of a check-permission run: it exited with 0 and one of its lines is
// exactly "granted" (looked for first) or "denied". None otherwise.
std::optional<PermissionStatus> permissionFromQuery(const AdbCommandResult& result);

// The block of the package's dumpsys text headed "User <userId>:", up to the next user's
// header or the end; none when there is no such header.
std::optional<QString> userSection(const QString& dumpsys, qint64 userId);

// The permission's state for `userId` from the package's dumpsys text: a line naming the
// user wins, then the first line inside the user's block, then (user 0 only) a line that
// names no user.
PermissionStatus permissionFromDumpsys(const QString& dumpsys, qint64 userId);

// Asks `cmd package check-permission`, then `pm check-permission`, then reads dumpsys (or
// `dumpsysOutput` when the caller has it). Fails only with the AdbCommandError of a run that
// did not complete; no clear answer is `unknown`. `client` must outlive the task.
QCoro::Task<PermissionStatus> checkPermission(AdbClient& client, QString serial, qint64 userId,
                                              std::optional<QString> dumpsysOutput = std::nullopt);
