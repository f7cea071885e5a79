#include "AssistantAppState.h"

#include "AppEntry.h"
#include "AssistantController.h"

AssistantAppState::AssistantAppState(AssistantController* controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    m_controller->setParent(this);
}

void AssistantAppState::start() {
    if (m_started)
        return;
    m_started = true;
    // Not awaited: the window shows the controller's stages as they come.
    m_controller->start();
}

AssistantAppState::~AssistantAppState() {
    m_controller->dispose();
}

QObject* AssistantAppState::controllerObject() const {
    return m_controller;
}

void AssistantAppState::quitApplication() {
    ::quitApplication();
}
