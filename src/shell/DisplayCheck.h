#pragma once

#include <QString>
#include <QStringList>

// Whether a window can open at all, decided before the application object exists. Without a
// display Qt's xcb plugin aborts with advice about reinstalling the application; a missing
// display deserves one plain line instead.

// What start-up knows about the display.
struct DisplayFacts {
    // Elsewhere the platform's own window system is always there.
    bool onLinux = false;
    QStringList arguments;    // the command line, the program first
    QString platformVariable; // QT_QPA_PLATFORM
    QString x11Display;       // DISPLAY
    QString waylandDisplay;   // WAYLAND_DISPLAY
};

// True when every platform Qt would try needs a display and none of them has one. A platform
// that needs none (offscreen, minimal, vnc, eglfs, …), chosen with -platform or
// QT_QPA_PLATFORM, is left to Qt.
bool displayMissing(const DisplayFacts& facts);

// The one line to print then: what is missing and how to run under Xvfb.
QString missingDisplayMessage(const QString& program);

// The facts of this process: its command line and environment.
DisplayFacts currentDisplayFacts(int argc, char* argv[]);
