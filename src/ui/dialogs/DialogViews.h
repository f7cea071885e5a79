#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The dialogs' sizes and the log view's text for QML, from the view functions.
class DialogViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DialogViews(QObject* parent = nullptr);

    Q_INVOKABLE QSizeF tutorialDialogSize(qreal windowWidth, qreal windowHeight) const;
    Q_INVOKABLE bool tutorialPanelIsWide(qreal panelWidth) const;
    Q_INVOKABLE qreal diagnosticsDialogWidth(qreal windowWidth) const;
    Q_INVOKABLE qreal diagnosticsLogMaxHeight(qreal windowHeight) const;
    Q_INVOKABLE QString diagnosticsLogViewText(const QString& diagnosticsText) const;
    // The revoke confirmation's description: its message and the phone it acts on.
    Q_INVOKABLE QString revokeConfirmationDescription(const QString& message,
                                                      const QString& phoneName,
                                                      const QString& maskedSerial) const;
};
