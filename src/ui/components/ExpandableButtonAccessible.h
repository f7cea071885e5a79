#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>

// Qt Quick's Accessible states have no expandable or expanded. A PressableSurface that declares
// `accessibleExpandable: true` (a collapsible section's title) gets this interface for its button
// instead of Qt Quick's one: the same button (name, description, focus, press), also expandable,
// and expanded or collapsed as its `accessibleExpanded` says.
class ExpandableButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ExpandableButtonAccessible(QQuickItem* button);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QWindow* window() const override;
    QRect rect() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QQuickItem* button() const;
    QQuickItem* surface() const;
};

// Gives the title of `surface` its ExpandableButtonAccessible. Qt Quick makes an item's
// interface as soon as its Accessible is set, while a screen reader listens: one made before
// this is dropped, so that the next question gets the new one.
void exposeExpandedState(QQuickItem* surface);

// Tells screen readers that the title of `surface` has opened or closed.
void notifyExpandedChanged(QQuickItem* surface);
