import QtQuick
import Zorvan.Assistant

// Root of the UI: the application shell's colours, following the platform's light or dark
// appearance, around the main page.
Rectangle {
    id: root

    required property QtObject appState

    readonly property color primaryColor: Theme.accent

    color: Theme.windowBackground
    palette.window: Theme.windowBackground
    palette.highlight: root.primaryColor

    AssistantPage {
        objectName: "assistantPage"
        anchors.fill: parent
        controller: root.appState.controller
        quitApplication: () => root.appState.quitApplication()
    }
}
