#include "AppEntry.h"
#include "ApplicationDelegate.h"
#include "DisplayCheck.h"
#include "MainAppWindow.h"
#include "RendererChoice.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    const DisplayFacts display = currentDisplayFacts(argc, argv);
    if (displayMissing(display)) {
        std::fprintf(stderr, "%s\n",
                     missingDisplayMessage(display.arguments.value(0)).toLocal8Bit().constData());
        return 1;
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvan Auto 助手"));
    installApplicationDelegate(application);
    prepareAssistantFonts();
    applyRendererChoice(chooseRenderer(currentRendererFacts()));
    MainAppWindow window;
    runAssistantApp(window);
    window.show();
    return QGuiApplication::exec();
}
