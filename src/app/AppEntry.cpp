#include "AppEntry.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

void runAssistantApp(QQuickView& window)
{
    // Qt 6.4 does not look in the resource import path by default.
    window.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Assistant/ui/AssistantPage.qml")));
}

void quitApplication()
{
    QCoreApplication::exit(0);
}
