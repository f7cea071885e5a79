import QtQuick
import Zorvan.Assistant

// The chip that confirms a copy. Made on a window overlay, above every dialog in it, centred
// 24 px above the bottom edge; it removes itself two seconds after it was made, whatever
// happens to the button or dialog it came from. It takes no pointer or key input. A screen
// reader hears its text once, politely, as it appears.
Item {
    id: root

    readonly property real margin: 24

    objectName: "copiedToast"
    anchors.fill: parent
    z: 1000000
    enabled: false

    Rectangle {
        id: chip

        objectName: "chip"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.margin
        width: Math.min(row.implicitWidth + 28, parent.width - 2 * root.margin)
        height: 34
        radius: 9
        color: Theme.dark ? Theme.selectedFill : Theme.primaryText
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.strongBorder

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 7

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xF3FD
                size: 14
                // A light green reads on the dark chip of the light palette.
                color: Theme.dark ? Theme.green : "#7FD9A3"
            }

            ZorvanText {
                id: label

                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: "诊断日志已复制"
                fontWeight: 500
                color: Theme.dark ? Theme.primaryText : "#FFFFFF"
            }
        }
    }

    Component.onCompleted: Accessibility.announce(root, label.text, false)

    Timer {
        interval: 2000
        running: true
        onTriggered: root.destroy()
    }
}
