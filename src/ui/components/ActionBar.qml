import QtQuick
import Zorvan.Assistant
import "SpokenGroups.js" as SpokenGroups

// A card's actions: the primary button, an optional secondary button and an optional trailing
// item, wrapping onto further lines when the card is narrow. The primary button shows its
// shortcut hint only while it has an action; the trailing item's text is read with it.
Flow {
    id: root

    property string primaryLabel
    property var primaryAction: null
    property string primaryHint: ""
    property string secondaryLabel: ""
    property var secondaryAction: null
    property int secondaryIcon: 0
    property Item trailing: null

    readonly property real lineHeight: 30

    spacing: 8
    topPadding: 6

    ZorvanButton {
        objectName: "primaryButton"
        width: Math.min(implicitWidth, root.width)
        variant: "primary"
        label: root.primaryLabel
        onPressed: root.primaryAction
        shortcutHint: typeof root.primaryAction === "function" ? root.primaryHint : ""
        note: SpokenGroups.slotText(root.trailing)
    }

    ZorvanButton {
        objectName: "secondaryButton"
        visible: root.secondaryLabel !== ""
        width: Math.min(implicitWidth, root.width)
        variant: "secondary"
        label: root.secondaryLabel
        onPressed: root.secondaryAction
        icon: root.secondaryIcon
    }

    // Centred on the buttons' line, with a little extra space before it.
    Item {
        id: trailingSlot

        readonly property real leadingSpace: 4

        objectName: "trailingSlot"
        visible: root.trailing !== null
        implicitWidth: root.trailing ? root.trailing.implicitWidth + leadingSpace : 0
        implicitHeight: root.lineHeight
        children: root.trailing ? [root.trailing] : []

        Binding {
            target: root.trailing
            property: "x"
            value: trailingSlot.leadingSpace
            when: root.trailing !== null
        }
        Binding {
            target: root.trailing
            property: "y"
            value: root.trailing ? (root.lineHeight - root.trailing.height) / 2 : 0
            when: root.trailing !== null
        }
    }
}
