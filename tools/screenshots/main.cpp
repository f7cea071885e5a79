// Renders a QML file or a qrc URL of the App module offscreen and saves it as a PNG:
//   screenshots --qml <file or qrc url> --size WxH [--dark] --out file.png
// or the whole window in one stage (see WholeWindow.h):
//   screenshots --stage failure --code grantRejected --phone oppo --size WxH --out file.png
#include "Appearance.h"
#include "TextStyles.h"
#include "WholeWindow.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Time for the first frames and the components' entrance animations.
constexpr int settleMilliseconds = 400;

int fail(const QString& message) {
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(message));
    return 1;
}

QUrl sourceUrl(const QString& qml) {
    if (qml.startsWith(QLatin1String("qrc:")) || qml.startsWith(QLatin1String("file:")))
        return QUrl(qml);
    return QUrl::fromLocalFile(QFileInfo(qml).absoluteFilePath());
}

// The screenshots show Chinese in the installed Noto Sans CJK where there is no platform
// font for it; the family list of the text styles follows the application font.
void useScreenshotFont() {
    const QString noto = QStringLiteral("Noto Sans CJK SC");
    if (QFontDatabase::hasFamily(noto))
        QGuiApplication::setFont(defaultTextFont(QFont(noto)));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders QML of the assistant to a PNG."));
    parser.addHelpOption();
    const QCommandLineOption qmlOption(QStringLiteral("qml"),
                                       QStringLiteral("QML file or qrc URL to render."),
                                       QStringLiteral("source"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Window size in logical pixels."),
                                        QStringLiteral("WxH"), QStringLiteral("960x660"));
    const QCommandLineOption darkOption(QStringLiteral("dark"),
                                        QStringLiteral("Use the dark palette."));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG to write."),
                                       QStringLiteral("file"));
    parser.addOptions({qmlOption, sizeOption, darkOption, outOption});
    parser.addOptions(wholeWindowOptions());
    parser.process(application);

    const bool wholeWindow = wholeWindowRequested(parser);
    if ((!parser.isSet(qmlOption) && !wholeWindow) || !parser.isSet(outOption))
        return fail(QStringLiteral("--qml (or --stage) and --out are required"));
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch size = sizePattern.match(parser.value(sizeOption));
    if (!size.hasMatch())
        return fail(QStringLiteral("--size must look like 960x660"));
    const QSize windowSize(size.captured(1).toInt(), size.captured(2).toInt());

    useScreenshotFont();
    Appearance::instance()->setBrightness(parser.isSet(darkOption) ? Brightness::dark
                                                                   : Brightness::light);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    std::unique_ptr<QObject> root;
    if (wholeWindow) {
        QString error;
        root = createWholeWindowPage(engine, parser, error);
        if (!root)
            return fail(error);
    } else {
        QQmlComponent component(&engine, sourceUrl(parser.value(qmlOption)));
        root.reset(component.create());
        if (!root)
            return fail(component.errorString());
    }

    // A Window draws itself; an Item goes into a window of the given size.
    std::unique_ptr<QQuickWindow> ownWindow;
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window) {
        window->resize(windowSize);
    } else if (auto* item = qobject_cast<QQuickItem*>(root.get())) {
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        window->resize(windowSize);
        item->setParentItem(window->contentItem());
        if (item->width() <= 0 || item->height() <= 0)
            item->setSize(windowSize);
    } else {
        return fail(QStringLiteral("the root object is neither an Item nor a Window"));
    }
    window->show();

    int status = 0;
    QTimer::singleShot(settleMilliseconds, &application, [&] {
        const QImage image = window->grabWindow();
        const QString out = parser.value(outOption);
        if (image.isNull() || !image.save(out, "PNG"))
            status = fail(QStringLiteral("cannot write %1").arg(out));
        QGuiApplication::exit(status);
    });
    QGuiApplication::exec();
    // The items go before their window.
    root.reset();
    return status;
}
