#include "Accessibility.h"

#include "SpokenText.h"

#include <QAccessible>
#include <QQuickItem>

Accessibility::Accessibility(QObject* parent) : QObject(parent) {}

QString Accessibility::stepStatusWords(const QString& status) const {
    return ::stepStatusWords(status);
}

QString Accessibility::stepNumberWords(int number) const {
    return ::stepNumberWords(number);
}

QString Accessibility::phoneNameWords(const QString& name, const QString& maskedSerial) const {
    return ::phoneNameWords(name, maskedSerial);
}

QString Accessibility::titleAndHintWords(const QString& title, const QString& hint) const {
    return ::titleAndHintWords(title, hint);
}

QString Accessibility::rowWords(const QString& leading, const QString& label, const QString& value,
                                const QString& trailing) const {
    return ::rowWords({leading, label, value, trailing});
}

QString Accessibility::headerWords(const QString& title, const QString& subtitle) const {
    return ::headerWords(title, subtitle);
}

bool Accessibility::announce(QQuickItem* item, const QString& message) const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!item || message.isEmpty())
        return true;
    QAccessibleAnnouncementEvent event(item, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
    return true;
#else
    Q_UNUSED(item)
    Q_UNUSED(message)
    return false;
#endif
}
