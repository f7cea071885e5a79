import QtQuick
import QtQuick.Templates as T
import Zorvan.Assistant

// The diagnostics text in a bordered box that grows with it up to maxHeight and then scrolls
// inside. It follows the controller's text as lines arrive. The text is not selectable:
// copying goes through the copy buttons, which take the text itself, never the placeholder
// shown while the log is empty.
Rectangle {
    id: root

    property var controller: null
    property real maxHeight: 150

    readonly property string diagnosticsText: controller ? controller.diagnosticsText : ""
    readonly property real padding: 10

    // The log is read as one text, and reached with Tab.
    readonly property bool speaksForContent: true

    implicitHeight: Math.min(logText.height + 2 * padding + 2, maxHeight)
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    Accessible.name: logText.text
    Accessible.focusable: true
    Accessible.ignored: !visible
    color: Theme.neutralSurface
    radius: 8
    border.width: 1
    border.color: Theme.divider

    Flickable {
        id: flickable

        objectName: "logFlickable"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        contentWidth: width
        contentHeight: logText.height + 2 * root.padding
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar

            policy: T.ScrollBar.AsNeeded
            padding: 2
            width: 7

            contentItem: Rectangle {
                implicitWidth: 3
                radius: 1.5
                color: Theme.tertiaryText
                opacity: 0

                states: State {
                    name: "shown"
                    when: scrollBar.active && scrollBar.size < 1

                    PropertyChanges {
                        target: scrollBar.contentItem
                        opacity: 0.8
                    }
                }
                transitions: Transition {
                    from: "shown"

                    SequentialAnimation {
                        PauseAnimation {
                            duration: 1200
                        }
                        NumberAnimation {
                            property: "opacity"
                            duration: 250
                        }
                    }
                }
            }
        }

        ZorvanText {
            id: logText

            objectName: "logText"
            x: root.padding
            y: root.padding
            width: flickable.width - 2 * root.padding
            text: DialogViews.diagnosticsLogViewText(root.diagnosticsText)
            textStyle: "mono"
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        radius: root.radius + 3
        color: "transparent"
        border.width: 1.5
        border.color: Theme.accent
    }
}
