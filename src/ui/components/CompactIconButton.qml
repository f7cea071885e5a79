import QtQuick
import Zorvan.Assistant

// A small borderless button: an icon and an optional label. Its accessibility label is not
// drawn.
PressableSurface {
    id: root

    property int icon: 0
    property string label: ""

    readonly property color contentColor: hovered ? Theme.primaryText : Theme.secondaryText

    implicitWidth: Math.max(implicitHeight, row.implicitWidth + (label !== "" ? 16 : 12))
    implicitHeight: 26

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 6
        color: root.hovered ? Theme.mutedFill : "transparent"
        border.width: root.focused ? 1.5 : 0
        border.color: Theme.accent
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: root.icon
            size: 14
            color: root.contentColor
        }

        ZorvanText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label !== ""
            text: root.label
            textStyle: "pill"
            color: root.contentColor
        }
    }
}
