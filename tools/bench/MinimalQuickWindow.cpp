// The benchmarks' baseline: a Qt Quick window of the assistant's size with one line of text,
// built with the same Qt and started the same way as AssistantShell.
#include <QGuiApplication>
#include <QQuickView>
#include <QUrl>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QQuickView window;
    window.setTitle(QStringLiteral("Zorvan Auto 助手"));
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(960, 660);
    window.setSource(QUrl(QStringLiteral("qrc:/bench/MinimalWindow.qml")));
    window.show();
    return QGuiApplication::exec();
}
