#pragma once

#include <QObject>

class AssistantController;

// The root's state: owns the one controller, starts it once (start()) and disposes it when it
// goes. QML reaches the controller only through this object.
class AssistantAppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)

public:
    // Takes ownership of the controller (tests pass one wired to a fake adb).
    explicit AssistantAppState(AssistantController* controller, QObject* parent = nullptr);
    ~AssistantAppState() override;

    AssistantController* controller() const { return m_controller; }
    // Not awaited; later calls do nothing.
    void start();
    QObject* controllerObject() const;

    Q_INVOKABLE void quitApplication();

private:
    AssistantController* m_controller;
    bool m_started = false;
};
