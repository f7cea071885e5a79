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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.compact ? 20 : 28
        anchors.rightMargin: root.compact ? 12 : 16
        anchors.bottomMargin: 1
        spacing: 6

        ZorvanText {
            objectName: "breadcrumb"
            text: "修复流程"
            textStyle: "secondary"
        }

        Icon {
            codePoint: 0xF3D3
            size: 11
            color: Theme.tertiaryText
        }

        ZorvanText {
            objectName: "currentStep"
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
