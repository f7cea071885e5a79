#include "WindowExposure.h"

#include <QEvent>

WindowExposure::WindowExposure(QObject* parent) : QObject(parent) {}

void WindowExposure::setWindow(QWindow* window) {
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        // Exposure has no signal of its own: it arrives as expose events.
        m_window->installEventFilter(this);
        connect(m_window, &QWindow::visibilityChanged, this, &WindowExposure::update);
        connect(m_window, &QObject::destroyed, this, &WindowExposure::update);
    }
    emit windowChanged();
    update();
}

bool WindowExposure::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowExposure::update() {
    const bool seen = m_window && m_window->isVisible() && m_window->isExposed() &&
                      m_window->visibility() != QWindow::Minimized;
    if (seen == m_seen)
        return;
    m_seen = seen;
    emit seenChanged();
}
