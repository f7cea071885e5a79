#include "Accessibility.h"

#include "ExpandableButtonAccessible.h"
#include "SpokenText.h"

#include <QAccessible>
#include <QQuickItem>

#ifdef Q_OS_MACOS
#include "MacAccessibility.h"
#endif

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

const QString undoneAtKey = QStringLiteral("undoneAt");

ChecklistCardText checklistCardText(const QVariantMap& card) {
    ChecklistCardText text;
    for (const QVariant& entry : card.value(QStringLiteral("rows")).toList()) {
        const QVariantMap row = entry.toMap();
        text.rows.append({row.value(QStringLiteral("status")).toString(),
                          row.value(QStringLiteral("title")).toString(),
                          row.value(QStringLiteral("hint")).toString()});
    }
    text.notice = card.value(QStringLiteral("notice")).toString();
    text.urgentNotice = card.value(QStringLiteral("urgentNotice")).toString();
    return text;
}

// The rows of a heard card may carry `undoneAt`, milliseconds on the steady clock.
ChecklistHeard checklistHeard(const QVariantMap& card) {
    ChecklistHeard heard{checklistCardText(card), {}};
    for (const QVariant& entry : card.value(QStringLiteral("rows")).toList()) {
        const QVariant undoneAt = entry.toMap().value(undoneAtKey);
        heard.undoneAt.append(
            undoneAt.isValid()
                ? std::optional(SteadyTime(std::chrono::milliseconds(undoneAt.toLongLong())))
                : std::nullopt);
    }
    return heard;
}

QVariantMap heardMap(const ChecklistHeard& heard) {
    QVariantList rows;
    for (qsizetype i = 0; i < heard.card.rows.size(); ++i) {
        const ChecklistRowText& row = heard.card.rows[i];
        QVariantMap entry{{QStringLiteral("status"), row.status},
                          {QStringLiteral("title"), row.title},
                          {QStringLiteral("hint"), row.hint}};
        if (i < heard.undoneAt.size() && heard.undoneAt[i])
            entry.insert(undoneAtKey, qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 heard.undoneAt[i]->time_since_epoch())
                                                 .count()));
        rows.append(entry);
    }
    return {{QStringLiteral("rows"), rows},
            {QStringLiteral("notice"), heard.card.notice},
            {QStringLiteral("urgentNotice"), heard.card.urgentNotice}};
}

} // namespace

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

QString Accessibility::stageAnnouncementWords(const QString& title, const QString& subtitle,
                                              const QString& phoneName, const QString& notice,
                                              const QStringList& details,
                                              const QString& news) const {
    return ::stageAnnouncementWords(title, subtitle, phoneName, notice, details, news);
}

QString Accessibility::listWords(const QString& heading, const QStringList& items) const {
    return ::listWords(heading, items);
}

QString Accessibility::sectionStateWords(const QString& title, bool expanded) const {
    return ::sectionStateWords(title, expanded);
}

QString Accessibility::focusReturnWords(const QString& controlName) const {
    return ::focusReturnWords(controlName);
}

QStringList Accessibility::checklistCardWords(const QVariantMap& card) const {
    return ::checklistCardWords(checklistCardText(card));
}

QString Accessibility::spokenNameOf(QQuickItem* item) const {
    QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

QString Accessibility::dialogAnnouncementWords(const QString& title,
                                               const QString& description) const {
    return ::dialogAnnouncementWords(title, description);
}

QVariantMap Accessibility::checklistNews(const QVariantMap& before,
                                         const QVariantMap& after) const {
    const ChecklistNews news = ::checklistNews(checklistHeard(before), checklistCardText(after),
                                               std::chrono::steady_clock::now());
    return {{QStringLiteral("words"), news.announcement.words},
            {QStringLiteral("assertive"), news.announcement.assertive},
            {QStringLiteral("heard"), heardMap(news.heard)}};
}

void Accessibility::announce(QQuickItem* item, const QString& message, bool assertive) const {
    if (!item || message.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(item, message);
    event.setPoliteness(assertive ? QAccessible::AnnouncementPoliteness::Assertive
                                  : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    emit notificationRequested(item->window(), message, assertive);
#endif
#ifdef Q_OS_MACOS
    postMacAnnouncement(item->window(), message, assertive);
#endif
}

void Accessibility::exposeExpandedState(QQuickItem* surface) const {
    ::exposeExpandedState(surface);
}

void Accessibility::expandedChanged(QQuickItem* surface) const {
    notifyExpandedChanged(surface);
}
