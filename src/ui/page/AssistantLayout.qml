import QtQuick
import Zorvan.Assistant

// The window's arrangement: the flow panel on the left (an icon strip below 760 wide), and the
// top bar above the scrolling stage area on the right. The stage view is its content.
Rectangle {
    id: root

    property AssistantPageModel pageModel: null
    property var openTutorial: null
    property var openDiagnostics: null
    default property alias stageView: scrollArea.content

    readonly property bool compact: pageModel ? pageModel.isCompact(width) : false

    color: Theme.windowBackground

    FlowPanel {
        id: panel

        objectName: "flowPanel"
        width: root.pageModel ? root.pageModel.flowPanelWidth(root.compact) : 0
        height: root.height
        compact: root.compact
        steps: root.pageModel ? root.pageModel.flowSteps : []
        openTutorial: root.openTutorial
        openDiagnostics: root.openDiagnostics
    }

    Item {
        x: panel.width
        width: root.width - panel.width
        height: root.height

        StageTopBar {
            id: topBar

            objectName: "topBar"
            width: parent.width
            compact: root.compact
            currentStepLabel: root.pageModel ? root.pageModel.currentStepLabel : ""
            pillIndicator: root.pageModel ? root.pageModel.pillIndicator : "idle"
            pillText: root.pageModel ? root.pageModel.pillText : ""
            openTutorial: root.openTutorial
        }

        StageScrollArea {
            id: scrollArea

            objectName: "stageScrollArea"
            y: topBar.height
            width: parent.width
            height: parent.height - topBar.height
            padding: root.pageModel ? root.pageModel.stagePadding(root.compact) : padding
            maxContentWidth: root.pageModel ? root.pageModel.stageMaxWidth : 600
        }
    }
}
