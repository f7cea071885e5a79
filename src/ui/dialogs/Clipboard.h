#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The system clipboard's plain text, for QML (which has no clipboard of its own).
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Clipboard(QObject* parent = nullptr);

    // Replaces the clipboard with exactly this text, also when it is empty. The clipboard has
    // taken it when this returns.
    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE QString text() const;
};
