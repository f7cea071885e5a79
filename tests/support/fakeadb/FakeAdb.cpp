// Scripted adb for controller tests. It reads fakeadb-scenario.json from its own folder:
//
//   {"rules": [{"match": "<regex on the arguments joined by spaces>",
//               "responses": [{"stdout": "...", "stderr": "...", "exitCode": 0,
//                              "delayMs": 0, "gate": "<file name>"}, ...]}, ...]}
//
// The first rule whose pattern matches answers. Its Nth matching call gets the Nth response
// (the last one repeats); a rule may also carry a single response's fields itself. A "gate"
// holds the answer back until a file of that name exists in the folder. Every call is
// appended to fakeadb-calls.log as a JSON array of its arguments when it starts, and to
// fakeadb-finished.log when it has answered. A call no rule matches fails with exit code 1.

#include "FakeAdbCallLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

namespace {

QByteArray callLine(const QStringList& arguments) {
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) +
           '\n';
}

bool appendTo(const QString& path, const QByteArray& line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(line) == line.size();
}

void writeAll(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir folder(QCoreApplication::applicationDirPath());
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString joined = arguments.join(QLatin1Char(' '));
    const QString callsPath = folder.filePath(QStringLiteral("fakeadb-calls.log"));

    QFile scenarioFile(folder.filePath(QStringLiteral("fakeadb-scenario.json")));
    if (!scenarioFile.open(QIODevice::ReadOnly)) {
        writeAll(stderr, QStringLiteral("fakeadb: no scenario\n"));
        return 1;
    }
    const QJsonArray rules = QJsonDocument::fromJson(scenarioFile.readAll())
                                 .object()
                                 .value(QStringLiteral("rules"))
                                 .toArray();

    QJsonObject rule;
    QRegularExpression pattern;
    for (const QJsonValue& candidate : rules) {
        const QRegularExpression candidatePattern(
            candidate.toObject().value(QStringLiteral("match")).toString());
        if (candidatePattern.match(joined).hasMatch()) {
            rule = candidate.toObject();
            pattern = candidatePattern;
            break;
        }
    }

    // Which call of its rule this is, counted from the calls recorded before this one.
    qsizetype index = 0;
    {
        QLockFile lock(folder.filePath(QStringLiteral("fakeadb.lock")));
        lock.lock();
        if (!rule.isEmpty()) {
            for (const QString& earlier : readFakeAdbCalls(callsPath))
                index += pattern.match(earlier).hasMatch() ? 1 : 0;
        }
        appendTo(callsPath, callLine(arguments));
    }

    int exitCode = 1;
    if (rule.isEmpty()) {
        writeAll(stderr, QStringLiteral("fakeadb: unscripted command: ") + joined + '\n');
    } else {
        const QJsonArray responses = rule.value(QStringLiteral("responses")).toArray();
        const QJsonObject response =
            responses.isEmpty() ? rule
                                : responses.at(std::min(index, responses.size() - 1)).toObject();
        const QString gate = response.value(QStringLiteral("gate")).toString();
        if (!gate.isEmpty()) {
            while (!folder.exists(gate))
                QThread::msleep(10);
        }
        QThread::msleep(response.value(QStringLiteral("delayMs")).toInt());
        writeAll(stdout, response.value(QStringLiteral("stdout")).toString());
        writeAll(stderr, response.value(QStringLiteral("stderr")).toString());
        exitCode = response.value(QStringLiteral("exitCode")).toInt();
    }
    QLockFile lock(folder.filePath(QStringLiteral("fakeadb.lock")));
    lock.lock();
    appendTo(folder.filePath(QStringLiteral("fakeadb-finished.log")), callLine(arguments));
    return exitCode;
}
