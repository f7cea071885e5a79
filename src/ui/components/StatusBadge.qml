import QtQuick
import Zorvan.Assistant

// A pill in the tone's tint with an optional icon and the label in the tone's strong colour.
Rectangle {
    id: root

    property string label
    property string tone: "neutral"
    property int icon: 0

    readonly property color strongColor: Theme.palette.toneStrong(tone)
    // What a row that holds the badge reads for it.
    readonly property string accessibleText: label

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 20
    radius: height / 2
    color: Theme.palette.toneTint(tone)

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 3

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== 0
            codePoint: root.icon
            size: 11
            color: root.strongColor
        }

        ZorvanText {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 11.5
            fontWeight: 500
            lineHeight: fontSize * 1.3
            color: root.strongColor
        }
    }
}
