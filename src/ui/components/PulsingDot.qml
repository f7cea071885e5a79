import QtQuick
import Zorvan.Assistant

// A 7-px dot that pulses once with each background detection and rests in between, from its
// first frame on screen, unless the platform asks to reduce motion; then it stays opaque. The
// choice is made once.
// The dot waits on screen for minutes while the phone is being connected, and each change of
// its opacity is a frame, which OpenGL and Metal draw for the whole window: the pulse is a dip
// and a return (DetectionPulse holds the steps). A continuous fade sampled ten times a second
// and opacity animators cost many times more (docs/performance.md).
// While the window is hidden, minimized or not exposed nobody sees the dot: the timer stops,
// and the pulse goes on from where it was when the window shows again.
ColorDot {
    id: root

    property bool decided: false
    property bool animated: false
    readonly property bool pulsing: pulse.running
    property var steps: []
    property int step: 0

    diameter: 7

    Connections {
        target: root.Window.window
        enabled: !root.decided

        function onFrameSwapped() {
            root.decided = true;
            if (Theme.reduceMotion)
                return;
            root.steps = DetectionPulse.steps();
            root.opacity = root.steps[0].opacity;
            pulse.interval = root.steps[0].holdMs;
            root.animated = true;
        }
    }

    WindowExposure {
        id: exposure

        window: root.Window.window
    }

    Timer {
        id: pulse

        repeat: true
        running: root.animated && exposure.seen
        onTriggered: {
            root.step = (root.step + 1) % root.steps.length;
            root.opacity = root.steps[root.step].opacity;
            interval = root.steps[root.step].holdMs;
        }
    }
}
