import QtQuick
import Zorvan.Assistant

// The phone the assistant works with: a green dot and the phone's name when connected, a
// pulsing amber dot while it waits for the phone, a quiet dot otherwise. As wide as its
// content; narrower, the text ends in an ellipsis. A screen reader reads its whole text.
Rectangle {
    id: root

    // "connected", "waiting" or "idle".
    property string indicator: "idle"
    property string text

    readonly property real leftPadding: 10
    readonly property real rightPadding: 12
    readonly property real gap: 7
    readonly property bool speaksForContent: true

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible || text === ""

    implicitWidth: leftPadding + 7 + gap + Math.ceil(label.implicitWidth) + rightPadding
    implicitHeight: 26
    radius: height / 2
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.divider

    Loader {
        objectName: "indicator"
        x: root.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        sourceComponent: root.indicator === "waiting" ? waitingDot : steadyDot
    }

    ZorvanText {
        id: label

        objectName: "pillText"
        x: root.leftPadding + 7 + root.gap
        width: Math.max(0, root.width - x - root.rightPadding)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textStyle: "pill"
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Component {
        id: waitingDot

        PulsingDot {
            objectName: "waitingDot"
            color: Theme.amber
        }
    }

    Component {
        id: steadyDot

        ColorDot {
            objectName: root.indicator === "connected" ? "connectedDot" : "idleDot"
            diameter: 7
            color: root.indicator === "connected" ? Theme.green : Theme.tertiaryText
        }
    }
}
