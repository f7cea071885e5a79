import QtQuick
import Zorvan.Assistant

// One row per text: a small dot on the first line, then the text, wrapping. Each row is read
// as one text and is a stop for Tab (see InfoRow).
Column {
    id: root

    property var items: []
    property bool readable: true

    Repeater {
        model: root.items

        Item {
            id: row

            required property string modelData
            readonly property bool speaksForContent: true

            width: root.width
            implicitHeight: label.height + 6
            activeFocusOnTab: root.readable
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData
            Accessible.focusable: root.readable
            Accessible.ignored: !visible

            Rectangle {
                x: -4
                y: -2
                width: parent.width + 8
                height: parent.height
                visible: row.activeFocus
                radius: 5
                color: "transparent"
                border.width: 1.5
                border.color: Theme.accent
            }

            ColorDot {
                x: 2
                y: (label.lineHeight - diameter) / 2
                diameter: 4
                color: Theme.tertiaryText
            }

            ZorvanText {
                id: label

                x: 14
                width: parent.width - x
                text: modelData
                fontSize: 12
                color: Theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
    }
}
