#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

// The fake adb's call logs hold one JSON array of arguments per line; a call reads back as
// its arguments joined by spaces.
inline QStringList readFakeAdbCalls(const QString& path) {
    QStringList calls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList arguments;
        for (const QJsonValue& value : QJsonDocument::fromJson(line).array())
            arguments.append(value.toString());
        calls.append(arguments.join(QLatin1Char(' ')));
    }
    return calls;
}
