import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The top bar of the assistant's dialogs: title and subtitle on the left, the close button on
// the right, a divider along the bottom.
Item {
    id: root

    property string title
    property string subtitle
    property var onClose: null

    implicitWidth: layout.implicitWidth + 32
    implicitHeight: layout.implicitHeight + 28 + 1

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -0.5
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            ZorvanText {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                fontSize: 14
                fontWeight: 600
                Accessible.role: Accessible.Heading
                elide: Text.ElideRight
            }

            ZorvanText {
                objectName: "subtitle"
                Layout.fillWidth: true
                text: root.subtitle
                textStyle: "pill"
                wrapMode: Text.Wrap
            }
        }

        CompactIconButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignVCenter
            icon: 0xF404
            accessibilityLabel: "关闭"
            onPressed: root.onClose
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
