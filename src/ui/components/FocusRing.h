#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the focused control shows its focus ring, from how the focus came (FocusCause.h):
// read from the application's focus and pointer events, for QML.
class FocusRing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit FocusRing(QObject* parent = nullptr);

    bool shown() const { return m_shown; }

signals:
    void shownChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
};
