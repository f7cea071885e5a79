import QtQuick
import Zorvan.Assistant

// The scrolling stage area: its content top-centred, at most maxContentWidth wide, inside the
// padding; a thin indicator shows while scrolling and fades out after scrolling stops. The
// scroll position is kept while the content changes (within the new content's bounds).
Item {
    id: root

    property bool compact: false
    property var padding: ({
            "left": 40,
            "top": 34,
            "right": 40,
            "bottom": 36
        })
    property real maxContentWidth: 600
    default property alias content: contentColumn.data
    readonly property alias flickable: flick

    clip: true

    Flickable {
        id: flick

        objectName: "stageFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: contentColumn.height + root.padding.top + root.padding.bottom
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        // A shorter card must not leave the view scrolled past its end.
        onContentHeightChanged: {
            const end = Math.max(0, contentHeight - height);
            if (contentY > end)
                contentY = end;
        }
        onContentYChanged: indicator.show()

        FullWidthColumn {
            id: contentColumn

            objectName: "stageContent"
            readonly property real available: root.width - root.padding.left - root.padding.right

            x: root.padding.left + (available - width) / 2
            y: root.padding.top
            width: Math.max(0, Math.min(root.maxContentWidth, available))
        }
    }

    Rectangle {
        id: indicator

        readonly property real fadeDelay: 1200
        readonly property real fadeDuration: 250

        function show() {
            fade.stop();
            opacity = 1;
            fadeTimer.restart();
        }

        objectName: "scrollIndicator"
        x: root.width - width - 3
        y: flick.visibleArea.yPosition * root.height
        width: 3
        height: Math.max(20, flick.visibleArea.heightRatio * root.height)
        radius: width / 2
        visible: flick.contentHeight > flick.height
        opacity: 0
        color: Theme.tertiaryText

        Timer {
            id: fadeTimer

            interval: indicator.fadeDelay
            onTriggered: fade.start()
        }

        NumberAnimation {
            id: fade

            target: indicator
            property: "opacity"
            to: 0
            duration: indicator.fadeDuration
        }
    }
}
