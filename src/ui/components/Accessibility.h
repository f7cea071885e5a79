#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The words a screen reader hears for composed rows and headers (from SpokenText.h), and the
// announcements that it speaks without the keyboard focus moving, for QML.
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
    Q_INVOKABLE QString stageAnnouncementWords(const QString& title, const QString& subtitle,
                                               const QString& phoneName, const QString& notice,
                                               const QStringList& details,
                                               const QString& news = {}) const;
    Q_INVOKABLE QString listWords(const QString& heading, const QStringList& items) const;
    Q_INVOKABLE QString sectionStateWords(const QString& title, bool expanded) const;
    Q_INVOKABLE QString focusReturnWords(const QString& controlName) const;
    // The lines a checklist card {rows: [{status, title, hint}], notice, urgentNotice} reads
    // after its header.
    Q_INVOKABLE QStringList checklistCardWords(const QVariantMap& card) const;
    // The name a screen reader reads for `item` (a control's label), "" when it has none.
    Q_INVOKABLE QString spokenNameOf(QQuickItem* item) const;
    Q_INVOKABLE QString dialogAnnouncementWords(const QString& title,
                                                const QString& description) const;

    // What a checklist card says by itself now, from what it was heard to show to what it
    // shows, each {rows: [{status, title, hint}], notice, urgentNotice}: {words, assertive,
    // heard}, words empty when there is nothing to say. `heard` (its rows also remember when
    // they went back) is what to pass as `before` next time.
    Q_INVOKABLE QVariantMap checklistNews(const QVariantMap& before,
                                          const QVariantMap& after) const;

    // Asks screen readers to speak `message` from `item`'s window without moving the focus:
    // assertive interrupts what they are saying, polite waits for it. Qt 6.8 and later send
    // Qt's announcement event; before it, notificationRequested() asks the window's Announcer
    // to show the message. On macOS AppKit's announcement is posted as well, whatever Qt's
    // version, since Qt's macOS bridge passes no announcement on.
    Q_INVOKABLE void announce(QQuickItem* item, const QString& message, bool assertive) const;

    // A PressableSurface that declares `accessibleExpandable: true` and `accessibleExpanded`
    // (a section's title) is found expandable, and expanded or collapsed. Called once a title
    // exists; expandedChanged() is called each time it opens or closes.
    Q_INVOKABLE void exposeExpandedState(QQuickItem* surface) const;
    Q_INVOKABLE void expandedChanged(QQuickItem* surface) const;

signals:
    void notificationRequested(QQuickWindow* window, const QString& message, bool assertive) const;
};
