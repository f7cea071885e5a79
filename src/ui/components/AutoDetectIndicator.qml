import QtQuick
import Zorvan.Assistant

// Tells that the assistant keeps looking for the phone by itself.
Row {
    id: root

    // Read with the button beside it (ActionBar), not on its own.
    readonly property string accessibleText: label.text
    readonly property bool speaksForContent: true

    spacing: 6

    PulsingDot {
        objectName: "dot"
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.amber
    }

    ZorvanText {
        id: label

        anchors.verticalCenter: parent.verticalCenter
        text: "正在自动检测"
        textStyle: "note"
    }
}
