import QtQuick
import Zorvan.Assistant

// A text link in accent with a trailing arrow, underlined while hovered or focused.
PressableSurface {
    id: root

    property string label

    accessibilityLabel: label
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row

        spacing: 2

        ZorvanText {

            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textStyle: "pill"
            color: Theme.accent

            Rectangle {
                objectName: "underline"
                visible: root.hovered || root.focused
                width: parent.width
                height: 1
                y: parent.baselineOffset + 2
                color: Theme.accent
            }
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: 0xF50A
            size: 12
            color: Theme.accent
        }
    }
}
