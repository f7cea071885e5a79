#include "MainAppWindow.h"

#include <QScreen>

MainAppWindow::MainAppWindow() {
    setTitle(QStringLiteral("Zorvan Auto 助手"));
    setMinimumSize(minimumContentSize);
    resize(contentSize);
    if (const QScreen* s = screen()) {
        // Offscreen and small screens: keep the window's top-left corner on the screen.
        const QRect available = s->availableGeometry();
        const int x = available.x() + std::max(0, (available.width() - contentSize.width()) / 2);
        const int y = available.y() + std::max(0, (available.height() - contentSize.height()) / 2);
        setPosition(x, y);
    }
}
