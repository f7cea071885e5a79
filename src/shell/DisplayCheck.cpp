#include "DisplayCheck.h"

namespace {

// The value after the last -platform (or --platform), as Qt reads it; the same for -display,
// which names an X server to the xcb plugin.
QString lastOptionValue(const QStringList& arguments, QLatin1String option) {
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        if (argument == option)
            value = arguments.at(++i);
    }
    return value;
}

} // namespace

bool displayMissing(const DisplayFacts& facts) {
    if (!facts.onLinux)
        return false;
    QString platforms = lastOptionValue(facts.arguments, QLatin1String("-platform"));
    if (platforms.isEmpty())
        platforms = facts.platformVariable;
    const bool hasX11 = !facts.x11Display.isEmpty() ||
                        !lastOptionValue(facts.arguments, QLatin1String("-display")).isEmpty();
    const bool hasWayland = !facts.waylandDisplay.isEmpty();
    // Nothing chosen: Qt picks X11 or Wayland.
    if (platforms.isEmpty())
        return !hasX11 && !hasWayland;
    // A list such as "wayland;xcb" is tried in order; ":…" after a name carries its options.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (hasX11)
                return false;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (hasWayland)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

QString missingDisplayMessage(const QString& program) {
    return QStringLiteral("%1: the window needs a display (X11's DISPLAY or Wayland's "
                          "WAYLAND_DISPLAY) and there is none; without a desktop, run it under "
                          "Xvfb: xvfb-run -a %1")
        .arg(program);
}

DisplayFacts currentDisplayFacts(int argc, char* argv[]) {
    DisplayFacts facts;
#ifdef Q_OS_LINUX
    facts.onLinux = true;
#endif
    for (int i = 0; i < argc; ++i)
        facts.arguments.append(QString::fromLocal8Bit(argv[i]));
    facts.platformVariable = qEnvironmentVariable("QT_QPA_PLATFORM");
    facts.x11Display = qEnvironmentVariable("DISPLAY");
    facts.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return facts;
}
