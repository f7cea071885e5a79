#include "DialogViews.h"

#include "DiagnosticsLogText.h"
#include "SpokenNews.h"
#include "WindowSizes.h"

DialogViews::DialogViews(QObject* parent) : QObject(parent) {}

QSizeF DialogViews::tutorialDialogSize(qreal windowWidth, qreal windowHeight) const {
    return ::tutorialDialogSize(QSizeF(windowWidth, windowHeight));
}

bool DialogViews::tutorialPanelIsWide(qreal panelWidth) const {
    return ::tutorialPanelIsWide(panelWidth);
}

qreal DialogViews::diagnosticsDialogWidth(qreal windowWidth) const {
    return ::diagnosticsDialogWidth(windowWidth);
}

qreal DialogViews::diagnosticsLogMaxHeight(qreal windowHeight) const {
    return ::diagnosticsLogMaxHeight(windowHeight);
}

QString DialogViews::diagnosticsLogViewText(const QString& diagnosticsText) const {
    return ::diagnosticsLogViewText(diagnosticsText);
}

QString DialogViews::revokeConfirmationDescription(const QString& message, const QString& phoneName,
                                                   const QString& maskedSerial) const {
    return revokeConfirmationWords(message, phoneName, maskedSerial);
}
