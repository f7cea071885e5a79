#pragma once

// Helpers for tests of the adb and phone layers: awaiting a task that may throw, and a
// shell-script adb in a throw-away application bundle that records how it was called.

#include "AdbCommandError.h"
#include "AdbLocator.h"
#include "AdbTool.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

template <typename T> struct TaskOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool finished = false;
    std::optional<Value> value;
    std::optional<AdbCommandError> adbError;
    std::optional<QString> otherError; // what() of any other exception
};

template <typename T>
QCoro::Task<> captureOutcome(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (const AdbCommandError& error) {
        outcome->adbError.emplace(error);
    } catch (const std::exception& error) {
        outcome->otherError = QString::fromUtf8(error.what());
    }
    outcome->finished = true;
}

// Runs the event loop until the task has finished (or `limit` passed: finished stays false).
// Never use QCoro::waitFor here: it does not return for a task that throws.
template <typename T>
TaskOutcome<T> awaitOutcome(QCoro::Task<T> task,
                            std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto capture = captureOutcome(std::move(task), outcome);
    (void)QTest::qWaitFor([&] { return outcome->finished; }, int(limit.count()));
    return *outcome;
}

// One answer of the scripted adb.
struct ScriptedReply {
    ScriptedReply() = default;
    ScriptedReply(QByteArray out, int code = 0, QByteArray err = {})
        : standardOutput(std::move(out)), exitCode(code), standardError(std::move(err)) {}

    QByteArray standardOutput;
    int exitCode = 0;
    QByteArray standardError;
};

// A /bin/sh script standing in for adb inside <tmp>/Test.app/Contents/Resources/platform-tools,
// where AdbLocator looks first. Every call appends its arguments, joined by spaces, to a log.
class ScriptedAdb {
public:
    ScriptedAdb() {
        QDir().mkpath(bundleDirectory() + QStringLiteral("/Contents/MacOS"));
        QDir().mkpath(toolsDirectory());
    }

    QString directory() const { return m_dir.path(); }
    QString bundleDirectory() const { return m_dir.path() + QStringLiteral("/Test.app"); }
    QString toolsDirectory() const {
        return bundleDirectory() + QStringLiteral("/Contents/Resources/platform-tools");
    }
    QString adbPath() const { return toolsDirectory() + QStringLiteral("/adb"); }
    // The program path handed to the locator: candidate A is then adbPath().
    QString programPath() const {
        return bundleDirectory() + QStringLiteral("/Contents/MacOS/AssistantShell");
    }
    QString callLogPath() const { return m_dir.path() + QStringLiteral("/calls.log"); }

    // Writes adb as a script: the call is logged, then `body` runs.
    void writeScript(const QByteArray& body) {
        QFile file(adbPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + quoted(callLogPath()) + "\n" + body +
                   "\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner));
    }

    // Answers `command` (the arguments joined by single spaces) with the replies in turn;
    // the last one repeats. Calls without an answer print an error and exit with 1.
    void on(const QString& command, const QList<ScriptedReply>& replies) {
        m_answers.append({command, replies});
        writeAnswers();
    }
    void on(const QString& command, const ScriptedReply& reply) {
        on(command, QList<ScriptedReply>{reply});
    }

    std::shared_ptr<AdbTool> tool(QHash<QString, QString> digests = {}) const {
        return std::make_shared<AdbTool>(AdbLocator(programPath(), m_dir.path()),
                                         std::move(digests));
    }

    QStringList calls() const {
        QFile file(callLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }

    static QByteArray quoted(const QString& text) {
        QByteArray bytes = text.toUtf8();
        bytes.replace('\'', "'\\''");
        return '\'' + bytes + '\'';
    }

private:
    struct Answer {
        QString command;
        QList<ScriptedReply> replies;
    };

    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void writeAnswers() {
        QByteArray body = "case \"$*\" in\n";
        for (qsizetype a = 0; a < m_answers.size(); ++a) {
            const Answer& answer = m_answers.at(a);
            const QString base = m_dir.path() + QStringLiteral("/answer%1").arg(a);
            for (qsizetype r = 0; r < answer.replies.size(); ++r) {
                const ScriptedReply& reply = answer.replies.at(r);
                const QString stem = base + QStringLiteral("_%1").arg(r);
                writeFile(stem + QStringLiteral(".out"), reply.standardOutput);
                writeFile(stem + QStringLiteral(".err"), reply.standardError);
                writeFile(stem + QStringLiteral(".code"), QByteArray::number(reply.exitCode));
            }
            const QByteArray counter = quoted(base + QStringLiteral(".count"));
            const QByteArray last = QByteArray::number(answer.replies.size() - 1);
            const QByteArray stem = quoted(base + QStringLiteral("_"));
            body += quoted(answer.command) + ")\n";
            body += "  n=$(cat " + counter + " 2>/dev/null || echo 0)\n";
            body += "  echo $((n + 1)) > " + counter + "\n";
            body += "  [ \"$n\" -gt " + last + " ] && n=" + last + "\n";
            body += "  cat " + stem + "\"$n\".out\n";
            body += "  cat " + stem + "\"$n\".err >&2\n";
            body += "  exit $(cat " + stem + "\"$n\".code)\n";
            body += "  ;;\n";
        }
        body += "*)\n  echo \"error: no answer for: $*\" >&2\n  exit 1\n  ;;\nesac";
        writeScript(body);
    }

    QTemporaryDir m_dir;
    QList<Answer> m_answers;
};
