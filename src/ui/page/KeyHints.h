#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The key hints of the buttons as this platform's keyboard names them, shown and spoken (from
// Shortcuts.h), for QML.
class KeyHints : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeyHints(QObject* parent = nullptr);

    // "⌘R" reads "Ctrl+R" off the Mac.
    Q_INVOKABLE QString text(const QString& hint) const;
    // "快捷键 Ctrl+R", "快捷键 回车".
    Q_INVOKABLE QString words(const QString& hint) const;
};
