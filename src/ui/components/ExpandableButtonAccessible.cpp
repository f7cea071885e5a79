#include "ExpandableButtonAccessible.h"

#include <QQuickWindow>

namespace {

const QString buttonName = QStringLiteral("pressableButton");

QQuickItem* buttonOf(QQuickItem* surface) {
    if (!surface)
        return nullptr;
    const QList<QQuickItem*> children = surface->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == buttonName)
            return child;
    }
    return nullptr;
}

bool isExpandableButton(QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && item->objectName() == buttonName && item->parentItem() &&
           item->parentItem()->property("accessibleExpandable").toBool();
}

QAccessibleInterface* expandableButtonFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QQuickItem") || !isExpandableButton(object))
        return nullptr;
    return new ExpandableButtonAccessible(static_cast<QQuickItem*>(object));
}

} // namespace

ExpandableButtonAccessible::ExpandableButtonAccessible(QQuickItem* button)
    : QAccessibleObject(button) {}

QQuickItem* ExpandableButtonAccessible::button() const {
    return static_cast<QQuickItem*>(object());
}

QQuickItem* ExpandableButtonAccessible::surface() const {
    return button() ? button()->parentItem() : nullptr;
}

void* ExpandableButtonAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QWindow* ExpandableButtonAccessible::window() const {
    return button() ? button()->window() : nullptr;
}

QRect ExpandableButtonAccessible::rect() const {
    QQuickItem* item = button();
    if (!item || !item->window())
        return {};
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// The nearest ancestor that a screen reader sees, as Qt Quick's own items find it.
QAccessibleInterface* ExpandableButtonAccessible::parent() const {
    QQuickItem* item = button();
    if (!item)
        return nullptr;
    QQuickWindow* window = item->window();
    QQuickItem* top = window ? window->contentItem() : nullptr;
    for (QQuickItem* it = item->parentItem(); it; it = it->parentItem()) {
        if (it == top)
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(it))
            return found;
    }
    return nullptr;
}

// A button reads as its label: what it draws is left out.
QAccessibleInterface* ExpandableButtonAccessible::child(int) const {
    return nullptr;
}

int ExpandableButtonAccessible::childCount() const {
    return 0;
}

int ExpandableButtonAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QString ExpandableButtonAccessible::text(QAccessible::Text kind) const {
    QQuickItem* owner = surface();
    if (!owner)
        return {};
    if (kind == QAccessible::Name)
        return owner->property("accessibilityLabel").toString();
    if (kind == QAccessible::Description)
        return owner->property("accessibilityDescription").toString();
    return {};
}

QAccessible::Role ExpandableButtonAccessible::role() const {
    return QAccessible::Button;
}

QAccessible::State ExpandableButtonAccessible::state() const {
    QAccessible::State state;
    QQuickItem* item = button();
    QQuickItem* owner = surface();
    if (!item || !owner)
        return state;
    state.invisible = !item->isVisible() || !item->window() || !item->window()->isVisible() ||
                      qFuzzyIsNull(item->opacity());
    state.disabled = !item->isEnabled();
    state.focusable = item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    state.expandable = true;
    const bool expanded = owner->property("accessibleExpanded").toBool();
    state.expanded = expanded;
    state.collapsed = !expanded;
    return state;
}

QStringList ExpandableButtonAccessible::actionNames() const {
    return {pressAction()};
}

void ExpandableButtonAccessible::doAction(const QString& name) {
    if (name == pressAction() && surface())
        QMetaObject::invokeMethod(surface(), "activate");
}

QStringList ExpandableButtonAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

void exposeExpandedState(QQuickItem* surface) {
    // Factories installed last are asked first; Qt Quick installs its own with the first window.
    static const bool installed = [] {
        QAccessible::installFactory(&expandableButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QQuickItem* button = buttonOf(surface);
    if (!button || !isExpandableButton(button))
        return;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
    if (made && !dynamic_cast<ExpandableButtonAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void notifyExpandedChanged(QQuickItem* surface) {
    QQuickItem* button = buttonOf(surface);
    if (!button || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}
