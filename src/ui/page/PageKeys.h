#pragma once

#include "AssistantPageModel.h"
#include "Shortcuts.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The page's activation keys (Return, keypad Enter, Space), read from its window's key events
// before any item or dialog gets them. A press acts once, when it goes down: on the control
// that holds the keyboard focus at that moment, or on the page, as the page model decides. A
// held key's repeats act on nothing, whether Qt flags them or not, so a key held through a card
// change never reaches the new card's controls or a dialog that opened meanwhile. Other keys
// pass untouched.
class PageKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AssistantPageModel* pageModel READ pageModel WRITE setPageModel NOTIFY pageModelChanged)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit PageKeys(QObject* parent = nullptr);
    ~PageKeys() override;

    AssistantPageModel* pageModel() const { return m_pageModel; }
    void setPageModel(AssistantPageModel* model);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

signals:
    void pageModelChanged();
    void windowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key press is taken here.
    bool keyPressed(ActivationKey key);

    QPointer<AssistantPageModel> m_pageModel;
    QPointer<QQuickWindow> m_window;
    HeldKeys m_heldKeys;
};
