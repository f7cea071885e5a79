#include "TabOrder.h"

#include "TabChain.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// More stops than any window of the assistant holds: a chain that does not come round stops
// here.
constexpr int chainLimit = 500;

} // namespace

TabOrder::TabOrder(QObject* parent) : QObject(parent) {}

void TabOrder::setMainAction(QQuickItem* item) {
    if (item == m_mainAction)
        return;
    if (m_mainAction)
        disconnect(m_mainAction, &QQuickItem::windowChanged, this, &TabOrder::watchWindow);
    m_mainAction = item;
    if (m_mainAction)
        connect(m_mainAction, &QQuickItem::windowChanged, this, &TabOrder::watchWindow);
    watchWindow();
    emit mainActionChanged();
}

void TabOrder::setCard(QQuickItem* item) {
    if (item == m_card)
        return;
    m_card = item;
    emit cardChanged();
}

void TabOrder::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void TabOrder::watchWindow() {
    QQuickWindow* window = m_mainAction ? m_mainAction->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TabOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backtab ||
        (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
        return moveFocus(false);
    if (key->key() == Qt::Key_Tab)
        return moveFocus(true);
    return false;
}

bool TabOrder::moveFocus(bool forward) {
    if (!m_active || !m_mainAction || !m_card || !m_window || !m_mainAction->isVisible() ||
        !m_mainAction->isEnabled() || !m_mainAction->activeFocusOnTab())
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    QList<QQuickItem*> chain{m_mainAction};
    QList<bool> insideCard{true};
    for (QQuickItem* item = m_mainAction->nextItemInFocusChain(true);
         item && item != m_mainAction && chain.size() < chainLimit;
         item = item->nextItemInFocusChain(true)) {
        chain << item;
        insideCard << m_card->isAncestorOf(item);
    }
    const qsizetype current = chain.indexOf(focused);
    if (current < 0)
        return false;
    const int target = tabStepIn(mainActionFirstOrder(insideCard), int(current), forward);
    const qsizetype natural = (current + (forward ? 1 : chain.size() - 1)) % chain.size();
    if (target < 0 || target == natural)
        return false;
    chain[target]->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
