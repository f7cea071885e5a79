#pragma once

#include "AssistantPalette.h"

#include <QObject>
#include <QPalette>

// The platform's brightness and its request to reduce motion, for the whole application.
// Follows the platform while it runs; tests set both values directly.
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY brightnessChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    // Created on first use; needs a QGuiApplication.
    static Appearance* instance();

    Brightness brightness() const { return m_brightness; }
    bool isDark() const { return m_brightness == Brightness::dark; }
    bool reduceMotion() const { return m_reduceMotion; }

    void setBrightness(Brightness brightness);
    void setReduceMotion(bool reduce);

    // Dark when the window colour is darker than the text on it; light otherwise (also when
    // both are equally light, which tells nothing).
    static Brightness brightnessFromPalette(const QPalette& palette);

signals:
    void brightnessChanged();
    void reduceMotionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Appearance(QObject* parent);
    void readPlatform();

    Brightness m_brightness = Brightness::light;
    bool m_reduceMotion = false;
};
