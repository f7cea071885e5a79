#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tab reaches a card's main action first, then the card's texts above it (its steps and facts),
// then the card's other controls (TabChain.h). The screen reader hears what the card asks the
// user to do before what it explains. Qt Quick's own chain follows the item tree, which is the
// order on screen; this changes only where the two differ, while the main action takes the
// keyboard.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The main action's focus item; nothing changes while it is hidden, disabled or unset.
    Q_PROPERTY(QQuickItem* mainAction READ mainAction WRITE setMainAction NOTIFY mainActionChanged)
    // The card around it.
    Q_PROPERTY(QQuickItem* card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit TabOrder(QObject* parent = nullptr);

    QQuickItem* mainAction() const { return m_mainAction; }
    void setMainAction(QQuickItem* item);
    QQuickItem* card() const { return m_card; }
    void setCard(QQuickItem* item);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void mainActionChanged();
    void cardChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    bool moveFocus(bool forward);

    QPointer<QQuickItem> m_mainAction;
    QPointer<QQuickItem> m_card;
    QPointer<QQuickWindow> m_window;
    bool m_active = true;
};
