#pragma once

#include <QQuickView>

// The one window: fixed start geometry, centred, with a minimum content size.
class MainAppWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr QSize contentSize{960, 660};
    static constexpr QSize minimumContentSize{600, 520};

    MainAppWindow();
};
