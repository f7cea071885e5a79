#include "Appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

#ifdef Q_OS_MACOS
#include "MacAccessibility.h"
#endif

namespace {

Brightness platformBrightness() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark
               ? Brightness::dark
               : Brightness::light;
#else
    return Appearance::brightnessFromPalette(QGuiApplication::palette());
#endif
}

// Qt has no reduce-motion setting. macOS has one; elsewhere (GNOME keeps its own in
// settings that need a D-Bus client) the platform is taken never to ask.
bool platformReducesMotion() {
#ifdef Q_OS_MACOS
    return macReducesMotion();
#else
    return false;
#endif
}

} // namespace

Appearance* Appearance::instance() {
    static Appearance* appearance = new Appearance(qApp);
    return appearance;
}

Appearance::Appearance(QObject* parent) : QObject(parent) {
    readPlatform();
#ifdef Q_OS_MACOS
    observeMacAccessibilityChanges([this] { readPlatform(); });
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &Appearance::readPlatform);
#else
    // The application's filters see palette changes (sent to the application) and theme
    // changes (sent to each window).
    if (qApp)
        qApp->installEventFilter(this);
#endif
}

void Appearance::setBrightness(Brightness brightness) {
    if (m_brightness == brightness)
        return;
    m_brightness = brightness;
    emit brightnessChanged();
}

void Appearance::setReduceMotion(bool reduce) {
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
}

Brightness Appearance::brightnessFromPalette(const QPalette& palette) {
    const int window = palette.color(QPalette::Active, QPalette::Window).lightness();
    const int text = palette.color(QPalette::Active, QPalette::WindowText).lightness();
    return window < text ? Brightness::dark : Brightness::light;
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange)
        readPlatform();
    return QObject::eventFilter(watched, event);
}

void Appearance::readPlatform() {
    setBrightness(platformBrightness());
    setReduceMotion(platformReducesMotion());
}
