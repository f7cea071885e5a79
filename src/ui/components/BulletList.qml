import QtQuick
import Zorvan.Assistant

// One row per text: a small dot on the first line, then the text, wrapping.
Column {
    id: root

    property var items: []

    Repeater {
        model: root.items

        Item {
            required property string modelData

            width: root.width
            implicitHeight: label.height + 6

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
