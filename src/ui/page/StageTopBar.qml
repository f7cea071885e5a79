import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// Where the user is in the flow, which phone is connected, and the tutorial button.
Item {
    id: root

    property string currentStepLabel
    property string pillIndicator: "idle"
    property string pillText
    property bool compact: false
    property var openTutorial: null

    implicitHeight: 52

    // Where the flow stands and which phone is connected, read as one line and reached with Tab
    // before the tutorial button.
    Item {
        id: summary

        objectName: "topBarSummary"
        x: layout.x + breadcrumb.x - 4
        y: layout.y + breadcrumb.y - 3
        width: currentStep.x + currentStep.width - breadcrumb.x + 8
        height: breadcrumb.height + 6
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: Accessibility.rowWords("", breadcrumb.text, currentStep.text,
                                                root.pillText)
        Accessible.focusable: true

        Rectangle {
            anchors.fill: parent
            visible: summary.activeFocus
            radius: 6
            color: "transparent"
            border.width: 1.5
            border.color: Theme.accent
        }
    }

    RowLayout {
        id: layout

        anchors.fill: parent
        anchors.leftMargin: root.compact ? 20 : 28
        anchors.rightMargin: root.compact ? 12 : 16
        anchors.bottomMargin: 1
        spacing: 6

        ZorvanText {
            id: breadcrumb

            objectName: "breadcrumb"
            Accessible.ignored: true
            text: "修复流程"
            textStyle: "secondary"
        }

        Icon {
            codePoint: 0xF3D3
            size: 11
            color: Theme.tertiaryText
        }

        ZorvanText {
            id: currentStep

            objectName: "currentStep"
            Accessible.ignored: true
            text: root.currentStepLabel
            fontWeight: 500
        }

        // The pill sits at the right end of the remaining width and shrinks into it.
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.leftMargin: 6
            implicitHeight: pill.implicitHeight

            DevicePill {
                id: pill

                objectName: "devicePill"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width)
                indicator: root.pillIndicator
                text: root.pillText
            }
        }

        CompactIconButton {
            objectName: "tutorialButton"
            icon: 0xF78F
            accessibilityLabel: "打开连接教程"
            onPressed: root.openTutorial
        }
    }

    Rectangle {
        objectName: "divider"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
