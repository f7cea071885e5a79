import QtQuick
import Zorvan.Assistant

// A small rotating activity indicator: eight spokes fading behind the brightest one, which
// steps round clockwise. It stands still while nobody can see the window.
Item {
    id: root

    property real radius: 7
    property color color: Theme.accent
    property real phase
    readonly property bool spinning: spin.running

    implicitWidth: radius * 2
    implicitHeight: radius * 2
    Accessible.ignored: true

    NumberAnimation on phase {
        id: spin

        from: 0
        to: 8
        duration: 800
        loops: Animation.Infinite
        running: root.visible && exposure.seen
    }

    WindowExposure {
        id: exposure

        window: root.Window.window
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
