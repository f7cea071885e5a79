import QtQuick
import Zorvan.Assistant

// Tells that the assistant keeps looking for the phone by itself.
Row {
    spacing: 6

    PulsingDot {
        objectName: "dot"
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.amber
    }

    ZorvanText {
        anchors.verticalCenter: parent.verticalCenter
        text: "正在自动检测"
        textStyle: "note"
    }
}
