import QtQuick
import Zorvan.Assistant

// A 7-px dot that pulses (opacity 1.0 → 0.35 → 1.0, 1400 ms each way) once it has been on
// screen for a frame, unless the platform asks to reduce motion; then it stays opaque. The
// choice is made once.
ColorDot {
    id: root

    property bool decided: false
    readonly property bool pulsing: pulse.running

    diameter: 7

    Connections {
        target: root.Window.window
        enabled: !root.decided

        function onFrameSwapped() {
            root.decided = true;
            if (!Theme.reduceMotion)
                pulse.start();
        }
    }

    SequentialAnimation {
        id: pulse

        loops: Animation.Infinite

        NumberAnimation {
            target: root
            property: "opacity"
            from: 1.0
            to: 0.35
            duration: 1400
        }
        NumberAnimation {
            target: root
            property: "opacity"
            from: 0.35
            to: 1.0
            duration: 1400
        }
    }
}
