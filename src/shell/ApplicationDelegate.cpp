#include "ApplicationDelegate.h"

#include <QGuiApplication>

#ifdef Q_OS_MACOS
void installMacApplicationDelegateAnswers();
#endif

bool applicationShouldTerminateAfterLastWindowClosed() {
    return true;
}

bool applicationSupportsSecureRestorableState() {
    return true;
}

void installApplicationDelegate(QGuiApplication& application) {
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
#ifdef Q_OS_MACOS
    installMacApplicationDelegateAnswers();
#endif
}
