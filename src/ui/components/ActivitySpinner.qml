import QtQuick
import Zorvan.Assistant

// A small rotating activity indicator: eight spokes fading behind the brightest one, which
// steps round clockwise.
Item {
    id: root

    property real radius: 7
    property color color: Theme.accent
    property real phase

    implicitWidth: radius * 2
    implicitHeight: radius * 2
    Accessible.ignored: true

    NumberAnimation on phase {
        from: 0
        to: 8
        duration: 800
        loops: Animation.Infinite
        running: root.visible
    }

    Item {
        anchors.fill: parent
        rotation: Math.floor(root.phase) * 45

        Repeater {
            model: 8

            Rectangle {
                required property int index

                x: root.radius - width / 2
                width: Math.max(1.5, root.radius * 0.28)
                height: root.radius * 0.56
                radius: width / 2
                color: root.color
                opacity: 1 - index * 0.11
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: root.radius
                    angle: -45 * index
                }
            }
        }
    }
}
