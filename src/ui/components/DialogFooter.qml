import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The bottom bar of the assistant's dialogs: the leading item fills the free width on the
// left, the trailing items (the children) stand side by side on the right.
Rectangle {
    id: root

    property Item leading: null
    default property alias trailing: trailingRow.data

    implicitWidth: layout.implicitWidth + 32
    implicitHeight: layout.implicitHeight + 24 + 1
    color: Theme.neutralSurface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.divider
    }

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 0.5
        spacing: 12

        Item {
            id: leadingSlot

            objectName: "leadingSlot"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            implicitWidth: root.leading ? root.leading.implicitWidth : 0
            implicitHeight: root.leading ? root.leading.height : 0
            children: root.leading ? [root.leading] : []

            Binding {
                target: root.leading
                property: "width"
                value: leadingSlot.width
                when: root.leading !== null
            }
        }

        Row {
            id: trailingRow

            objectName: "trailingRow"
            spacing: 8
        }
    }
}
