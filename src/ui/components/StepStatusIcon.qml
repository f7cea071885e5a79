import QtQuick
import Zorvan.Assistant

// The 14 × 14 glyph of a step's status: "done", "current", "pending", "error", or a spinner
// for "running". A row that holds it reads its status word (accessibleText) unless told not
// to, when the word is shown beside it anyway.
Item {
    id: root

    property string status: "pending"
    property bool speaksStatus: true
    readonly property string accessibleText: speaksStatus ? Accessibility.stepStatusWords(status)
                                                          : ""

    implicitWidth: 14
    implicitHeight: 14
    Accessible.ignored: true

    ActivitySpinner {
        objectName: "spinner"
        anchors.centerIn: parent
        visible: root.status === "running"
        radius: 6.5
    }

    Canvas {
        id: glyph

        readonly property color green: Theme.green
        readonly property color red: Theme.red
        readonly property color accent: Theme.accent
        readonly property color tertiary: Theme.tertiaryText
        readonly property string status: root.status

        objectName: "glyph"
        anchors.fill: parent
        visible: root.status !== "running"

        onGreenChanged: requestPaint()
        onRedChanged: requestPaint()
        onAccentChanged: requestPaint()
        onTertiaryChanged: requestPaint()
        onStatusChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const s = 14, cx = s / 2, cy = s / 2, r = s / 2 - 0.75;
            ctx.lineCap = "round";
            ctx.lineJoin = "round";
            if (status === "done") {
                ctx.fillStyle = green;
                ctx.beginPath();
                ctx.arc(cx, cy, s / 2, 0, 2 * Math.PI);
                ctx.fill();
                ctx.strokeStyle = "#FFFFFF";
                ctx.lineWidth = 1.6;
                ctx.beginPath();
                ctx.moveTo(0.31 * s, 0.52 * s);
                ctx.lineTo(0.45 * s, 0.66 * s);
                ctx.lineTo(0.70 * s, 0.37 * s);
                ctx.stroke();
            } else if (status === "current") {
                ctx.strokeStyle = accent;
                ctx.lineWidth = 1.5;
                ctx.beginPath();
                ctx.arc(cx, cy, r, 0, 2 * Math.PI);
                ctx.stroke();
                // The right half, from the top clockwise, closed through the centre.
                ctx.fillStyle = accent;
                ctx.beginPath();
                ctx.moveTo(cx, cy);
                ctx.arc(cx, cy, r - 2, -Math.PI / 2, Math.PI / 2, false);
                ctx.closePath();
                ctx.fill();
            } else if (status === "error") {
                ctx.fillStyle = red;
                ctx.beginPath();
                ctx.arc(cx, cy, s / 2, 0, 2 * Math.PI);
                ctx.fill();
                ctx.strokeStyle = "#FFFFFF";
                ctx.lineWidth = 1.7;
                ctx.beginPath();
                ctx.moveTo(cx, 0.29 * s);
                ctx.lineTo(cx, 0.56 * s);
                ctx.stroke();
                ctx.fillStyle = "#FFFFFF";
                ctx.beginPath();
                ctx.arc(cx, 0.72 * s, 0.95, 0, 2 * Math.PI);
                ctx.fill();
            } else {
                ctx.strokeStyle = tertiary;
                ctx.lineWidth = 1.5;
                ctx.beginPath();
                ctx.arc(cx, cy, r, 0, 2 * Math.PI);
                ctx.stroke();
            }
        }
    }
}
