import QtQuick
import Zorvan.Assistant

// A link at the bottom of the flow panel: icon and label (wide), or the icon alone (compact).
// Either way its button is named by the label: Qt Quick does not lend the drawn text to the
// button, so without the name a wide link would be a nameless button.
PressableSurface {
    id: root

    property int icon: 0
    property string label
    property bool compact: false
    property var action: null

    readonly property color contentColor: hovered && !compact ? Theme.primaryText
                                                              : Theme.secondaryText

    onPressed: action
    accessibilityLabel: label
    implicitHeight: 32

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 7
        color: root.hovered ? Theme.mutedFill : "transparent"
        border.width: root.focused ? 1.5 : 0
        border.color: Theme.accent
    }

    Icon {
        x: root.compact ? (root.width - width) / 2 : 10
        anchors.verticalCenter: parent.verticalCenter
        codePoint: root.icon
        size: 15
        color: root.contentColor
    }

    ZorvanText {
        objectName: "linkLabel"
        visible: !root.compact
        x: 10 + 15 + 9
        width: root.width - x - 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        color: root.contentColor
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
