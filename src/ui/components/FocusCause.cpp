#include "FocusCause.h"

std::optional<FocusCause> focusCauseOf(QEvent::Type type, Qt::FocusReason reason) {
    switch (type) {
    case QEvent::FocusIn:
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            return FocusCause::keyboard;
        case Qt::MouseFocusReason:
            return FocusCause::pointer;
        default:
            return FocusCause::program;
        }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return FocusCause::pointer;
    default:
        return std::nullopt;
    }
}

bool focusRingShownAfter(bool shownBefore, FocusCause cause) {
    switch (cause) {
    case FocusCause::keyboard:
        return true;
    case FocusCause::pointer:
        return false;
    case FocusCause::program:
        return shownBefore;
    }
    return shownBefore;
}
