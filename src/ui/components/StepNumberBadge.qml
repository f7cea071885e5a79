import QtQuick
import Zorvan.Assistant

// An 18-px circle with a step's number.
Rectangle {
    id: root

    property int number: 1
    // What a row that holds the badge reads for it.
    readonly property string accessibleText: Accessibility.stepNumberWords(number)

    implicitWidth: 18
    implicitHeight: 18
    radius: 9
    color: Theme.mutedFill

    ZorvanText {
        objectName: "number"
        anchors.centerIn: parent
        text: root.number
        Accessible.name: root.accessibleText
        fontSize: 11
        fontWeight: 500
        lineHeight: fontSize * 1.3
        color: Theme.secondaryText
    }
}
