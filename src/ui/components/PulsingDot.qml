import QtQuick
import Zorvan.Assistant

// A 7-px dot that pulses (opacity 1.0 → 0.35 → 1.0, 1400 ms each way) once it has been on
// screen for a frame, unless the platform asks to reduce motion; then it stays opaque. The
// choice is made once.
// The linear pulse is sampled ten times a second rather than on every frame: the dot waits
// on screen for minutes while the phone is being connected, and a 60 Hz animation would keep
// the whole window redrawing for a 7-px change. Opacity animators were measured instead: they
// render as many frames as the render loop allows (190 a second offscreen, 250 with Mesa's
// software OpenGL, where nothing waits for a vertical blank), 3 to 17 times the CPU of these
// samples, and did not spare the GUI thread either.
// While the window is hidden, minimized or not exposed nobody sees the dot: the timer stops,
// and the pulse goes on from where it was when the window shows again.
ColorDot {
    id: root

    property bool decided: false
    property bool animated: false
    readonly property bool pulsing: pulse.running
    readonly property int halfPeriod: 1400
    readonly property int sampleInterval: 100
    property int elapsed: 0

    diameter: 7

    Connections {
        target: root.Window.window
        enabled: !root.decided

        function onFrameSwapped() {
            root.decided = true;
            root.animated = !Theme.reduceMotion;
        }
    }

    WindowExposure {
        id: exposure

        window: root.Window.window
    }

    Timer {
        id: pulse

        interval: root.sampleInterval
        repeat: true
        running: root.animated && exposure.seen
        onTriggered: {
            root.elapsed = (root.elapsed + interval) % (2 * root.halfPeriod);
            const t = root.elapsed < root.halfPeriod ? root.elapsed / root.halfPeriod
                                                     : 2 - root.elapsed / root.halfPeriod;
            root.opacity = 1.0 - 0.65 * t;
        }
    }
}
