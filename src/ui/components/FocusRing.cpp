#include "FocusRing.h"

#include "FocusCause.h"

#include <QCoreApplication>
#include <QFocusEvent>

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    // Application-wide: Qt Quick sends the focus events to the items, not to the window.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const Qt::FocusReason reason = event->type() == QEvent::FocusIn
                                       ? static_cast<QFocusEvent*>(event)->reason()
                                       : Qt::OtherFocusReason;
    if (const std::optional<FocusCause> cause = focusCauseOf(event->type(), reason)) {
        const bool shown = focusRingShownAfter(m_shown, *cause);
        if (shown != m_shown) {
            m_shown = shown;
            emit shownChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}
