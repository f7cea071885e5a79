#include "AppEntry.h"

#include "AssistantAppState.h"
#include "AssistantController.h"
#include "IconCatalog.h"
#include "TextStyles.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTimer>
#include <QUrl>

namespace {

// How long start-up waits for the first frame before it starts the controller anyway.
constexpr int startWithoutFrameMs = 1000;

// The diagnostics line that tells support how the window draws.
QString rendererLogLine(QSGRendererInterface::GraphicsApi api) {
    switch (api) {
    case QSGRendererInterface::Software:
        return QStringLiteral("界面渲染：软件");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("界面渲染：OpenGL");
    case QSGRendererInterface::Metal:
        return QStringLiteral("界面渲染：Metal");
    case QSGRendererInterface::Vulkan:
        return QStringLiteral("界面渲染：Vulkan");
    case QSGRendererInterface::Direct3D11:
        return QStringLiteral("界面渲染：Direct3D 11");
    default:
        return QStringLiteral("界面渲染：其他（%1）").arg(int(api));
    }
}

} // namespace

void prepareAssistantFonts() {
    // Every text that sets no family of its own falls back along the Chinese font list after
    // the platform's default font. Both are resolved once: the platform's alias ("Sans Serif")
    // to the family behind it, and the family that sets Chinese, which would otherwise be
    // searched for again at each size and weight.
    static const QFont defaultFont = [] {
        QFont platform = QGuiApplication::font();
        platform.setFamilies({QFontInfo(platform).family()});
        return defaultTextFont(platform, chineseFontFamily(defaultTextFont(platform)));
    }();
    QGuiApplication::setFont(defaultFont);
    loadIconFont();
}

void runAssistantApp(QQuickView& window, AssistantController* controller) {
    prepareAssistantFonts();

    auto* state = new AssistantAppState(controller ? controller : new AssistantController, &window);
    // Qt 6.4 does not look in the resource import path by default.
    window.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.setInitialProperties(
        {{QStringLiteral("appState"), QVariant::fromValue<QObject*>(state)}});
    window.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Assistant/app/AssistantApp.qml")));
    // Once, for support: the renderer that drew the first frame (the shell's choice, or the
    // user's through the environment).
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, state,
        [state, &window] {
            state->controller()->log(rendererLogLine(window.rendererInterface()->graphicsApi()));
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The first frame shows the stage the controller begins in. Checking adb's digest (a hash
    // of several megabytes) and the first listing wait until that frame is out, queued behind
    // the rest of the render loop's work; a window that draws nothing, opened where nobody sees
    // it, still starts looking for the phone.
    QObject::connect(&window, &QQuickWindow::frameSwapped, state, &AssistantAppState::start,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(startWithoutFrameMs, state, &AssistantAppState::start);
}

void quitApplication() {
    QCoreApplication::exit(0);
}
