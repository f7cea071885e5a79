import QtQuick
import Zorvan.Assistant

// An 18-px circle with a step's number.
Rectangle {
    id: root

    property int number: 1

    implicitWidth: 18
    implicitHeight: 18
    radius: 9
    color: Theme.mutedFill

    ZorvanText {
        objectName: "number"
        anchors.centerIn: parent
        text: root.number
        fontSize: 11
        fontWeight: 500
        lineHeight: fontSize * 1.3
        color: Theme.secondaryText
    }
}
