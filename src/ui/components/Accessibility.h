#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The words a screen reader hears for composed rows and headers (from SpokenText.h), and the
// announcement of a new stage, for QML.
class Accessibility : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Accessibility(QObject* parent = nullptr);

    Q_INVOKABLE QString stepStatusWords(const QString& status) const;
    Q_INVOKABLE QString stepNumberWords(int number) const;
    Q_INVOKABLE QString phoneNameWords(const QString& name, const QString& maskedSerial) const;
    Q_INVOKABLE QString titleAndHintWords(const QString& title, const QString& hint) const;
    Q_INVOKABLE QString rowWords(const QString& leading, const QString& label, const QString& value,
                                 const QString& trailing) const;
    Q_INVOKABLE QString headerWords(const QString& title, const QString& subtitle) const;

    // Asks screen readers to speak `message` politely, from `item`, without moving focus.
    // Needs Qt's announcement event (6.8); false before it, and the caller lets the change of
    // the item's accessible name carry the message instead (the Linux bridge reports it as
    // property-change:accessible-name).
    Q_INVOKABLE bool announce(QQuickItem* item, const QString& message) const;
};
