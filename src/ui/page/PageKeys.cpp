/*
 * Filters the key events of one window and decides activation keys before its items see them. The
 * event filter names the key, lets m_heldKeys tell a new press from a repeat, and hands new
 * presses to keyPressed, where the page model chooses whether the focused control is pressed.
 * Returning true stops the event there.
 */
#include "PageKeys.h"

#include <QKeyEvent>
#include <QQuickItem>

namespace {

// The page's controls (PressableSurface's focusable part) answer a key through
// pressWithKeyboard().
bool isControl(const QQuickItem* item) {
    // Looked up by signature in the meta-object, so a function declared in QML counts too;
    // indexOfMethod gives -1 when there is none.
    return item && item->metaObject()->indexOfMethod("pressWithKeyboard()") >= 0;
}

} // namespace

PageKeys::PageKeys(QObject* parent) : QObject(parent) {}

PageKeys::~PageKeys() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void PageKeys::setPageModel(AssistantPageModel* model) {
    if (model == m_pageModel)
        return;
    m_pageModel = model;
    emit pageModelChanged();
}

void PageKeys::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // The old window's releases no longer arrive here; a key left marked as down would make its
    // first press in the new window look like a repeat.
    m_heldKeys.clear();
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& keyEvent = *static_cast<QKeyEvent*>(event);
        const std::optional<ActivationKey> key =
            activationKeyOf(keyEvent.key(), keyEvent.modifiers());
        if (!key)
            return false;
        if (event->type() == QEvent::KeyRelease) {
            m_heldKeys.release(keyEvent.key(), keyEvent.timestamp(), keyEvent.isAutoRepeat());
            return false;
        }
        // A repeat is swallowed, so the focused item does not act on it either.
        if (!m_heldKeys.press(keyEvent.key(), keyEvent.timestamp(), keyEvent.isAutoRepeat()))
            return true;
        return keyPressed(*key);
    }
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        m_heldKeys.clear();
        return false;
    default:
        return false;
    }
}

bool PageKeys::keyPressed(ActivationKey key) {
    if (!m_pageModel)
        return false;
    // m_window is set here: eventFilter, the caller, has just matched it with the watched object.
    QQuickItem* focused = m_window->activeFocusItem();
    const bool controlFocused = isControl(focused);
    if (m_pageModel->pressActivationKey(key, controlFocused))
        QMetaObject::invokeMethod(focused, "pressWithKeyboard");
    // Space, and Return in a dialog, go on to a focused item that is no control (a text).
    return controlFocused || (key != ActivationKey::space && !m_pageModel->dialogOpen());
}
