#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Whether anyone can see a window: shown, not minimized and exposed by the windowing system.
// A window that is hidden, minimized or unmapped is not; one behind others may still be.
class WindowExposure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool seen READ isSeen NOTIFY seenChanged)

public:
    explicit WindowExposure(QObject* parent = nullptr);

    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    bool isSeen() const { return m_seen; }

signals:
    void windowChanged();
    void seenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QWindow> m_window;
    bool m_seen = false;
};
